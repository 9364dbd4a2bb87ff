#include "pkvdconv/converters/ConverterFromPkvd.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/TrigTimeList.h"
#include "common/datetime.h"
#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/Dev2Pnam.h"
#include "pkvdconv/Trace.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/SplitStringEx.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pkvdconv {

namespace com = platform::com;

namespace {

// Codes of the server's failures that the open tells apart.
constexpr int kServerCrcError = 4;
constexpr int kServerCantOpen = 1;
constexpr int kServerOwnMessage = 100;
constexpr int kServerSectionRead = 8;
constexpr int kServerNoFrames = 9;
constexpr int kServerNoGpuMemory = 220;

// Bitmap types of GetConvImage.
constexpr int kTypeRaw16 = 0;
constexpr int kTypeGrey8Dib = 1;
constexpr int kTypeRgb24Dib = 2;
constexpr int kTypeMono16 = 4;
constexpr int kTypeRgb48 = 6;

constexpr uint32_t kDibHeader = 40;

template <class... Args>
std::string Printf512(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string TrimSpace(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

int64_t FileSizeOnDisk(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Records a server failure of an opened recording in the error list.
void RecordFailure(int32_t& sourceValue) {
  try {
    throw;
  } catch (const com::DispatchException& e) {
    sourceValue = e.info().scode != 0 ? e.info().scode : e.hr();
    ErrorList().Set(kErrPkvdOpen, sourceValue, e.description());
  } catch (const com::OleException& e) {
    sourceValue = e.hr();
    ErrorList().Set(kErrPkvdOpen, sourceValue, e.what());
  } catch (const ulvo::ulvoException& e) {
    ErrorList().Set(kErrPkvdOpen, e.osError, e.message);
  } catch (...) {
    ErrorList().SetSystemError(kErrPkvdOpen);
  }
}

}  // namespace

int GetAbsTimeMode(const std::string& deviceName) {
  std::string upper = deviceName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "TX893" || StartsWith(upper, "QV")) {
    ulvo::DebugOutput("ConverterBase::GetAbsTimeMode( %s ) -> mode_1000m\n", deviceName.c_str());
    return 1;
  }
  return 0;
}

ConverterFromPkvd::ConverterFromPkvd() { sourceType = kSourcePkvd; }

ConverterFromPkvd::~ConverterFromPkvd() { Close(); }

template <class Fn>
void ConverterFromPkvd::Send(Fn&& fn) {
  if (server_ && server_->IsAttached()) fn(*server_);
}

// ---- open and close ----

bool ConverterFromPkvd::Open(const std::string& p) {
  try {
    if (!server_) server_ = std::make_unique<CJdPkvdFcDriver>();
    if (!server_->IsAttached()) {
      const com::HRESULT hr = server_->CreateDispatch(kJdPkvdFcProgId);
      if (com::failed(hr) || !server_->IsAttached()) {
        sourceValue = hr;
        ErrorList().Set(kErrPkvdOpen, hr, "Can't create JD_PKVD_FC");
        return false;
      }
    }
  } catch (...) {
    RecordFailure(sourceValue);
    return false;
  }
  if (!OpenWithRetries(p)) return false;
  bool ok = false;
  try {
    ok = OpenRest(p);
  } catch (...) {
    // The file opened, but the server refused a setting or a property: the job would run
    // with half its settings, so the open fails.
    RecordFailure(sourceValue);
    ok = false;
  }
  if (!ok) CloseServerFile();
  return ok;
}

bool ConverterFromPkvd::OpenRest(const std::string& p) {
  CJdPkvdFcDriver& fc = *server_;
  const int64_t stated = std::strtoll(fc.PKVDLength().c_str(), nullptr, 10);
  const int64_t onDisk = FileSizeOnDisk(p);
  const int64_t diff = stated > onDisk ? stated - onDisk : onDisk - stated;
  if (onDisk < 0 || diff >= kPkvdLengthTolerance) {
    ErrorList().Set(kErrPkvdSize, 0, Printf512("%s: %lld bytes stated, %lld on disk", p.c_str(),
                                            static_cast<long long>(stated), static_cast<long long>(onDisk)));
    return false;
  }
  sourceValue = 0;
  firstFrame = fc.RecordedBegin();
  lastFrame = fc.RecordedEnd();
  currentFrame = fc.CurrentFrame();
  const int32_t bitmapSize = fc.BitmapSize();
  frameSize = bitmapSize > 0 ? static_cast<uint32_t>(bitmapSize) : 0;
  microsecondMode = GetAbsTimeMode(TrimSpace(fc.DrpType())) == 1;

  const int bits = bitsPerChannel * channelCount;
  bool needs16 = false;
  switch (bits) {
    case 8: bitmapType = kTypeGrey8Dib; break;
    case 16:
      bitmapType = imageType == "RAW2" ? kTypeRaw16 : kTypeMono16;
      needs16 = true;
      break;
    case 24:
    case 32: bitmapType = kTypeRgb24Dib; break;
    case 48:
      bitmapType = kTypeRgb48;
      needs16 = true;
      break;
    default:
      ErrorList().Set(kErrPixelBits, bits, Printf512("%d bits per channel x %d channels", bitsPerChannel, channelCount));
      return false;
  }
  int32_t needed = 0;
  fc.GetConvImage(static_cast<int16_t>(bitmapType), &needed, nullptr);
  if (needed == 0 && bitmapType == kTypeRaw16) fc.GetBayerBits(nullptr, 0, &needed);
  if (needs16 && needed <= 0) {
    ErrorList().Set(kErrPkvdOpen, bitmapType, "Can't open " + p);
    return false;
  }
  if (needed > 0) frameSize = static_cast<uint32_t>(needed);

  SendSettings();
  if (imageType == "BW") SetChroma(0);
  const int16_t wb = fc.WhiteBalance();
  if (wb == 0 || wb == 5) SetWBGains(wbGainR2, wbGainG2, wbGainB2, wbGainR, wbGainB);
  return ConverterFromBase::Open(p);
}

void ConverterFromPkvd::SendSettings() {
  SetSegment(segment);
  SetGain(gain);
  SetGamma(gamma);
  SetEnhance(enhance);
  SetWhiteBalance(whiteBalance);
  SetChroma(chroma);
  SetKnee(knee);
  SetEnableLPF(enableLpf);
  SetChromaGainNum(chromaGainNum);
  SetChromaGainDenom(chromaGainDenom);
  SetHue(hue);
  SetContrast(contrast);
  SetBrightness(brightness);
  SetBlackOffset(blackOffset);
  SetRGBMatrix(rgbMatrix);
  if (conversionClass != 1) {
    SetLutSel(lutSel);
    SetCustomLutMin(customLutMin);
    SetCustomLutMax(customLutMax);
    SetCustomLutGamma(customLutGamma);
  }
}

bool ConverterFromPkvd::OpenWithRetries(const std::string& p) {
  std::vector<int32_t> classes;
  if (conversionClass == 4)
    classes = {4, 2, 1};
  else
    for (int32_t c = conversionClass; c >= 1; --c) classes.push_back(c);
  requestedClass = conversionClass;
  int32_t code = 0;
  std::string text;
  bool opened = false, crcOff = false;
  std::string crcText;  // the server's text of the checksum failure
  const bool class1Asked = conversionClass == 1;
  bool fallbackUsed = false;
  for (const int32_t listed : classes) {
    if (opened || code == kErrDeviceType) break;
    int32_t cls = listed;
    bool crc = true;
    for (int attempt = 0; attempt < 2 && !opened && code != kErrDeviceType; ++attempt) {
      try {
        server_->SetEnableCRCCheck(crc ? 1 : 0);
        usedClass = cls;
        SetConversionClass(cls);
        SetFrameTime(frameTime);
        server_->Open(p);
        const std::string type = TrimSpace(server_->DrpType());
        const bool needsClass1 = type == "vi" || type == "ZR2";
        if (!StartsWith(type, "qv") && StartsWith(type, "wk")) {
          code = kErrDeviceType;
          text = type;
          CloseServerFile();
          break;
        }
        if (StartsWith(type, "qv") && cls == 1 && class1Asked) {
          const std::string dres = server_->DresMode();
          if (!dres.empty() && dres != "OFF") {
            CloseServerFile();
            if (fallbackUsed) break;
            fallbackUsed = true;
            cls = 2;
            continue;
          }
        }
        if (needsClass1 && cls != 1) {
          CloseServerFile();
          continue;
        }
        opened = true;
        crcOff = !crc;
      } catch (const ulvo::ulvoException& e) {
        CloseServerFile();
        switch (e.code) {
          case kServerCrcError:
            crc = false;
            code = kErrPkvdOpen;
            crcText = e.message;
            break;
          case kServerCantOpen:
            text = "Can't open " + p;
            code = kErrPkvdOpen;
            break;
          case kServerOwnMessage:
            text = e.message;
            code = kErrRgbMatrix;
            break;
          case kServerSectionRead:
            text = Printf512("It failed in reading the section data.  \nThe PKVD file cannot be opened.\n%s", p.c_str());
            code = kErrSectionRead;
            break;
          case kServerNoFrames:
            text = Printf512("There is no frame data.  \nThe PKVD file cannot be opened.\n%s", p.c_str());
            code = kErrPkvdOpen;
            break;
          case kServerNoGpuMemory:
            text = Printf512("It failed because there was no Memory of the GPU board.  \nThe PKVD file cannot be "
                          "opened.\n%s",
                          p.c_str());
            code = kErrGpu;
            break;
          default:
            text = "Can't open " + p + "\n";
            code = kErrPkvdOpen;
            break;
        }
      } catch (...) {
        CloseServerFile();
        text = "Can't open " + p;
        code = kErrPkvdOpen;
      }
    }
  }
  if (!opened) {
    ErrorList().Set(code, 0, text);
    return false;
  }
  if (crcOff) {
    // The recording is damaged: it is converted as it is, and the error list keeps the failed
    // check (code 100, sub code 4) for the caller's GetError, after CheckPKVD and after the job.
    const std::string warning = p + " was opened with the section checksum check off.";
    Trace("Warning: " + warning);
    ErrorList().Set(kErrPkvdOpen, kServerCrcError, crcText.empty() ? warning : crcText + " " + warning);
  }
  return true;
}

void ConverterFromPkvd::CloseServerFile() {
  try {
    if (server_ && server_->IsAttached()) server_->Close();
  } catch (...) {
  }
}

bool ConverterFromPkvd::Close() {
  CloseServerFile();
  try {
    if (server_) server_->ReleaseDispatch();
  } catch (...) {
  }
  server_.reset();
  sourceValue = 0;
  return true;
}

// ---- frames ----

bool ConverterFromPkvd::ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) {
  const uint32_t capacity = size;
  size = 0;
  if (!buffer || !server_ || !server_->IsAttached()) return false;
  try {
    server_->SetCurrentFrame(frame);
    frame = server_->CurrentFrame();
    if (bitsPerChannel == 16) {
      if (capacity < kDibHeader) return false;
      uint32_t room = 0;
      std::memcpy(&room, buffer + 20, 4);  // biSizeImage: the room behind the header
      if (room > capacity - kDibHeader) room = capacity - kDibHeader;
      int32_t length = static_cast<int32_t>(room);
      server_->GetConvImage(static_cast<int16_t>(bitmapType), &length, buffer + kDibHeader);
      if (length == 0 && bitmapType == kTypeRaw16) {
        int32_t needed = 0;
        server_->GetBayerBits(nullptr, 0, &needed);
        if (needed <= 0 || static_cast<uint32_t>(needed) > room) {
          std::memset(buffer + 20, 0, 4);
          return false;
        }
        server_->GetBayerBits(buffer + kDibHeader, needed, &needed);
        length = needed;
      }
      if (length <= 0 || static_cast<uint32_t>(length) > room) {
        std::memset(buffer + 20, 0, 4);
        return false;
      }
      const uint32_t delivered = static_cast<uint32_t>(length);
      std::memcpy(buffer + 20, &delivered, 4);
      size = kDibHeader + delivered;
      return true;
    }
    const int32_t needed = server_->BitmapSize();
    if (needed <= 0 || static_cast<uint32_t>(needed) > capacity) return false;
    server_->ConvertBitmap(buffer);
    size = static_cast<uint32_t>(needed);
    return true;
  } catch (const com::ComException& e) {
    sourceValue = e.hr();
  } catch (...) {
  }
  if (bitsPerChannel == 16 && capacity >= kDibHeader) std::memset(buffer + 20, 0, 4);
  return false;
}

void ConverterFromPkvd::SetCutOut(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  try {
    Send([&](CJdPkvdFcDriver& fc) { fc.SetConvertRect(left, top, right, bottom); });
  } catch (...) {
  }
}

void ConverterFromPkvd::SetConvertAngle(int angle) {
  Send([&](CJdPkvdFcDriver& fc) { fc.SetConvertAngle(static_cast<int16_t>(angle)); });
  rotationAngle = angle;
}

bool ConverterFromPkvd::GetBlockInfo(int16_t block, int32_t frame, std::string& text, int32_t& numerator,
                                     int32_t& denominator) {
  ulvo::DebugOutput("ConverterFromPkvd::GetFrameTime2Str( %d, %ld, ... )\n", block, static_cast<long>(frame));
  if (!server_ || !server_->IsAttached()) return false;
  numerator = denominator = 0;
  std::string result;
  server_->GetFrameTime2(block, frame, &result, &numerator, &denominator);
  ulvo::DebugOutput("ConverterFromPkvd::GetFrameTime2Str() : GetJdFc()->GetFrameTime2( ..., [%s], ...)\n",
                    result.c_str());
  text = result;
  return !text.empty();
}

bool ConverterFromPkvd::GetFrameEvents(int16_t block, int32_t frame, int16_t& status) {
  if (!server_ || !server_->IsAttached()) return false;
  try {
    server_->GetTimeStampStatus(block, frame, &status);
    return true;
  } catch (...) {
    return false;
  }
}

// ---- information ----

void ConverterFromPkvd::ParseInfoText(const std::string&) {
  CJdPkvdFcDriver& fc = *server_;
  cid = fc.DrpFirmwareSN();
  deviceName = TrimSpace(fc.DrpType());
  dev2pnam(deviceName, cameraType);
  id = fc.DrpId();
  const int32_t rate = fc.FrameRate();
  if (rate > 0) frameRate = rate;
  sceneNumber = fc.SceneNumber();
  shutter = fc.ShutterSpeed();
  shutterNumerator = fc.ShutterValueNumerator();
  shutterDenominator = fc.ShutterValueDenominator();
  eventFrameText = fc.EventFrameList();
  comment = fc.Comment();
  triggerMode = fc.TriggerSelect();
  recordTime = fc.RecordedTime();
  const int32_t pixels = fc.DispPixcels();
  width = static_cast<uint16_t>(static_cast<uint32_t>(pixels) >> 16);
  height = static_cast<uint16_t>(pixels & 0xFFFF);
  firstFrame = fc.RecordedBegin();
  lastFrame = fc.RecordedEnd();
  currentFrame = firstFrame;
}

std::string ConverterFromPkvd::GetInfoText() {
  if (!server_ || !server_->IsAttached()) return "\n";
  CJdPkvdFcDriver& fc = *server_;
  std::string text;
  const std::string type = TrimSpace(fc.DrpType());
  std::string product;
  dev2pnam(type, product);
  text += "ID: " + fc.DrpId() + "\n";
  text += "Type: " + product + "\n";
  text += "CID: " + fc.DrpFirmwareSN() + "\n";
  text += "DrpVersion: " + fc.DrpVersion() + "\n";
  text += Printf512("PKVD_Version: %x\n", static_cast<unsigned>(fc.PKVDVersion()));
  text += "PKVD_Length: " + fc.PKVDLength() + "\n";
  text += "Media_Type: " + fc.MediaType() + "\n";
  text += Printf512("TopFrame: %ld\n", static_cast<long>(fc.RecordedBegin()));
  text += Printf512("BottomFrame: %ld\n", static_cast<long>(fc.RecordedEnd()));
  const int unit = GetAbsTimeMode(type);
  std::string rec;
  const std::string triggers = fc.TriggerTimeList();
  if (triggers.empty()) {
    try {
      rec = pelmora::AbsTime(fc.RecordedTime(), 1, 2, unit).Format(2);
    } catch (const pelmora::AbsTime::Invalid_arg&) {
      rec = "--/--/-- --:--:--.------";
    }
  } else {
    pelmora::CTrigTimeList list;
    list.Parse(triggers, unit);
    rec = list.GetTimeText(0);
  }
  text += "Rec_Time: " + rec + "\n";
  text += Printf512("Scene_No.: %ld\n", static_cast<long>(fc.SceneNumber()));
  text += Printf512("TriggerSelect: %s\n", TriggerModeText(fc.TriggerSelect(), false));
  text += Printf512("TriggerValue: %ld\n", static_cast<long>(fc.TriggerValue()));
  text += "Comment: " + fc.Comment() + "\n";
  const int32_t rate = fc.FrameRate();
  text += Printf512("Frame_SRC_Rate: %ld\n", static_cast<long>(rate));
  const uint32_t pixels = static_cast<uint32_t>(fc.DispPixcels());
  text += Printf512("Frame_SRC_Size: %dx%d\n", static_cast<int>(pixels >> 16), static_cast<int>(pixels & 0xFFFF));
  text += "Shutter_SRC_Speed: " + ShortShutterText(fc.ShutterSpeed()) + "\n";
  text += Printf512("ShutterValueNumerator: %ld\n", static_cast<long>(fc.ShutterValueNumerator()));
  text += Printf512("ShutterValueDenominator: %ld\n", static_cast<long>(fc.ShutterValueDenominator()));
  text += Printf512("SensorTemp: %ld\n", static_cast<long>(fc.SensorTemp()));
  text += "SyncStatus: " + fc.SyncStatus() + "\n";
  const std::string sensor = fc.SensorType();
  text += "Sensor Filter: " + (sensor.empty() ? std::string("RGB1") : sensor) + "\n";
  const std::string lower = LowerCase(type);
  const bool decimalSerial = StartsWith(lower, "qv") || lower == "jdp5" || lower == "jhp5";
  text += Printf512(decimalSerial ? "CameraSN: %04d\n" : "CameraSN: %04X\n", fc.CameraSN());
  const std::string events = fc.EventFrameList();
  text += "EventFrameList:   " + events + "\n";
  text += "EventTimeList: ";
  std::vector<std::string> fields;
  ulvo::SplitStringEx(fields, events, ' ', '\0', false);
  for (const std::string& field : fields)
    text += pelmora::FormatTimeOffset(rate, static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10)), 1) + " ";
  text += "\n";
  text += "\n";
  return text;
}

bool ConverterFromPkvd::SetParameters(const CConvParam& param) {
  SetConversionClass(param.convertType);
  SetFrameTime(param.frameTime);
  SetSegment(param.segSel);
  SetGain(param.gainSel);
  SetGamma(param.gammaSel);
  SetEnhance(param.enhSel);
  SetWhiteBalance(param.wbSel);
  SetChroma(param.chroma);
  SetKnee(param.knee);
  SetEnableLPF(param.lpfEnb);
  SetChromaGainNum(param.chGainNum);
  SetChromaGainDenom(param.chGainDenom);
  SetHue(param.hue);
  SetContrast(param.contrast);
  SetBrightness(param.brightness);
  wbGainR = param.wbRGain;
  wbGainB = param.wbBGain;
  wbGainR2 = param.wbYRGain;
  wbGainG2 = param.wbYGGain;
  wbGainB2 = param.wbYBGain;
  if (param.inputBlackLevel != -9999) SetBlackOffset(param.inputBlackLevel);
  int lut = -1;
  if (param.GetLutType(lut)) {
    SetLutSel(static_cast<int16_t>(lut));
    if (lut == 2) {
      if (param.customLutMin != 32767) SetCustomLutMin(param.customLutMin);
      if (param.customLutMax != -32768) SetCustomLutMax(param.customLutMax);
      if (param.customLutGamma != -32768) SetCustomLutGamma(param.customLutGamma);
    }
  }
  bitsPerChannel = param.bpc;
  channelCount = param.chCount;
  imageType = param.imageType;
  if (whiteBalance == 0) SetWBGains(wbGainR2, wbGainG2, wbGainB2, wbGainR, wbGainB);
  if (param.rgbMatrix != -1) SetRGBMatrix(param.rgbMatrix != 0 ? 1 : 0);
  return true;
}

// ---- recording properties ----

int32_t ConverterFromPkvd::GetWidth() { return static_cast<int32_t>(static_cast<uint32_t>(server_->DispPixcels()) >> 16); }
int32_t ConverterFromPkvd::GetHeight() { return server_->DispPixcels() & 0xFFFF; }
std::string ConverterFromPkvd::GetDrpType() { return server_->DrpType(); }

// ---- settings ----

void ConverterFromPkvd::SetConversionClass(int32_t v) {
  conversionClass = v;
  if (v != -1) Send([&](CJdPkvdFcDriver& fc) { fc.SetConversionClass(static_cast<int16_t>(v)); });
}

void ConverterFromPkvd::SetFrameTime(int32_t v) {
  ulvo::DebugOutput("ConverterFromPkvd::SetFrameTime( %d )\n", v);
  frameTime = v;
  if (v == -1) return;
  Send([&](CJdPkvdFcDriver& fc) {
    ulvo::DebugOutput("ConverterFromPkvd::SetFrameTime( %d ) : m_pJdFc->SetFrameTime( %d )\n", v, v);
    fc.SetFrameTime(static_cast<int16_t>(v));
  });
}

void ConverterFromPkvd::SetSegment(int32_t v) {
  if (v < 0) return;
  if (server_ && server_->IsAttached()) {
    int32_t segments = 0;
    try {
      segments = server_->NumSegments();
    } catch (const ulvo::ulvoException&) {
      segment = v;  // no file open yet: sent when it opens
      return;
    }
    if (v >= segments) return;
    segment = v;
    server_->SetCurrentSegment(v);
    return;
  }
  segment = v;
}

#define STORE_AND_SEND(Name, field, member, unset)                                 \
  void ConverterFromPkvd::Name(int16_t v) {                                         \
    field = v;                                                                      \
    if (v != (unset)) Send([&](CJdPkvdFcDriver& fc) { fc.member(v); });            \
  }

void ConverterFromPkvd::SetGain(int16_t v) {
  gain = v;
  Send([&](CJdPkvdFcDriver& fc) { fc.SetGain(v); });
}
STORE_AND_SEND(SetEnhance, enhance, SetEnhance, -1)
STORE_AND_SEND(SetGamma, gamma, SetGamma, -1)
STORE_AND_SEND(SetKnee, knee, SetKnee, -1)
STORE_AND_SEND(SetWhiteBalance, whiteBalance, SetWhiteBalance, -1)
STORE_AND_SEND(SetChroma, chroma, SetChroma, -1)
STORE_AND_SEND(SetHue, hue, SetHue, -9999)
STORE_AND_SEND(SetContrast, contrast, SetContrast, -1)
STORE_AND_SEND(SetBlackOffset, blackOffset, SetFPNBlackOffset, -9999)

void ConverterFromPkvd::SetChromaGainNum(int32_t v) {
  chromaGainNum = v;
  if (v != -1) Send([&](CJdPkvdFcDriver& fc) { fc.SetChromaGainNum(static_cast<int16_t>(v)); });
}

void ConverterFromPkvd::SetChromaGainDenom(int32_t v) {
  chromaGainDenom = v;
  if (v != -1) Send([&](CJdPkvdFcDriver& fc) { fc.SetChromaGainDenom(static_cast<int16_t>(v)); });
}

void ConverterFromPkvd::SetBrightness(int16_t v) {
  brightness = v;
  if (v == -9999) return;
  const int16_t scaled = static_cast<int16_t>(int32_t{v} * 1024 / 100);
  Send([&](CJdPkvdFcDriver& fc) { fc.SetBrightness(scaled); });
}

void ConverterFromPkvd::SetEnableLPF(int32_t v) {
  enableLpf = v;
  if (v != -1) Send([&](CJdPkvdFcDriver& fc) { fc.SetEnableLPF(v); });
}

void ConverterFromPkvd::SetRGBMatrix(int32_t v) {
  rgbMatrix = v;
  Send([&](CJdPkvdFcDriver& fc) { fc.SetRGBMatrixCorrect(v); });
}

void ConverterFromPkvd::SetWBGains(double r2, double g2, double b2, double r, double b) {
  wbGainR2 = r2;
  wbGainG2 = g2;
  wbGainB2 = b2;
  wbGainR = r;
  wbGainB = b;
  const bool pair = r != -1.0 && b != -1.0;
  const bool triple = r2 != -1.0 && g2 != -1.0 && b2 != -1.0;
  Send([&](CJdPkvdFcDriver& fc) {
    if (conversionClass == 1 && pair) {
      fc.SetWBGainR(r);
      fc.SetWBGainB(b);
    } else if (conversionClass != 1 && triple) {
      fc.SetWBGainR2(r2);
      fc.SetWBGainG2(g2);
      fc.SetWBGainB2(b2);
    } else if (pair) {
      fc.SetWBGainR(r);
      fc.SetWBGainB(b);
    } else if (triple) {
      fc.SetWBGainR2(r2);
      fc.SetWBGainG2(g2);
      fc.SetWBGainB2(b2);
    }
  });
}

int ConverterFromPkvd::SetLutSel(int16_t v) {
  lutSel = v;
  try {
    if (v != -1) Send([&](CJdPkvdFcDriver& fc) { fc.SetLutSel(v); });
  } catch (...) {
  }
  return 0;
}

int ConverterFromPkvd::SetCustomLutMin(int16_t v) {
  customLutMin = v;
  try {
    if (v != 32767) Send([&](CJdPkvdFcDriver& fc) { fc.SetCustomLutMin(v); });
  } catch (...) {
  }
  return 0;
}

int ConverterFromPkvd::SetCustomLutMax(int16_t v) {
  customLutMax = v;
  try {
    if (v != -32768) Send([&](CJdPkvdFcDriver& fc) { fc.SetCustomLutMax(v); });
  } catch (...) {
  }
  return 0;
}

int ConverterFromPkvd::SetCustomLutGamma(int16_t v) {
  customLutGamma = v;
  try {
    if (v != -32768) Send([&](CJdPkvdFcDriver& fc) { fc.SetCustomLutGamma(v); });
  } catch (...) {
  }
  return 0;
}

ConverterFromPkvd::Rect ConverterFromPkvd::RotateRect(int angle, Rect r, int32_t w, int32_t h) {
  switch (angle) {
    case 90: return {r.top, h - r.right - 1, r.bottom, h - r.left - 1};
    case 180: {
      int32_t top = h - r.bottom - 1, bottom = h - r.top - 1;
      if (top < 0) top = 0;
      if (bottom > h) bottom = h;
      return {w - r.right - 1, top, w - r.left - 1, bottom};
    }
    case 270: return {w - r.bottom - 1, r.left, w - r.top - 1, r.right};
    default: return r;
  }
}

}  // namespace pkvdconv
