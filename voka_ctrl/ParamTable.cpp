#include "voka_ctrl/ParamTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "voka_ctrl/TextUtil.h"
#include "voka_ctrl/VokaErrors.h"

namespace voka_ctrl {

namespace {

// Camera command ids the applies write.
namespace Cmd {
constexpr int kLightMode = 4, kFrameRate = 5, kGainSelect = 7, kTriggerPolarity = 9, kTriggerDelay = 10;
constexpr int kExposureMode = 14, kExposureMs = 15, kExposureUs = 16, kExposure100Ns = 17;
constexpr int kPlaySpeed = 22, kRedGain = 28, kGreenGain = 29, kBlueGain = 30, kGamma = 31;
constexpr int kHGain = 33, kVGain = 34;
}  // namespace Cmd

constexpr char kMemoryBytes[] = "22248000";
constexpr char kFrameSize[] = "360x412";
constexpr char kFrameBytes[] = "298080";
constexpr char kMemoryFramesText[] = "120";
constexpr int kRecordingsInMemory = 1;  // the leading number of id 1559

using WriteFn = void (*)(CVokaParamHost&, const std::string&, int mode);
using ReadFn = std::string (*)(CVokaParamHost&);
using ApplyFn = int (*)(CV4ParamData&, CCameraWriter&);

struct Row {
  int id;
  WriteFn write;
  ReadFn read;
  ApplyFn apply;
  uint32_t applyModes;  // bit n: mode n
};

constexpr uint32_t kReady = 1u << CVokaParamTable::kModeReady, kView = 1u << CVokaParamTable::kModeView,
                   kLoop = 1u << CVokaParamTable::kModeLoop;

// ---- failures ----

[[noreturn]] void Illegal(const char* name, const std::string& text) {
  throw VokaIllegalParam(CVokaParamTable::kSourceUnit, __LINE__, 0, errno,
                         std::string("Vokaif illegal param ") + name + text);
}

[[noreturn]] void ModeError(CVokaParamHost& host, int id) {
  char tail[32];
  std::snprintf(tail, sizeof tail, " cmd Id[%d]", id);
  throw VokaModeError(CVokaParamTable::kSourceUnit, __LINE__, id, errno,
                      "VokaIF mode error. state =" + host.StateName() + tail);
}

[[noreturn]] void RemoteError(int id, int result) {
  throw VokaRemoteError(CVokaParamTable::kSourceUnit, __LINE__, id, result, kRemoteErrorText);
}

// ---- texts ----

template <typename... Args>
std::string Fmt(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  SplitText(text, ' ', words, false);
  return words;
}

int32_t WordNumber(const std::vector<std::string>& words, size_t i) {
  return i < words.size() ? LeadingNumber(words[i]) : 0;
}

// The trigger date and time of a set's frame image: year, month, day, hour, minute, second.
std::array<int, 6> TriggerTime(const CV4& set) {
  const uint8_t* b = set.image.data();
  return {b[FrameHead::kTriggerDate] << 8 | b[FrameHead::kTriggerDate + 1], b[FrameHead::kTriggerDate + 2],
          b[FrameHead::kTriggerDate + 3],                                  b[FrameHead::kTriggerTime],
          b[FrameHead::kTriggerTime + 1],                                  b[FrameHead::kTriggerTime + 2]};
}

// The last two digits of "%04d" of the year.
std::string TwoDigitYear(int year) {
  const std::string text = Fmt("%04d", year);
  return text.substr(text.size() - 2);
}

std::string RotationText(uint8_t rotation) {
  const char* angle = "0 ";
  switch (rotation & 0x0F) {
    case 1: angle = "90 "; break;
    case 2: angle = "180 "; break;
    case 4: angle = "270 "; break;
    default: break;
  }
  const char* mirror = "N";
  switch (rotation >> 4) {
    case 1: mirror = "V"; break;
    case 2: mirror = "H"; break;
    case 3: mirror = "B"; break;
    default: break;
  }
  return std::string(angle) + mirror;
}

// Angle and mirroring from a text such as "90 V"; false when the text is not acceptable. An
// unknown angle leaves 0, an unknown letter the angle alone; fewer than two words change
// nothing.
bool ParseRotation(const std::string& text, uint8_t& rotation) {
  const auto words = Words(text);
  if (words.size() < 2) return false;
  uint8_t angle;
  switch (LeadingNumber(words[0])) {
    case 0: angle = 0; break;
    case 90: angle = 1; break;
    case 180: angle = 2; break;
    case 270: angle = 4; break;
    default: rotation = 0; return false;
  }
  uint8_t mirror;
  switch (std::toupper(static_cast<unsigned char>(words[1][0]))) {
    case 'B': mirror = 0x30; break;
    case 'H': mirror = 0x20; break;
    case 'N': mirror = 0x00; break;
    case 'V': mirror = 0x10; break;
    default: rotation = angle; return false;
  }
  rotation = static_cast<uint8_t>(angle + mirror);
  return true;
}

// The relative range of words 1 and 2 as absolute frames 0 <= first <= last <= 119.
void ParseRange(const std::string& text, int t, const char* name, uint16_t& first, uint16_t& last) {
  const auto words = Words(text);
  if (words.size() < 3) Illegal(name, text);
  const int64_t f = int64_t{WordNumber(words, 1)} + t, l = int64_t{WordNumber(words, 2)} + t;
  if (f < 0 || f > l || l > kLastMemoryFrame) Illegal(name, text);
  first = static_cast<uint16_t>(f);
  last = static_cast<uint16_t>(l);
}

// Trigger delay in microseconds, to the nearest nanosecond, into its four camera fields.
void SetTriggerDelayMicroseconds(CV4& set, const std::string& text) {
  const double us = std::strtod(text.c_str(), nullptr);
  double ns = std::isnan(us) ? 0 : std::round(us * 1000);
  constexpr double kLimit = 1e18;  // far beyond what 16-bit fields hold, inside int64
  ns = std::clamp(ns, -kLimit, kLimit);
  int64_t n = static_cast<int64_t>(ns);
  const int64_t seconds = n / 1000000000;
  n -= seconds * 1000000000;
  const int64_t ms = n / 1000000;
  n -= ms * 1000000;
  const int64_t micro = n / 1000;
  n -= micro * 1000;
  set.SetTriggerDelay(0, static_cast<uint16_t>(seconds));
  set.SetTriggerDelay(1, static_cast<uint16_t>(ms));
  set.SetTriggerDelay(2, static_cast<uint16_t>(micro));
  set.SetTriggerDelay(3, static_cast<uint16_t>(n / 100));
}

std::string TriggerDelayText(const CV4& set) {
  const double tenths = set.TriggerDelay(0) * 10000000.0 + set.TriggerDelay(1) * 10000.0 +
                        set.TriggerDelay(2) * 10.0 + set.TriggerDelay(3);
  return Fmt("%.1f", tenths / 10);
}

std::string GainSelectText(const CV4& set) {
  const uint32_t g = set.GainSelect();
  return g <= 2 ? std::to_string(g) : "0";
}

std::string ColourFilterText(const CV4ParamData& d) {
  switch (Le16(d.cinfo.data(), Cinfo::kColourFilter)) {
    case 0: return "RGB2";
    case 1: return "RGB3";
    default: return "";
  }
}

std::string CustomExposureText(const CV4& set) {
  return Fmt("%lu 1000000000 %lu", static_cast<unsigned long>(set.CustomExposure()),
             static_cast<unsigned long>(set.CurrentMaxExposure()));
}

// ---- shared writes and applies ----

void SelectGainOf(CV4& set, const char* name, const std::string& text) {
  if (set.FindGain(text) < 0) Illegal(name, text);
  set.SelectGain(text);
}

void SelectEnhancementOf(CV4& set, const char* name, const std::string& text) {
  if (set.FindEnhancement(text) < 0) Illegal(name, text);
  set.SelectEnhancement(text);
}

// "SET" starts the white balance in `allowed` mode; another text selects a row.
void WhiteBalanceWrite(CVokaParamHost& host, CV4& set, int id, int mode, int allowed, const char* name,
                       const std::string& text) {
  if (text == "SET") {
    if (mode != allowed) ModeError(host, id);
    host.PostMessage(CVokaParamTable::kMsgWhiteBalance);
    return;
  }
  if (set.FindWhiteBalance(text) < 0) Illegal(name, text);
  set.SelectWhiteBalance(text);
}

void BlackBalanceWrite(CVokaParamHost& host, int mode, const std::string& text) {
  if (text != "ON") return;
  if (mode != CVokaParamTable::kModeReady && mode != CVokaParamTable::kModeView) ModeError(host, 2057);
  host.PostMessage(CVokaParamTable::kMsgBlackBalance);
}

int Sequence(CCameraWriter& camera, std::initializer_list<std::pair<int, uint32_t>> writes) {
  for (const auto& [id, value] : writes)
    if (const int r = camera.Write(id, value); r != 0) return r;
  return 0;
}

int ApplyGains(const CV4& set, CCameraWriter& camera) {
  return Sequence(camera, {{Cmd::kRedGain, set.CameraRedGain()},
                           {Cmd::kGreenGain, set.CameraGreenGain()},
                           {Cmd::kBlueGain, set.CameraBlueGain()}});
}

int ApplyEnhancement(const CV4& set, CCameraWriter& camera) {
  return Sequence(camera, {{Cmd::kHGain, set.EnhancementHGain()}, {Cmd::kVGain, set.EnhancementVGain()}});
}

int ApplyGamma(const CV4& set, CCameraWriter& camera) {
  return camera.Write(Cmd::kGamma, set.SetdWord(Setd::kGammaMode) == 1 ? 1 : 0);
}

int ApplyExposure(const CV4& set, CCameraWriter& camera) {
  const auto parts = set.EffectiveExposureParts();
  return Sequence(camera, {{Cmd::kExposureMode, 1},
                           {Cmd::kExposureMs, parts[0]},
                           {Cmd::kExposureUs, parts[1]},
                           {Cmd::kExposure100Ns, parts[2]}});
}

std::string Read3047(CVokaParamHost& h);
std::string Read3012(CVokaParamHost& h);

// ---- the rows ----

#define HOST CVokaParamHost& h
#define WRITE [](HOST, [[maybe_unused]] const std::string& text, [[maybe_unused]] int mode)
#define READ [](HOST) -> std::string
#define APPLY [](CV4ParamData & d, CCameraWriter & camera) -> int
#define CONST(text) [](CVokaParamHost&) -> std::string { return text; }

const Row kRows[] = {
    // General, mode and live.
    {1016,
     WRITE {
       const int32_t n = LeadingNumber(text);
       if (static_cast<uint32_t>(n) > 127) Illegal("G_DEVID", text);
       h.ParamData().drpId = static_cast<uint8_t>(n);
     },
     READ { return std::to_string(h.ParamData().drpId); }, nullptr, 0},
    {1017, nullptr, CONST("voka"), nullptr, 0},
    {1018, nullptr, READ { return h.ParamData().MacText(); }, nullptr, 0},
    {1021, nullptr, CONST(kMemoryBytes), nullptr, 0},
    {1025, WRITE { h.ParamData().plyRate = LeadingNumber(text); },
     READ { return std::to_string(h.ParamData().plyRate); },
     APPLY { return camera.Write(Cmd::kPlaySpeed, static_cast<uint32_t>(d.plyRate)); }, kLoop | kReady},
    {1027, nullptr, READ { return h.ParamData().rec.ShutterChoiceList(false); }, nullptr, 0},
    {1032, nullptr,
     READ {
       const uint8_t* c = h.ParamData().cinfo.data();
       return Fmt("%lu.%lu", static_cast<unsigned long>(Le16(c, Cinfo::kFirmware1)),
                  static_cast<unsigned long>(Le16(c, Cinfo::kFirmware2)));
     },
     nullptr, 0},
    {1033, nullptr, CONST(kMemoryBytes), nullptr, 0},
    {1048, nullptr,
     READ {
       const uint8_t* c = h.ParamData().cinfo.data();
       const uint8_t* ip = c + Cinfo::kIpAddress;
       const uint8_t* mask = c + Cinfo::kNetMask;
       return h.ParamData().MacText() +
              Fmt(" %ld.%ld.%ld.%ld/%ld.%ld.%ld.%ld", long{ip[0]}, long{ip[1]}, long{ip[2]}, long{ip[3]},
                  long{mask[0]}, long{mask[1]}, long{mask[2]}, long{mask[3]}) +
              " --.--.--.--";
     },
     nullptr, 0},
    {1058, nullptr,
     READ { return Le16(h.ParamData().cinfo.data(), Cinfo::kVideoOut) != 0 ? "NTSC" : "HD-SDI"; }, nullptr, 0},
    {1064, nullptr, READ { return "1000000000 " + h.ParamData().rec.MaxExposureList(); }, nullptr, 0},
    {1066,
     WRITE {
       // Fewer than two words name no polarity: refused, nothing changes.
       const auto words = Words(text);
       if (words.size() < 2) Illegal("G_TRIGIF", text);
       CV4ParamData& d = h.ParamData();
       d.rec.trgNega = words[1] == "NEGA";
       if (const int r = h.Camera().Write(Cmd::kTriggerPolarity, d.rec.trgNega ? 1 : 0); r != 0) RemoteError(1066, r);
     },
     READ { return std::string("TRIG1 ") + (h.ParamData().rec.trgNega ? "NEGA NEGA" : "POSI POSI"); },
     APPLY { return camera.Write(Cmd::kTriggerPolarity, d.rec.trgNega ? 1 : 0); }, kView},
    {1069, nullptr, CONST("1"), nullptr, 0},
    {1071, nullptr, CONST("EXPOSURE"), nullptr, 0},
    {1080, nullptr, CONST("ETHERNET"), nullptr, 0},
    {1081, nullptr, CONST("OFF"), nullptr, 0},
    {1090, nullptr, CONST("VALID"), nullptr, 0},
    {1097, WRITE { h.ParamData().lgtMode = text == "ON"; },
     READ { return h.ParamData().lgtMode ? "ON" : "OFF"; }, &CVokaParamTable::ApplyLightMode, kView | kReady},
    {1502,
     WRITE {
       if (text == "READY") h.PostMessage(CVokaParamTable::kMsgReady);
       else if (text == "VIEW") h.PostMessage(CVokaParamTable::kMsgView);
       else if (text == "ARM") h.PostMessage(CVokaParamTable::kMsgArm);
       else if (text == "REC") h.PostMessage(CVokaParamTable::kMsgRec);
       else if (text == "PLAY" || text == "LOOP") h.PostMessage(CVokaParamTable::kMsgPlay);
     },
     READ { return h.StateName(); }, nullptr, 0},
    {1553,
     WRITE {
       CV4ParamData& d = h.ParamData();
       if (text == "PLAY") {
         d.svrMode = 0;
         d.saveBeg = d.plyBeg;
         d.saveEnd = d.plyEnd;
         h.ParameterChanged(3047, Read3047(h));
       } else {
         d.svrMode = 1;
       }
     },
     READ { return h.ParamData().svrMode == 0 ? "PLAY" : "SETTING"; }, nullptr, 0},
    {1557, WRITE { h.PostMessage(CVokaParamTable::kMsgReady); }, nullptr, nullptr, 0},
    {1558, nullptr, CONST("RANGE"), nullptr, 0},
    {1559, nullptr,
     READ {
       const auto t = TriggerTime(h.ParamData().play);
       return Fmt("%d %s/%02d/%02d/ %02d:%02d:%02d.000", kRecordingsInMemory, TwoDigitYear(t[0]).c_str(), t[1],
                  t[2], t[3], t[4], t[5]);
     },
     nullptr, 0},
    {1801,
     WRITE {
       const int32_t n = LeadingNumber(text);
       if (n < 0) h.ParamData().live = false;
       else h.ParamData().value1801 = n;
     },
     READ { return std::to_string(h.ParamData().value1801); }, nullptr, 0},
    {1802, WRITE { h.ParamData().value1802 = LeadingNumber(text); },
     READ { return std::to_string(h.ParamData().value1802); }, nullptr, 0},

    // The recording set.
    {2004,
     WRITE {
       const int32_t n = LeadingNumber(text);
       if (n > 65535) Illegal("R_SCENE", text);
       h.ParamData().rec.nscene = static_cast<uint16_t>(n);
     },
     READ { return std::to_string(h.ParamData().rec.nscene); }, nullptr, 0},
    {2005, WRITE { h.ParamData().rec.SetTriggerSelection(text); },
     READ { return h.ParamData().rec.TriggerSelectionName(); }, &CVokaParamTable::ApplyTriggerPosition, kView},
    {2006, WRITE { h.ParamData().rec.trgFrames[CV4::kCustom] = static_cast<uint16_t>(LeadingNumber(text)); },
     READ { return std::to_string(h.ParamData().rec.trgFrames[CV4::kCustom]); },
     APPLY { return d.rec.trgSel == CV4::kCustom ? camera.SetTriggerPosition(d.rec.trgFrames[CV4::kCustom]) : 0; },
     kView},
    {2014, WRITE { h.ParamData().rec.comment = text; }, READ { return h.ParamData().rec.comment; }, nullptr, 0},
    {2020, WRITE { SelectGainOf(h.ParamData().rec, "R_GAIN", text); },
     READ { return h.ParamData().rec.Gain().name; }, APPLY { return ApplyGains(d.rec, camera); }, kView},
    {2021,
     WRITE { WhiteBalanceWrite(h, h.ParamData().rec, 2021, mode, CVokaParamTable::kModeView, "R_WB", text); },
     READ { return h.ParamData().rec.WhiteBalance().name; }, APPLY { return ApplyGains(d.rec, camera); }, kView},
    {2022, WRITE { SelectEnhancementOf(h.ParamData().rec, "R_ENH", text); },
     READ { return h.ParamData().rec.Enhancement().name; }, APPLY { return ApplyEnhancement(d.rec, camera); },
     kView},
    {2023, WRITE { h.ParamData().rec.PutSetdWord(Setd::kGammaMode, text == "ON" ? 1 : 0); },
     READ { return h.ParamData().rec.SetdWord(Setd::kGammaMode) == 1 ? "LOW" : "OFF"; },
     APPLY { return ApplyGamma(d.rec, camera); }, kView},
    {2025, nullptr, CONST("ON"), nullptr, 0},
    {2026,
     WRITE {
       if (!h.ParamData().rec.SelectShutter(text)) Illegal("R_SHUTTER", text);
     },
     READ { return h.ParamData().rec.Shutter().name; }, &CVokaParamTable::ApplyShutter, kView},
    {2033,
     WRITE {
       // No number at all is refused and changes nothing.
       const auto words = Words(text);
       if (words.empty()) Illegal("R_SH_CUSTOM", text);
       CV4Rec& rec = h.ParamData().rec;
       const uint32_t ns = static_cast<uint32_t>(LeadingNumber(words[0]));
       if (rec.SetCustomExposure(ns) != ns) h.ParameterChanged(2033, CustomExposureText(rec));
     },
     READ { return CustomExposureText(h.ParamData().rec); }, nullptr, 0},
    {2034, nullptr, CONST("1"), nullptr, 0},
    {2037, nullptr, READ { return ColourFilterText(h.ParamData()); }, nullptr, 0},
    {2057, WRITE { BlackBalanceWrite(h, mode, text); }, CONST("ON"), nullptr, 0},
    {2072,
     WRITE {
       if (!ParseRotation(text, h.ParamData().rec.rotation)) Illegal("R_ROTATION", text);
     },
     READ { return RotationText(h.ParamData().rec.rotation); }, nullptr, 0},
    {2500, nullptr, CONST("1"), nullptr, 0},
    {2502,
     WRITE {
       CV4Rec& rec = h.ParamData().rec;
       const int rate = rec.FrameRateIndex(), shutter = rec.ShutterIndex();
       const uint32_t custom = rec.CustomExposure();
       if (!rec.SelectFrameRate(text)) Illegal("R_FRATE", text);
       if (rec.FrameRateIndex() != rate || rec.CustomExposure() != custom)
         h.ParameterChanged(2033, CustomExposureText(rec));
       if (rec.ShutterIndex() != shutter) h.ParameterChanged(2026, rec.Shutter().name);
     },
     READ { return h.ParamData().rec.FrameRate().name; }, &CVokaParamTable::ApplyFrameRate, kView},
    {2503, nullptr, CONST(kFrameSize), nullptr, 0},
    {2504, nullptr, CONST(kFrameSize), nullptr, 0},
    {2506, nullptr, CONST(kFrameSize), nullptr, 0},
    {2508, nullptr, CONST(kFrameBytes), nullptr, 0},
    {2509, nullptr, READ { return std::to_string(h.ParamData().rec.FirstShorterShutter()); }, nullptr, 0},
    {2510, nullptr, CONST("1"), nullptr, 0},
    {2512, nullptr, CONST(kMemoryFramesText), nullptr, 0},
    {2998, nullptr, READ { return h.ParamData().rec.FrameRateNames(); }, nullptr, 0},

    // The play set and the ranges.
    {3001,
     WRITE {
       CV4ParamData& d = h.ParamData();
       const int t = d.ZeroFrame();
       const int64_t r = WordNumber(Words(text), 0);
       if (r < -t || r > kLastMemoryFrame - t) Illegal("P_CURFN", text);
       d.playPosition = static_cast<uint16_t>(r + t);
     },
     READ { return Fmt("0 %d", h.ParamData().playPosition - h.ParamData().ZeroFrame()); },
     APPLY { return camera.SetPlayPosition(d.playPosition); }, kReady},
    {3004, WRITE { h.ParamData().play.nscene = static_cast<uint16_t>(LeadingNumber(text)); },
     READ { return std::to_string(h.ParamData().play.nscene); }, nullptr, 0},
    {3005, nullptr, READ { return h.ParamData().play.TriggerSelectionName(); }, nullptr, 0},
    {3006, nullptr, READ { return std::to_string(h.ParamData().play.trgFrames[CV4::kCustom]); }, nullptr, 0},
    {3012,
     WRITE {
       CV4ParamData& d = h.ParamData();
       uint16_t first, last;
       ParseRange(text, d.ZeroFrame(), "P_PLAYFRAMRANGE", first, last);
       d.plyBeg = first;
       d.plyEnd = last;
       if (d.svrMode == 0) {
         d.saveBeg = first;
         d.saveEnd = last;
         h.ParameterChanged(3047, Read3047(h));
       }
     },
     &Read3012, nullptr, 0},
    {3014, WRITE { h.ParamData().play.comment = text; }, READ { return h.ParamData().play.comment; }, nullptr, 0},
    {3015, nullptr,
     READ {
       const CV4ParamData& d = h.ParamData();
       const auto t = TriggerTime(d.play);
       const long z = d.ZeroFrame();
       return Fmt("1/0 %s%02d%02d%02d%02d%02d 000 000 %ld...%ld", TwoDigitYear(t[0]).c_str(), t[1], t[2], t[3],
                  t[4], t[5], -z, kLastMemoryFrame - z);
     },
     nullptr, 0},
    {3020, WRITE { SelectGainOf(h.ParamData().play, "P_GAIN", text); },
     READ { return h.ParamData().play.Gain().name; }, APPLY { return ApplyGains(d.play, camera); }, kReady},
    {3021,
     WRITE { WhiteBalanceWrite(h, h.ParamData().play, 3021, mode, CVokaParamTable::kModeReady, "P_WB", text); },
     READ { return h.ParamData().play.WhiteBalance().name; }, APPLY { return ApplyGains(d.play, camera); }, kReady},
    {3022, WRITE { SelectEnhancementOf(h.ParamData().play, "P_ENH", text); },
     READ { return h.ParamData().play.Enhancement().name; }, APPLY { return ApplyEnhancement(d.play, camera); },
     kReady},
    {3023, WRITE { h.ParamData().play.PutSetdWord(Setd::kGammaMode, text == "ON" ? 1 : 0); },
     READ { return h.ParamData().play.SetdWord(Setd::kGammaMode) == 1 ? "LOW" : "OFF"; },
     APPLY { return ApplyGamma(d.play, camera); }, kReady},
    {3025, nullptr, CONST("ON"), nullptr, 0},
    {3026, nullptr, READ { return h.ParamData().play.Shutter().name; }, nullptr, 0},
    {3033, nullptr, READ { return CustomExposureText(h.ParamData().play); }, nullptr, 0},
    {3034, nullptr, CONST("1"), nullptr, 0},
    {3035, nullptr, CONST("1"), nullptr, 0},
    {3037, nullptr, READ { return ColourFilterText(h.ParamData()); }, nullptr, 0},
    {3038, nullptr, CONST("NORMAL"), nullptr, 0},
    {3046, nullptr,
     READ {
       const CV4ParamData& d = h.ParamData();
       if (!(d.status & Status::kMemory)) return "0";
       const auto t = TriggerTime(d.play);
       const std::string yy = TwoDigitYear(t[0]);
       return Fmt("1/0 %c%c%02d%02d%02d%02d%02d 0 0", yy[0], yy[1], t[1], t[2], t[3], t[4], t[5]);
     },
     nullptr, 0},
    {3047,
     WRITE {
       CV4ParamData& d = h.ParamData();
       uint16_t first, last;
       ParseRange(text, d.ZeroFrame(), "P_SAVEFRMRANGE", first, last);
       d.saveBeg = first;
       d.saveEnd = last;
       if (d.svrMode == 0) {
         d.plyBeg = first;
         d.plyEnd = last;
         h.ParameterChanged(3012, Read3012(h));
       }
     },
     &Read3047, nullptr, 0},
    {3055, nullptr, CONST("10"), nullptr, 0},
    {3057, WRITE { BlackBalanceWrite(h, mode, text); }, CONST("ON"), nullptr, 0},
    {3072,
     WRITE {
       if (!ParseRotation(text, h.ParamData().play.rotation)) Illegal("P_ROTATION", text);
     },
     READ { return RotationText(h.ParamData().play.rotation); }, nullptr, 0},
    {3500, nullptr, CONST("1"), nullptr, 0},
    {3501, nullptr, READ { return (h.ParamData().status & Status::kMemory) ? "0" : "1"; }, nullptr, 0},
    {3502, nullptr, READ { return h.ParamData().play.FrameRate().name; }, nullptr, 0},
    {3503, nullptr, CONST(kFrameSize), nullptr, 0},
    {3504, nullptr, CONST(kFrameSize), nullptr, 0},
    {3506, nullptr, CONST(kFrameSize), nullptr, 0},
    {3508, nullptr, CONST(kFrameBytes), nullptr, 0},
    {3512, nullptr, CONST(kMemoryFramesText), nullptr, 0},
    {3998, nullptr,
     READ {
       const long z = h.ParamData().ZeroFrame();
       return Fmt("%ld %ld", -z, kLastMemoryFrame - z);
     },
     nullptr, 0},

    // Extras.
    {6201,
     WRITE {
       const int32_t n = LeadingNumber(text);
       if (static_cast<uint32_t>(n) > 2) Illegal("RecSencorGain", text);
       h.ParamData().rec.SetGainSelect(static_cast<uint32_t>(n));
     },
     READ { return GainSelectText(h.ParamData().rec); }, &CVokaParamTable::ApplyGainSelect, kView | kReady},
    {6202, WRITE { SetTriggerDelayMicroseconds(h.ParamData().rec, text); },
     READ { return TriggerDelayText(h.ParamData().rec); },
     APPLY {
       return Sequence(camera, {{Cmd::kTriggerDelay, d.rec.TriggerDelay(0)},
                                {Cmd::kTriggerDelay + 1, d.rec.TriggerDelay(1)},
                                {Cmd::kTriggerDelay + 2, d.rec.TriggerDelay(2)},
                                {Cmd::kTriggerDelay + 3, d.rec.TriggerDelay(3)}});
     },
     kReady | kView},
    {6401, nullptr, READ { return GainSelectText(h.ParamData().play); }, nullptr, 0},
};

#undef HOST
#undef WRITE
#undef READ
#undef APPLY
#undef CONST

constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];
static_assert(kRowCount == 85, "the controller answers 85 parameter ids");

std::string Read3047(CVokaParamHost& h) {
  const CV4ParamData& d = h.ParamData();
  const int t = d.ZeroFrame();
  return Fmt("0 %d %d", d.saveBeg - t, d.saveEnd - t);
}

std::string Read3012(CVokaParamHost& h) {
  const CV4ParamData& d = h.ParamData();
  const int t = d.ZeroFrame();
  return Fmt("0 %d %d", d.plyBeg - t, d.plyEnd - t);
}

// The host a write to be sent to the camera works on: a copy of the parameters the rows write,
// and the changes it reports held back, both handed over by Commit once the camera took the
// value. Messages go out at once, as the rows post them.
class StagedHost : public CVokaParamHost {
 public:
  explicit StagedHost(CVokaParamHost& host) : host_(host) {
    const CV4ParamData& d = host.ParamData();
    static_cast<CV4Settings&>(staged_) = d;
    staged_.playPosition = d.playPosition;
    staged_.status = d.status;
    staged_.live = d.live.load();
    staged_.value1801 = d.value1801;
    staged_.value1802 = d.value1802;
  }

  CV4ParamData& ParamData() override { return staged_; }
  CCameraWriter& Camera() override { return host_.Camera(); }
  std::string StateName() const override { return host_.StateName(); }
  void PostMessage(int messageId) override { host_.PostMessage(messageId); }
  void ParameterChanged(int id, const std::string& text) override { changes_.emplace_back(id, text); }

  // The written values become the camera data's; then the changes are told. The status word is
  // the worker's poll and the live flag also the client's: neither is a row's to hand over.
  void Commit() {
    CV4ParamData& d = host_.ParamData();
    static_cast<CV4Settings&>(d) = std::move(static_cast<CV4Settings&>(staged_));
    d.playPosition = staged_.playPosition;
    d.value1801 = staged_.value1801;
    d.value1802 = staged_.value1802;
    for (const auto& [id, text] : changes_) host_.ParameterChanged(id, text);
  }

 private:
  CVokaParamHost& host_;
  CV4ParamData staged_;
  std::vector<std::pair<int, std::string>> changes_;
};

const Row* Find(int id) {
  const Row* end = kRows + kRowCount;
  const Row* row = std::lower_bound(kRows, end, id, [](const Row& r, int key) { return r.id < key; });
  return row != end && row->id == id ? row : nullptr;
}

}  // namespace

int32_t LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min(value * 10 + (text[i] - '0'), kCap);
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool CVokaParamTable::Has(int id) { return Find(id) != nullptr; }
size_t CVokaParamTable::Rows() { return kRowCount; }

std::string CVokaParamTable::Read(int id, CVokaParamHost& host) {
  const Row* row = Find(id);
  if (!row || !row->read)
    throw VokaParamNotSupport(kSourceUnit, __LINE__, id, errno, "VokaIF Get not support.");
  return row->read(host);
}

int CVokaParamTable::Set(int id, CVokaParamHost& host, const std::string& text, int mode) {
  const Row* row = Find(id);
  if (!row || !row->write)
    throw VokaParamNotSupport(kSourceUnit, __LINE__, id, errno, "VokaIF Set not support.");
  if (!row->apply) {
    row->write(host, text, mode);
    return 0;
  }
  // A value the camera refuses is never seen, and one it takes only once it took it: the write
  // and the apply work on a copy while the camera data keeps what the camera has, so a read
  // while the worker waits for the camera's answer (the data's lock is let go then) answers the
  // value before, and the next settings sent to the camera (entering VIEW) do not carry a
  // refused value.
  StagedHost staged(host);
  row->write(staged, text, mode);
  if (mode >= 0 && mode < 32 && (row->applyModes & (1u << mode))) {
    if (const int r = row->apply(staged.ParamData(), host.Camera()); r != 0) RemoteError(id, r);
  }
  staged.Commit();
  return 0;
}

int CVokaParamTable::ApplyLightMode(CV4ParamData& d, CCameraWriter& camera) {
  return camera.Write(Cmd::kLightMode, d.lgtMode ? 1 : 0);
}

int CVokaParamTable::ApplyTriggerPosition(CV4ParamData& d, CCameraWriter& camera) {
  return camera.SetTriggerPosition(d.rec.TriggerFrame());
}

int CVokaParamTable::ApplyShutter(CV4ParamData& d, CCameraWriter& camera) { return ApplyExposure(d.rec, camera); }

int CVokaParamTable::ApplyFrameRate(CV4ParamData& d, CCameraWriter& camera) {
  if (const int r = camera.Write(Cmd::kFrameRate, static_cast<uint32_t>(d.rec.FrameRateIndex())); r != 0) return r;
  return ApplyExposure(d.rec, camera);
}

int CVokaParamTable::ApplyGainSelect(CV4ParamData& d, CCameraWriter& camera) {
  return camera.Write(Cmd::kGainSelect, d.rec.GainSelect());
}

}  // namespace voka_ctrl
