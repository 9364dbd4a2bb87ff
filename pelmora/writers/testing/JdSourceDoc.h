#pragma once
// A recording document for the writers' tests and benchmarks: a JD recording generated into a
// temporary folder, read by the recorded-file reader and developed frame by frame by the
// converter the converter factory chooses (class 1, the processor converter). It answers the
// writers as the recorded-file document and its server client do, and can make frames fail to
// be selected or developed, fill the disk or ask for a stop. A range is copied into a new
// recorded file by the conversion server's own object (WritePkvd2).
//
// Blocks: the recording holds one block; `blocks` > 1 shows it to the writers as that many
// blocks of `framesPerBlock` frames each (block b, frame f is stored frame b × framesPerBlock
// + f).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pelmora/writers/ConvertingDocument.h"
#include "pelmora/writers/ConvertingHost.h"
#include "ulvolib/Utility/Event.h"

namespace jd_pkvd_fc {
class BaseFc;
class JdIPKVD;
namespace testing {
class JdRecording;
}
}  // namespace jd_pkvd_fc

namespace pelmora::testing {

struct JdSourceOptions {
  int width = 64;  // a multiple of 4
  int height = 48;
  int blocks = 1;
  int framesPerBlock = 6;
  int rate = 500;
};

class JdSourceDoc : public ConvertingDocument, public ConvertingFcClient {
 public:
  explicit JdSourceDoc(const JdSourceOptions& options = {});
  ~JdSourceDoc() override;

  // The developed frame as a packed 24-bit DIB: what a writer must have written.
  std::vector<uint8_t> Develop(int16_t block, int32_t frame);
  // The image of a kind as GetConvImage delivers it.
  std::vector<uint8_t> ConvImage(int16_t block, int32_t frame, int16_t type);
  const std::string& RecordingPath() const;
  jd_pkvd_fc::JdIPKVD& Reader() { return *reader_; }
  int Width() const { return options_.width; }
  int Height() const { return options_.height; }

  // ---- ConversionFrameSource ----
  SBILIST GetConversionBlockList() override;
  int64_t GetConversionRanges(std::vector<ConversionRange>& out) override;
  std::vector<int32_t> GetEventFrames() override { return {}; }
  int32_t GetBlockTriggerFrame(int16_t) override { return 0; }
  int32_t GetAwbFrame() override { return kNoFrameHigh; }
  int32_t GetConvFrameRate() override { return convRate; }
  int32_t GetRecordingFrameRate() override { return options_.rate; }
  int32_t GetFirstFrame() override { return 0; }
  int32_t GetLastFrame() override { return options_.framesPerBlock - 1; }
  std::vector<int32_t>& ThinnedTriggers() override { return thinned_; }
  bool GetTimeAccuracy(int&) override { return false; }
  void SetTimeAccuracy(int) override {}

  // ---- ConvertingDocument ----
  ConvertingFcClient* GetFcClient() override { return connected ? this : nullptr; }
  bool IsInformationReady() override { return true; }
  int64_t GetImageSize(int& width, int& height) override;
  int64_t GetFrameBufferSize() override;
  void PrepareConversion() override { ++prepared; }
  void SetOutputBitDepth(int bits) override { bitDepthCalls.push_back(bits); }
  // Remembers the counter for the next frame read with overlays.
  void SetSuperimposeFrame(int16_t block, int32_t number, const SBILIST&, double) override;
  double GetTimeBase() override { return options_.rate; }
  SBILIST GetSceneList() override { return GetConversionBlockList(); }
  void SetFramePos(int16_t block, int32_t frame) override;
  int64_t ReadFrameBits(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) override;
  ConvRect GetCutOutRect() override { return {}; }
  int16_t GetConvertAngle() override { return 0; }
  std::string GetShutterText() override { return "1/5000"; }
  FramePos GetRangeBegin() override { return rangeBegin; }
  FramePos GetRangeEnd() override { return rangeEnd; }
  int CloseFiles() override;
  int SaveConvParam(const std::string& path, bool withRange) override;
  WaveExportView* GetWaveTabView() override { return waveView; }
  std::unique_ptr<ConversionInfoText> CreateConversionInfo() override;

  // ---- ConvertingFcClient ----
  void SetCurrentFrame(int16_t block, int32_t frame) override;
  void ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) override;
  int GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t& size) override;
  int32_t GetConvImageSize(int16_t type) override;
  int32_t GetBitmapSize() override;
  int32_t GetDispPixcels() override { return options_.width << 16 | options_.height; }
  int16_t GetChroma() override { return chroma; }
  void SetChroma(int16_t value) override { chroma = value; }
  void SetConvertRect(int16_t, int16_t, int16_t, int16_t) override {}
  void SetConvertAngle(int16_t) override {}
  std::vector<std::string> GetFileNames() override;
  void WritePkvd2(const std::string& path, int16_t startBlock, int32_t startFrame, int16_t endBlock,
                  int32_t endFrame) override;

  // Faults and observations.
  std::set<int32_t> unselectable;   // stored frames SetCurrentFrame refuses
  std::set<int32_t> undevelopable;  // stored frames ConvertBitmap fails on
  int failWritePkvdErrno = 0;       // WritePkvd2 raises with this system error
  bool connected = true;
  int convRate = 0;
  int16_t chroma = 100;
  int prepared = 0;
  int closedFiles = 0;
  std::vector<int> bitDepthCalls;
  std::vector<std::pair<int16_t, int32_t>> developed;  // frames developed, in order
  std::set<int32_t> unreadable;  // stored frames ReadFrameBits answers -1 for
  // The overlays ReadFrameBits draws: the counter and the frame position set last, written
  // into the first pixels of the bottom row (as 32-bit numbers); a read whose position is not
  // the frame read draws nothing and counts in `misplacedOverlays`.
  int misplacedOverlays = 0;
  int overlayReads = 0;  // reads that drew the overlays
  FramePos rangeBegin, rangeEnd;
  WaveExportView* waveView = nullptr;
  bool infoThrows = false;
  // The saved parameters also name the frame developed last, as a development setting that
  // follows the frames would (the white balance of automatic white balance).
  bool paramsFollowFrames = false;
  std::vector<std::string> fileNames;  // GetFileNames answers these when set

 private:
  int32_t Stored(int16_t block, int32_t frame) const;
  void DevelopInto(int32_t stored, uint8_t* dib);

  JdSourceOptions options_;
  std::unique_ptr<jd_pkvd_fc::testing::JdRecording> recording_;
  std::unique_ptr<jd_pkvd_fc::JdIPKVD> reader_;
  std::unique_ptr<jd_pkvd_fc::BaseFc> converter_;
  std::vector<uint8_t> rows_;
  std::vector<int32_t> thinned_;
  int32_t overlayNumber_ = -1;
  std::pair<int16_t, int32_t> overlayPos_{-1, -1};
};

// A host that records the notifications and can fill the disk after a number of frames.
class RecordingHost : public ConvertingHost {
 public:
  RecordingHost();
  std::unique_ptr<ProgressFace> CreateProgressFace() override { return faceFactory ? faceFactory() : nullptr; }
  std::function<std::unique_ptr<ProgressFace>()> faceFactory;
  bool HasNotifyWindow() override { return notifyWindow; }
  void NotifyConversion(int code, int64_t value) override;
  bool IsStopRequested() override { return stopAfter >= 0 && remainingNotes >= stopAfter; }
  ulvo::HANDLE StartDiskCheck(const std::string& path) override;
  void StopDiskCheck() override { ++diskStops; }
  void ReportAbort(const std::string& detail, int titleId) override { aborts.push_back(detail); }
  void AppendDeletionError(const std::string& line) override { deletionErrors += line; }
  void PumpMessages() override;
  WriterAppSettings Settings() override { return app; }
  bool CheckFileSystemLimits(const std::map<std::string, uint64_t>& files) override;
  void* OpenConvertedFile(const std::string& path, int docType, intptr_t handOver) override;
  void BeginWaitCursor() override { ++waitDepth; }
  void EndWaitCursor() override { --waitDepth; }

  // The codes in order, and the value of each.
  std::vector<int> codes;
  std::vector<int64_t> values;
  bool notifyWindow = true;
  WriterAppSettings app;
  int diskFullAfter = -1;   // frames (notifications 11) before the disk fills
  int stopAfter = -1;       // frames before the job dialog asks for a stop
  int cancelAfter = -1;     // frames before Cancel is pressed (through the dialog)
  uint64_t fileSystemLimit = UINT64_MAX;
  std::function<void()> onPump;
  std::vector<std::string> aborts;
  std::string deletionErrors;
  std::vector<std::pair<std::string, int>> opened;
  std::string watchedPath;
  int diskStops = 0;
  int waitDepth = 0;
  int remainingNotes = 0;

 private:
  ulvo::Event diskFull_{1};
};

}  // namespace pelmora::testing
