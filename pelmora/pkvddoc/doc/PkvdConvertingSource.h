#pragma once
// The recorded-file document as the conversion writers see it: for one conversion, the
// document's settings, ranges, frames (the output road) and recording information, and its
// conversion-server client.

#include <memory>
#include <string>
#include <vector>

#include "pelmora/writers/ConvertingDocument.h"

namespace pelmora {

class CPkvdDoc;
class PkvdInfoDocument;

class CPkvdConvertingSource : public ConvertingDocument, public ConvertingFcClient {
 public:
  // Takes the document's conversion settings; the document must outlive the object.
  explicit CPkvdConvertingSource(CPkvdDoc& document);
  ~CPkvdConvertingSource() override;

  // ---- ConversionFrameSource ----
  SBILIST GetConversionBlockList() override;
  int64_t GetConversionRanges(std::vector<ConversionRange>& out) override;
  std::vector<int32_t> GetEventFrames() override;
  int32_t GetBlockTriggerFrame(int16_t block) override;
  int32_t GetAwbFrame() override;
  int32_t GetConvFrameRate() override;
  int32_t GetRecordingFrameRate() override;
  int32_t GetFirstFrame() override;
  int32_t GetLastFrame() override;
  std::vector<int32_t>& ThinnedTriggers() override { return thinned_; }
  bool GetTimeAccuracy(int& accuracy) override;
  void SetTimeAccuracy(int accuracy) override;

  // ---- ConvertingDocument ----
  ConvertingFcClient* GetFcClient() override;
  bool IsInformationReady() override;
  int64_t GetImageSize(int& width, int& height) override;
  int64_t GetFrameBufferSize() override;
  void PrepareConversion() override;
  void SetOutputBitDepth(int bits) override;
  void SetSuperimposeFrame(int16_t block, int32_t number, const SBILIST& blocks, double timeBase) override;
  double GetTimeBase() override;
  SBILIST GetSceneList() override;
  void SetFramePos(int16_t block, int32_t frame) override;
  int64_t ReadFrameBits(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) override;
  ConvRect GetCutOutRect() override;
  int16_t GetConvertAngle() override;
  std::string GetShutterText() override;
  FramePos GetRangeBegin() override;
  FramePos GetRangeEnd() override;
  int CloseFiles() override;
  int SaveConvParam(const std::string& path, bool withRange) override;
  // The graphs of the recording's waveform pane; null without a waveform link.
  WaveExportView* GetWaveTabView() override;
  std::unique_ptr<ConversionInfoText> CreateConversionInfo() override;

  // ---- ConvertingFcClient ----
  void SetCurrentFrame(int16_t block, int32_t frame) override;
  void ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) override;
  int GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t& size) override;
  int32_t GetConvImageSize(int16_t type) override;
  int32_t GetBitmapSize() override;
  int32_t GetDispPixcels() override;
  int16_t GetChroma() override;
  void SetChroma(int16_t chroma) override;
  void SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  void SetConvertAngle(int16_t angle) override;
  std::vector<std::string> GetFileNames() override;
  void WritePkvd2(const std::string& path, int16_t startBlock, int32_t startFrame, int16_t endBlock,
                  int32_t endFrame) override;

 private:
  CPkvdDoc& document_;
  std::unique_ptr<PkvdInfoDocument> info_;
  std::vector<int32_t> thinned_;
};

}  // namespace pelmora
