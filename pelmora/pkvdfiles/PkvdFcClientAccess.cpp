// The client's members for the server's properties and calls, each with its routing (first
// file, every file, the file at a position, the file at the current position) and its failure
// policy.
#include <cstdlib>
#include <limits>

#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace com = platform::com;

namespace {

// A failure that a member drops on purpose still leaves a trace in the debug output.
void TraceDropped(const char* member) {
  try {
    throw;
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("CPkvdFcClient::%s: dropped server error %d (%s)\n", member, e.code, e.message.c_str());
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CPkvdFcClient::%s: dropped failure: %s\n", member, e.what());
  } catch (...) {
    ulvo::DebugOutput("CPkvdFcClient::%s: dropped failure\n", member);
  }
}

enum CaughtFailures { kDispatchFailures, kServerFailures, kAllFailures };

// A read from the first file whose failures of the given kinds answer the fallback.
template <CaughtFailures kCaught, class R, class Read>
R ReadCaught(const char* name, CJdPkvdFcDriver* driver, R fallback, Read read) {
  if (!driver) return fallback;
  try {
    return read(*driver);
  } catch (const com::ComException&) {
    TraceDropped(name);
  } catch (const ulvo::ulvoException&) {
    if constexpr (kCaught == kDispatchFailures) throw;
    TraceDropped(name);
  } catch (...) {
    if constexpr (kCaught != kAllFailures) throw;
    TraceDropped(name);
  }
  return fallback;
}

}  // namespace

// --- reads from the first file ---

#define READ(Type, name, fallback) \
  Type CPkvdFcClient::Get##name() { return primary_ ? primary_->name() : fallback; }

READ(int32_t, PKVDVersion, 0)
READ(int32_t, SceneNumber, 0)
READ(int32_t, TriggerValue, 0)
READ(int32_t, FrameRate, 0)
READ(int32_t, FramePixcels, 0)
READ(int32_t, DispPixcels, 0)
READ(int32_t, FrameLength, 0)
READ(int32_t, CurrentSegment, 0)
READ(int32_t, ShutterSpeed, 0)
READ(int32_t, SensorTemp, 0)
READ(int32_t, CameraSN, 0)
READ(int32_t, EnableLPF, 0)
READ(int32_t, ShutterValueNumerator, 0)
READ(int32_t, BitmapSize, 0)
READ(int32_t, ShutterValueNumMax, 0)
READ(int32_t, ShutterValueDenominator, 0)
READ(int32_t, RGBMatrixCorrect, 0)
READ(int32_t, IISupport, 0)
READ(int32_t, TriggerFrame, 0)
READ(int32_t, PkvdStatus, 0)
READ(int32_t, RecNumFrames, 0)
READ(int32_t, AERate, 0)

READ(int16_t, TriggerSelect, 0)
READ(int16_t, Gain, 0)
READ(int16_t, Gamma, 0)
READ(int16_t, Enhance, 0)
READ(int16_t, WhiteBalance, 0)
READ(int16_t, Chroma, 0)
READ(int16_t, Knee, 0)
READ(int16_t, ChromaGainNum, 0)
READ(int16_t, ChromaGainDenom, 0)
READ(int16_t, Hue, 0)
READ(int16_t, Contrast, 0)
READ(int16_t, Brightness, 0)
READ(int16_t, ConversionClass, 0)
READ(int16_t, ConvertAngle, 0)
READ(int16_t, ESTMode, 0)
READ(int16_t, NumBlocks, 0)
READ(int16_t, CurrentBlock, 0)
READ(int16_t, FPNBlackOffset, 0)
READ(int16_t, FrameTime, 0)
READ(int16_t, IIExposure, 0)
READ(int16_t, IIExposureCount, 0)
READ(int16_t, IIGain, 0)
READ(int16_t, IIProtect, 0)
READ(int16_t, IIAutoShutDown, 0)
READ(int16_t, IIWarningLevel, 0)
READ(int16_t, IIProtectLevel, 0)
READ(int16_t, IITimeoutProtect, 0)
READ(int16_t, AutoExposure, 0)
READ(int16_t, PixelBitLength, 0)
READ(int16_t, ExpPhase, 0)
READ(uint16_t, TriggerFilter, 0)
READ(int16_t, Flags_TimeStamp, 0)
READ(int16_t, ESTFilter, 0)
READ(int16_t, JdTimeAccuracy, 0)
READ(int16_t, CustomLutMin, 0)
READ(int16_t, CustomLutMax, 0)
READ(int16_t, CustomLutGamma, 0)

READ(double, WBGainR, 0)
READ(double, WBGainB, 0)
READ(double, WBGainR2, 0)
READ(double, WBGainG2, 0)
READ(double, WBGainB2, 0)

READ(std::string, DrpId, std::string())
READ(std::string, DrpType, std::string())
READ(std::string, DrpFirmwareSN, std::string())
READ(std::string, DrpVersion, std::string())
READ(std::string, MediaType, std::string())
READ(std::string, RecordedTime, std::string())
READ(std::string, RecordedTime_ns, std::string())
READ(std::string, Comment, std::string())
READ(std::string, SyncStatus, std::string())
READ(std::string, EventFrameList, std::string())
READ(std::string, IIGate, std::string())
READ(std::string, IIExposureInterval, std::string())
READ(std::string, RecMethod, std::string())
READ(std::string, ExposureTimming, std::string())
READ(std::string, AEMode, std::string())
READ(std::string, AELevel, std::string())
READ(std::string, AEMarea, std::string())
READ(std::string, DresMode, std::string())
READ(std::string, SyncMode, std::string())
READ(std::string, VideoOutType, std::string())
READ(std::string, ExpPolar, std::string())
READ(std::string, IRIGSyncOnOff, std::string())
READ(std::string, BBSel, std::string())
READ(std::string, BBValid, std::string())

std::string CPkvdFcClient::GetSensorType() {
  const std::string text = primary_ ? primary_->SensorType() : std::string();
  return text.empty() ? "RGB1" : text;
}

// Failed dispatch calls answer the fallback; the server's own errors reach the caller.
#define READ_DISPATCH_CAUGHT(Type, name, fallback) \
  Type CPkvdFcClient::Get##name() {                \
    return ReadCaught<kDispatchFailures>(#name, primary_, Type(fallback), [](CJdPkvdFcDriver& d) { return d.name(); }); \
  }

READ_DISPATCH_CAUGHT(std::string, EventInfo, std::string())
READ_DISPATCH_CAUGHT(std::string, EventInfo_ns, std::string())
READ_DISPATCH_CAUGHT(std::string, TriggerTimeList, std::string())
READ_DISPATCH_CAUGHT(std::string, TriggerTimeList_ns, std::string())

// Failed dispatch calls and the server's own errors answer the fallback.
#define READ_SERVER_CAUGHT(Type, name, fallback) \
  Type CPkvdFcClient::Get##name() {              \
    return ReadCaught<kServerFailures>(#name, primary_, Type(fallback), [](CJdPkvdFcDriver& d) { return d.name(); }); \
  }

READ_SERVER_CAUGHT(std::string, ImageTrigMode, std::string())
READ_SERVER_CAUGHT(std::string, ImageTrigLevel, std::string())
READ_SERVER_CAUGHT(std::string, CameraSync, std::string())
READ_SERVER_CAUGHT(std::string, CamHeadDrpPort, std::string())
READ_SERVER_CAUGHT(std::string, CamHeadType, std::string())
READ_SERVER_CAUGHT(std::string, CamHeadNo, std::string())
READ_SERVER_CAUGHT(std::string, FrameStraddling, std::string())
READ_SERVER_CAUGHT(std::string, VariableFrameRate, std::string())
READ_SERVER_CAUGHT(std::string, DrpMACAddress, std::string())
READ_SERVER_CAUGHT(std::string, SensorGain, std::string())
READ_SERVER_CAUGHT(int16_t, LutSel, -1)
READ_SERVER_CAUGHT(uint16_t, LiveRotate, 0)
READ_SERVER_CAUGHT(uint16_t, LiveFlip, 0)
READ_SERVER_CAUGHT(uint16_t, PkvdFileStatus, 0)

// Every failure answers an empty text.
#define READ_ALL_CAUGHT(name)                  \
  std::string CPkvdFcClient::Get##name() {     \
    return ReadCaught<kAllFailures>(#name, primary_, std::string(), [](CJdPkvdFcDriver& d) { return d.name(); }); \
  }

READ_ALL_CAUGHT(BlockInfo)
READ_ALL_CAUGHT(BlockInfo_ns)

bool CPkvdFcClient::GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed) {
  if (!primary_ || !needed) return false;
  try {
    primary_->GetBayerBits(buffer, requested, needed);
    return *needed > 0;
  } catch (const com::ComException&) {
    TraceDropped("GetBayerBits");
  } catch (const ulvo::ulvoException&) {
    TraceDropped("GetBayerBits");
  }
  return false;
}

void CPkvdFcClient::SetInterpolateType(int32_t value) {
  if (!primary_) return;
  try {
    primary_->SetInterpolateType(value);
  } catch (...) {
    TraceDropped("SetInterpolateType");
  }
}

// --- reads over every file ---

int32_t CPkvdFcClient::GetNumFrames() {
  int32_t sum = 0;
  for (const PkvdFileData& file : files_)
    if (file.driver) sum += Drv(file)->NumFrames();
  return sum;
}

int32_t CPkvdFcClient::GetFramesInHeader() {
  int32_t sum = 0;
  for (const PkvdFileData& file : files_)
    if (file.driver) sum += Drv(file)->FramesInHeader();
  return sum;
}

std::string CPkvdFcClient::GetPKVDLength() {
  uint64_t sum = 0;
  for (const PkvdFileData& file : files_) {
    if (!file.driver) continue;
    const std::string text = Drv(file)->PKVDLength();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // A text that is not a number counts as 0.
    if (end != text.c_str() && errno == 0) sum += static_cast<uint64_t>(value);
  }
  return std::to_string(sum);
}

// --- writes to every file ---

template <class Set>
int CPkvdFcClient::ForEachFile(Set set) {
  int count = 0;
  for (PkvdFileData& file : files_) {
    if (!file.driver) continue;
    ++count;
    try {
      set(*Drv(file));
    } catch (...) {
      TraceDropped("write to every file");
    }
  }
  return count;
}

#define WRITE_ALL(name, Type) \
  int CPkvdFcClient::Set##name(Type value) { return ForEachFile([&](CJdPkvdFcDriver& d) { d.Set##name(value); }); }

WRITE_ALL(CurrentSegment, int32_t)
WRITE_ALL(Gain, int16_t)
WRITE_ALL(Gamma, int16_t)
WRITE_ALL(Enhance, int16_t)
WRITE_ALL(WhiteBalance, int16_t)
WRITE_ALL(Chroma, int16_t)
WRITE_ALL(Knee, int16_t)
WRITE_ALL(EnableLPF, int32_t)
WRITE_ALL(ChromaGainNum, int16_t)
WRITE_ALL(ChromaGainDenom, int16_t)
WRITE_ALL(Hue, int16_t)
WRITE_ALL(Contrast, int16_t)
WRITE_ALL(Brightness, int16_t)
WRITE_ALL(WBGainR, double)
WRITE_ALL(WBGainB, double)
WRITE_ALL(ConvertAngle, int16_t)
WRITE_ALL(WBGainR2, double)
WRITE_ALL(WBGainG2, double)
WRITE_ALL(WBGainB2, double)
WRITE_ALL(RGBMatrixCorrect, int32_t)
WRITE_ALL(EnableCRCCheck, int32_t)
WRITE_ALL(FrameTime, int16_t)
WRITE_ALL(LutSel, int16_t)
WRITE_ALL(JdTimeAccuracy, int16_t)
WRITE_ALL(FPNBlackOffset, int16_t)
WRITE_ALL(CustomLutMin, int16_t)
WRITE_ALL(CustomLutMax, int16_t)
WRITE_ALL(CustomLutGamma, int16_t)

int CPkvdFcClient::SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  return ForEachFile([&](CJdPkvdFcDriver& d) { d.SetConvertRect(left, top, right, bottom); });
}

int CPkvdFcClient::SetAwbSamplePos(int16_t x, int16_t y) {
  int count = 0;
  try {
    for (PkvdFileData& file : files_) {
      if (!file.driver) continue;
      ++count;
      Drv(file)->SetAwbSamplePos(x, y);
    }
  } catch (...) {
    TraceDropped("SetAwbSamplePos");
  }
  return count;
}

int CPkvdFcClient::SetConversionClass(int16_t value) {
  int count = 0;
  for (PkvdFileData& file : files_) {
    if (!file.driver) continue;
    ++count;
    Drv(file)->SetConversionClass(value);
  }
  return count;
}

int CPkvdFcClient::SetAwbSampleRange(int16_t width, int16_t height) {
  int count = 0;
  for (PkvdFileData& file : files_) {
    if (!file.driver) continue;
    ++count;
    Drv(file)->SetAwbSampleRange(width, height);
  }
  return count;
}

int CPkvdFcClient::SetConvertAngleFlipped(int16_t angle, bool topBottom, bool leftRight) {
  if (topBottom != leftRight) {
    if (angle == 90)
      angle = 270;
    else if (angle == 270)
      angle = 90;
  }
  return SetConvertAngle(angle);
}

void CPkvdFcClient::ResetConvertedFlags() {
  for (PkvdFileData& file : files_) file.convertedOnce = 0;
}

// --- calls at a position ---

int CPkvdFcClient::Convert(int16_t block, int32_t frame) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  if (!driver) return 0;
  driver->Convert();
  return 1;
}

int CPkvdFcClient::SetCurrentFrame(int16_t block, int32_t frame) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  if (!driver) return 0;
  driver->SetCurrentFrame(block, frame);
  return 1;
}

int CPkvdFcClient::Pkvd2BmBits(int16_t block, int32_t frame, uint8_t* buffer, int32_t size) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  if (!driver) return 0;
  driver->Pkvd2BmBits(buffer, size);
  return 1;
}

int CPkvdFcClient::ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, int32_t size) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  if (!driver) return 0;
  driver->ConvertDIBitmap(buffer, size);
  return 1;
}

bool CPkvdFcClient::HasConvertedOnce(int16_t block, int32_t frame) const {
  const PkvdFileData* file = FileForFrame(block, frame);
  return file && file->convertedOnce != 0;
}

void CPkvdFcClient::MarkConvertedOnce(int16_t block, int32_t frame) {
  if (PkvdFileData* file = FileForFrame(block, frame)) file->convertedOnce = 1;
}

// The file that holds the position, else the nearest one; the server gets the position as given.
CJdPkvdFcDriver* CPkvdFcClient::DriverForFrameTime(int16_t block, int32_t frame) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  return driver ? driver : NearestDriver(block, frame);
}

int CPkvdFcClient::GetFrameTimeOfFile(int16_t block, int32_t frame, std::string* start, std::string* middle,
                                      std::string* end) {
  CJdPkvdFcDriver* driver = DriverForFrameTime(block, frame);
  if (driver) driver->GetFrameTime(block, frame, start, middle, end);
  return driver ? 1 : 0;
}

int CPkvdFcClient::GetFrameTime2(int16_t block, int32_t frame, std::string* time, int32_t* numerator,
                                 int32_t* denominator) {
  CJdPkvdFcDriver* driver = DriverForFrameTime(block, frame);
  if (driver) driver->GetFrameTime2(block, frame, time, numerator, denominator);
  return driver ? 1 : 0;
}

int CPkvdFcClient::GetFrameTime2_ns(int16_t block, int32_t frame, std::string* time, int32_t* numerator,
                                    int32_t* denominator) {
  CJdPkvdFcDriver* driver = DriverForFrameTime(block, frame);
  if (driver) driver->GetFrameTime2_ns(block, frame, time, numerator, denominator);
  return driver ? 1 : 0;
}

bool CPkvdFcClient::GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t* length) {
  CJdPkvdFcDriver* driver = DriverForFrame(block, frame);
  if (!driver || !length) return false;
  const int32_t capacity = *length;
  try {
    driver->GetConvImage(type, length, buffer);
  } catch (const com::ComException&) {
    TraceDropped("GetConvImage");
  } catch (const ulvo::ulvoException&) {
    TraceDropped("GetConvImage");
  }
  if (*length > 0) return true;
  if (type != 0) return false;
  // Raw data: the sensor data of the recording serves, within the caller's buffer.
  int32_t size = *length;
  if (size == 0 && !GetBayerBits(nullptr, 0, &size)) return false;
  if (buffer && capacity > 0 && size > capacity) return false;
  return GetBayerBits(buffer, size, length);
}

int32_t CPkvdFcClient::GetConvImageSize(int16_t type) {
  const FramePos pos = GetCurrentPos();
  int32_t length = 0;
  CJdPkvdFcDriver* driver = DriverForFrame(pos.block, pos.frame);
  bool failed = !driver;
  if (driver) {
    try {
      driver->GetConvImage(type, &length, nullptr);
    } catch (const com::ComException&) {
      failed = true;
    } catch (const ulvo::ulvoException&) {
      failed = true;
    }
  }
  if ((failed || length <= 0) && type == 0) {
    int32_t needed = 0;
    if (GetBayerBits(nullptr, 0, &needed)) return needed;
  }
  return length;
}

// --- calls at the current position ---

int CPkvdFcClient::WritePkvd2(const std::string& path, int16_t firstBlock, int32_t firstFrame, int16_t lastBlock,
                              int32_t lastFrame) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  driver->WritePkvd2(path, firstBlock, firstFrame, lastBlock, lastFrame);
  return 1;
}

int CPkvdFcClient::GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  driver->GetTimeStampStatus(block, frame, status);
  return 1;
}

int CPkvdFcClient::SetTriggerFrame(int32_t frame) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  driver->SetTriggerFrame(frame);
  return 1;
}

int32_t CPkvdFcClient::GetCurrentFrame() {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  return driver ? driver->CurrentFrame() : 0;
}

int CPkvdFcClient::SetCurrentBlock(int16_t block) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  try {
    driver->SetCurrentBlock(block);
  } catch (...) {
    TraceDropped("SetCurrentBlock");
  }
  return 1;
}

int CPkvdFcClient::GetLutTableData(int32_t* length, uint16_t* table) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  try {
    driver->GetLutTableData(length, table);
  } catch (...) {
    TraceDropped("GetLutTableData");
  }
  return 1;
}

int CPkvdFcClient::SetLutTableData(int32_t length, uint16_t* table) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  try {
    driver->SetLutTableData(length, table);
  } catch (...) {
    TraceDropped("SetLutTableData");
  }
  return 1;
}

// --- server dialogs ---

int32_t CPkvdFcClient::CustomGainDlg() {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  const int32_t result = driver->CustomGainDlg();
  const int16_t brightness = driver->Brightness();
  const int16_t contrast = driver->Contrast();
  SetBrightness(brightness);
  SetContrast(contrast);
  return result;
}

int32_t CPkvdFcClient::CustomChromaDlg() {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  const int32_t result = driver->CustomChromaDlg();
  const int16_t hue = driver->Hue();
  const int16_t chroma = driver->Chroma();
  SetHue(hue);
  SetChroma(chroma);
  return result;
}

void CPkvdFcClient::FpnBlackOffsetDlg(int32_t* value) {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return;
  try {
    driver->FpnBlackOffsetDlg(value);
  } catch (...) {
    TraceDropped("FpnBlackOffsetDlg");
    return;
  }
  try {
    SetFPNBlackOffset(driver->FPNBlackOffset());
  } catch (...) {
    TraceDropped("FpnBlackOffsetDlg");
  }
}

int32_t CPkvdFcClient::CustomLutDlg() {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return 0;
  int32_t result = 0;
  try {
    result = driver->CustomLutDlg();
    if (result == 1) {
      const int16_t low = driver->CustomLutMin();
      const int16_t high = driver->CustomLutMax();
      const int16_t gamma = driver->CustomLutGamma();
      SetCustomLutMin(low);
      SetCustomLutMax(high);
      SetCustomLutGamma(gamma);
    }
  } catch (...) {
    TraceDropped("CustomLutDlg");
  }
  return result;
}

void CPkvdFcClient::SetFwb() {
  CJdPkvdFcDriver* driver = DriverAtCurrentPos();
  if (!driver) return;
  try {
    driver->SetFwb();
  } catch (...) {
    TraceDropped("SetFwb");
  }
  const double r = driver->WBGainR(), b = driver->WBGainB();
  const double r2 = driver->WBGainR2(), g2 = driver->WBGainG2(), b2 = driver->WBGainB2();
  auto copyFirstSet = [&] {
    if (r < 0 || b < 0) return false;
    SetWBGainR(r);
    SetWBGainB(b);
    return true;
  };
  auto copySecondSet = [&] {
    if (r2 < 0 || g2 < 0 || b2 < 0) return false;
    SetWBGainR2(r2);
    SetWBGainB2(b2);
    SetWBGainG2(g2);
    return true;
  };
  if (GetConversionClass() == 1) {
    if (!copyFirstSet()) copySecondSet();
  } else {
    if (!copySecondSet()) copyFirstSet();
  }
}

}  // namespace pelmora
