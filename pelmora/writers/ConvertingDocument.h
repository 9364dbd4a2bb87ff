#pragma once
// What the conversion writers ask of a recording: the recorded-file document (CPkvdDoc) and
// its conversion-server client (CPkvdFcClient). The document implements ConvertingDocument
// (which includes what the conversion frame list needs) and hands out its client; tests and
// tools implement them over a recording of their own.
//
// Failures of the server travel as exceptions: ulvo::ulvoException for the server's own
// errors (the operating-system error in osError, ENOSPC for a full disk), any other exception
// for a failed call.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "pelmora/conversion/ConvFrameList.h"
#include "platform/gdi/Dib.h"

namespace pelmora {

struct ConvRect {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Image kinds of GetConvImage.
enum ConvImageType : int16_t {
  kConvImageRaw16 = 0,
  kConvImageGrey8 = 3,
  kConvImageGrey16 = 4,
  kConvImageRgb24 = 5,
  kConvImageRgb48 = 6,
};

class ConvertingFcClient {
 public:
  virtual ~ConvertingFcClient() = default;
  // Selects the frame on the file that holds it; throws when it cannot.
  virtual void SetCurrentFrame(int16_t block, int32_t frame) = 0;
  // Develops the frame into `buffer` as a packed 24-bit DIB (40-byte header, then the rows);
  // throws when it cannot. The display flips are not applied.
  virtual void ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) = 0;
  // 1 when the image of the kind is in `buffer` (`size`: capacity in, bytes out).
  virtual int GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t& size) = 0;
  // Buffer size of an image kind; below 1 when the recording has none of that kind.
  virtual int32_t GetConvImageSize(int16_t type) = 0;
  virtual int32_t GetBitmapSize() = 0;
  // Width in the high 16 bits, height in the low 16 bits.
  virtual int32_t GetDispPixcels() = 0;
  virtual int16_t GetChroma() = 0;
  virtual void SetChroma(int16_t chroma) = 0;
  virtual void SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
  virtual void SetConvertAngle(int16_t angle) = 0;
  // The files of the recording.
  virtual std::vector<std::string> GetFileNames() = 0;
  // Writes the frame range as a new recorded file; throws on failure.
  virtual void WritePkvd2(const std::string& path, int16_t startBlock, int32_t startFrame, int16_t endBlock,
                          int32_t endFrame) = 0;
};

// The waveform view of a document with waveform data: the picture drawn below each frame.
class WaveExportView {
 public:
  virtual ~WaveExportView() = default;
  virtual void GetExportPictureSize(int& width, int& height) = 0;
  // The picture at a time in milliseconds (24 bits); an empty Dib when there is none.
  virtual platform::gdi::Dib RenderExportPicture(double milliseconds) = 0;
  virtual bool HasGraphList() = 0;
  virtual void PrepareExport() = 0;
  // Puts every graph back and redraws it; false when a redraw failed.
  virtual bool RestoreAfterExport() = 0;
};

// What the information text of a conversion is built from.
struct ConversionInfoArgs {
  const ConversionFrameLists* lists = nullptr;
  std::string extension;  // output extension without the dot
  uint32_t fourcc = 0;
  int quality = 0;
  bool withFrameLists = false;
  int32_t awbOutput = kNoFrameHigh;
  // Appends the writer's format lines (codec, quality, shutter speed).
  std::function<void(std::string&)> appendFormatInfo;
};

// The conversion information of the recording's camera family.
class ConversionInfoText {
 public:
  virtual ~ConversionInfoText() = default;
  virtual void AppendPropertyText(std::string& text) = 0;
  virtual void AppendConversionText(std::string& text, const ConversionInfoArgs& args) = 0;
};

// The document's conversion settings that the writers read, and the fields they write.
struct ConversionDocSettings {
  int outputBitDepth = 24;  // 8, 16, 24, 32 or 48
  int bytesPerPixel = 3;
  std::string cameraModel;  // "BW", "RAW2", "qv5 " ...
  bool automaticConversion = false;
  std::string outputPath;   // the conversion output path
  int superimposeMode = 0;  // 0: none
  bool commentDisplay = false;
  bool hasCutOut = false;
  bool keepRect = false;
  bool verticalFlip = false;
  bool horizontalFlip = false;
  bool softwareMjpeg = false;
  bool avi2 = false;
  bool rawConversion = false;
  // Output codec.
  std::string codecName;
  uint32_t fourcc = 0;
  int quality = 7500;  // 0..10000
  int keyFrameInterval = 0;
  int bytesPerSecond = 0;
  std::string codecState;  // hexadecimal digit pairs
  uint32_t aviScale = 1;
  uint32_t aviRate = 30;
  int32_t awbFrame = kNoFrameHigh;
  int displayValue = 0;
  // Written by the writers.
  int stoppedByLimit = 0;
  int progressStep = 0;
  intptr_t handOver = 0;  // handed to the document opened from the output, then cleared
};

class ConvertingDocument : public ConversionFrameSource {
 public:
  ConversionDocSettings& Settings() { return settings_; }
  // Set by the writers when the conversion ended at a storage limit (disk full, AVI size,
  // file-system size); the conversion's caller counts such a conversion as done.
  int IsStoppedByLimit() const { return settings_.stoppedByLimit; }
  void SetStoppedByLimit(int stopped) { settings_.stoppedByLimit = stopped; }

  // The server client; null when the document has no server connection.
  virtual ConvertingFcClient* GetFcClient() = 0;
  virtual bool IsInformationReady() = 0;
  // Converted image size (the cut-out's when one is set); returns width × height × 3 + 40.
  virtual int64_t GetImageSize(int& width, int& height) = 0;
  virtual int64_t GetFrameBufferSize() = 0;
  virtual void PrepareConversion() = 0;
  virtual void SetOutputBitDepth(int bits) = 0;
  // The frame counter and times superimposed on the next frame.
  virtual void SetSuperimposeFrame(int16_t block, int32_t number, const SBILIST& blocks, double timeBase) = 0;
  virtual double GetTimeBase() = 0;
  // The recording's own block list.
  virtual SBILIST GetSceneList() = 0;
  virtual void SetFramePos(int16_t block, int32_t frame) = 0;
  // Reads the frame with the document's overlays into the buffer (header, then bits);
  // returns the bit size, or -1 on failure.
  virtual int64_t ReadFrameBits(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) = 0;
  virtual ConvRect GetCutOutRect() = 0;
  virtual int16_t GetConvertAngle() = 0;
  virtual std::string GetShutterText() = 0;
  // The first and last position of the conversion range.
  virtual FramePos GetRangeBegin() = 0;
  virtual FramePos GetRangeEnd() = 0;
  // Disconnects every file of the recording from the server.
  virtual int CloseFiles() = 0;
  // Writes the conversion parameters to the path; 0 on failure.
  virtual int SaveConvParam(const std::string& path, bool withRange) = 0;
  // The waveform view, or null.
  virtual WaveExportView* GetWaveTabView() = 0;
  // The conversion information of the recording's family; null gives only the parameters.
  virtual std::unique_ptr<ConversionInfoText> CreateConversionInfo() = 0;

 protected:
  ConversionDocSettings settings_;
};

}  // namespace pelmora
