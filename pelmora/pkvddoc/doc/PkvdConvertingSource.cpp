#include "pelmora/pkvddoc/doc/PkvdConvertingSource.h"

#include <cstring>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdinfo/PkvdInfoFactory.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

WaveExportView* CPkvdConvertingSource::GetWaveTabView() {
  IWaveGraphPane* pane = document_.HasWaveLink() ? document_.GetWavePane() : nullptr;
  return pane ? pane->ExportView() : nullptr;
}

CPkvdConvertingSource::CPkvdConvertingSource(CPkvdDoc& document) : document_(document) {
  info_ = document.MakeInfoSource();
  ConversionDocSettings& s = settings_;
  const PkvdConversionSettings& c = document.conversion;
  s.outputBitDepth = c.bitDepth;
  s.bytesPerPixel = c.bitDepth >= 8 ? c.bitDepth / 8 : 1;
  s.cameraModel = document.GetSensorTypeText() == "BW" ? std::string("BW") : c.imageType == "RAW2" ? c.imageType
                                                                                                   : std::string();
  s.outputPath = c.outputPath;
  s.superimposeMode = document.GetSuperimposeType();
  s.commentDisplay = document.GetCommentDisplay() != 0;
  s.hasCutOut = document.Geometry().cutOutMode != 0;
  s.verticalFlip = document.flipTopBottom != 0;
  s.horizontalFlip = document.flipLeftRight != 0;
  s.softwareMjpeg = c.motionJpeg;
  s.avi2 = c.avi2;
  s.rawConversion = document.IsViFile();
  s.codecName = c.codecText;
  s.fourcc = c.fourcc;
  s.quality = c.quality;
  s.keyFrameInterval = c.keyFrames;
  s.bytesPerSecond = c.dataRate;
  s.codecState = c.codecState;
  s.aviScale = static_cast<uint32_t>(c.aviScale > 0 ? c.aviScale : 1);
  s.aviRate = static_cast<uint32_t>(c.aviRate > 0 ? c.aviRate : 30);
  s.awbFrame = document.awbSamplePos.frame;
}

CPkvdConvertingSource::~CPkvdConvertingSource() = default;

// ---- ConversionFrameSource ----

SBILIST CPkvdConvertingSource::GetConversionBlockList() { return document_.GetBlockList(); }

int64_t CPkvdConvertingSource::GetConversionRanges(std::vector<ConversionRange>& out) {
  return document_.CollectConversionRanges(out);
}

std::vector<int32_t> CPkvdConvertingSource::GetEventFrames() { return document_.GetEventFrames(); }
int32_t CPkvdConvertingSource::GetBlockTriggerFrame(int16_t block) { return document_.GetTriggerFrameOfBlock(block); }
int32_t CPkvdConvertingSource::GetAwbFrame() { return document_.awbSamplePos.frame; }
int32_t CPkvdConvertingSource::GetConvFrameRate() { return document_.GetConvFrameRateLimit(); }
int32_t CPkvdConvertingSource::GetRecordingFrameRate() { return document_.GetClient()->GetFrameRate(); }
int32_t CPkvdConvertingSource::GetFirstFrame() { return document_.GetFirstFrame(); }
int32_t CPkvdConvertingSource::GetLastFrame() { return document_.GetLastFrame(); }
bool CPkvdConvertingSource::GetTimeAccuracy(int& accuracy) { return document_.GetTimeAccuracy(accuracy); }
void CPkvdConvertingSource::SetTimeAccuracy(int accuracy) { document_.SetTimeAccuracy(accuracy); }

// ---- ConvertingDocument ----

ConvertingFcClient* CPkvdConvertingSource::GetFcClient() { return document_.IsOpened() ? this : nullptr; }
bool CPkvdConvertingSource::IsInformationReady() { return document_.IsOpened() && info_ != nullptr; }

int64_t CPkvdConvertingSource::GetImageSize(int& width, int& height) {
  int32_t w = 0, h = 0;
  document_.GetOutputFrameSize(w, h);
  width = w;
  height = h;
  return int64_t{w} * h * 3 + 40;
}

int64_t CPkvdConvertingSource::GetFrameBufferSize() {
  int w = 0, h = 0;
  return GetImageSize(w, h);
}

void CPkvdConvertingSource::PrepareConversion() { document_.PrepareOutputGeometry(); }
void CPkvdConvertingSource::SetOutputBitDepth(int bits) { document_.PrepareOutputSuperimpose(bits); }

void CPkvdConvertingSource::SetSuperimposeFrame(int16_t block, int32_t number, const SBILIST& blocks,
                                                double timeBase) {
  document_.UpdateOutputFrameCounter(block, number, blocks, static_cast<int32_t>(timeBase));
}

double CPkvdConvertingSource::GetTimeBase() { return document_.GetConversionFrameRate(); }
SBILIST CPkvdConvertingSource::GetSceneList() { return document_.GetBlockList(); }

void CPkvdConvertingSource::SetFramePos(int16_t block, int32_t frame) {
  document_.UpdateSuperimposeContent(FramePos{block, frame}, true, false);
}

int64_t CPkvdConvertingSource::ReadFrameBits(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) {
  uint8_t header[40];
  const uint8_t* bits = nullptr;
  const int32_t size = document_.ReadFrameBits(block, frame, header, &bits);
  if (size < 0 || !bits || !buffer || capacity < sizeof header + static_cast<size_t>(size)) return -1;
  std::memcpy(buffer, header, sizeof header);
  std::memcpy(buffer + sizeof header, bits, static_cast<size_t>(size));
  return size;
}

ConvRect CPkvdConvertingSource::GetCutOutRect() {
  const CutOutRect& r = document_.Geometry().rect;
  return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
          static_cast<int16_t>(r.bottom)};
}

int16_t CPkvdConvertingSource::GetConvertAngle() { return document_.GetClient()->GetConvertAngle(); }
std::string CPkvdConvertingSource::GetShutterText() { return document_.GetShutterText(); }
FramePos CPkvdConvertingSource::GetRangeBegin() { return document_.GetStartPos(); }
FramePos CPkvdConvertingSource::GetRangeEnd() { return document_.GetEndPos(); }
int CPkvdConvertingSource::CloseFiles() { return document_.CloseRecording(); }

int CPkvdConvertingSource::SaveConvParam(const std::string& path, bool withRange) {
  CConvParam param;
  document_.FillConvParam(param, false);
  param.rangeFlag = withRange ? 1 : 0;
  return param.Write(path) ? 1 : 0;
}

std::unique_ptr<ConversionInfoText> CPkvdConvertingSource::CreateConversionInfo() {
  return info_ ? MakeConversionInfoText(*info_) : nullptr;
}

// ---- ConvertingFcClient ----

void CPkvdConvertingSource::SetCurrentFrame(int16_t block, int32_t frame) {
  if (document_.GetClient()->SetCurrentFrame(block, frame) != 1)
    throw ulvo::ulvoException(__FILE__, __LINE__, 3, 0, "no file holds the frame");
}

void CPkvdConvertingSource::ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) {
  if (capacity > INT32_MAX || document_.GetClient()->ConvertBitmap(block, frame, buffer, static_cast<int32_t>(capacity)) != 1)
    throw ulvo::ulvoException(__FILE__, __LINE__, 3, 0, "the frame could not be developed");
}

int CPkvdConvertingSource::GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t& size) {
  return document_.GetClient()->GetConvImage(block, frame, type, buffer, &size) ? 1 : 0;
}

int32_t CPkvdConvertingSource::GetConvImageSize(int16_t type) { return document_.GetClient()->GetConvImageSize(type); }
int32_t CPkvdConvertingSource::GetBitmapSize() { return document_.GetClient()->GetBitmapSize(); }
int32_t CPkvdConvertingSource::GetDispPixcels() { return document_.GetClient()->GetDispPixcels(); }
int16_t CPkvdConvertingSource::GetChroma() { return document_.GetClient()->GetChroma(); }
void CPkvdConvertingSource::SetChroma(int16_t chroma) { document_.GetClient()->SetChroma(chroma); }

void CPkvdConvertingSource::SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  document_.GetClient()->SetConvertRect(left, top, right, bottom);
}

void CPkvdConvertingSource::SetConvertAngle(int16_t angle) { document_.GetClient()->SetConvertAngle(angle); }
std::vector<std::string> CPkvdConvertingSource::GetFileNames() { return document_.GetClient()->GetFileNames(); }

void CPkvdConvertingSource::WritePkvd2(const std::string& path, int16_t startBlock, int32_t startFrame,
                                       int16_t endBlock, int32_t endFrame) {
  if (document_.GetClient()->WritePkvd2(path, startBlock, startFrame, endBlock, endFrame) != 1)
    throw ulvo::ulvoException(__FILE__, __LINE__, 3, 0, "the range could not be written: " + path);
}

}  // namespace pelmora
