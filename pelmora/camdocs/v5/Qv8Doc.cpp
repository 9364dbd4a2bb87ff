#include "pelmora/camdocs/v5/Qv8Doc.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/SensorTiming.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"
#include "pelmora/devdoc/docparams/QV8ExParams.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

const std::vector<std::pair<std::string, int>>& Qv8WFrameSelCodes() {
  static const std::vector<std::pair<std::string, int>> codes{{"ANY", 0}, {"1st", 1}, {"2nd", 2}};
  return codes;
}
const std::vector<std::pair<std::string, int>>& Qv8WFrameTimeCodes() {
  static const std::vector<std::pair<std::string, int>> codes{
      {"NORMAL", 0}, {"200ns", 14}, {"500ns", 35}, {"1us", 70}};
  return codes;
}

std::string Qv8Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Qv8Fields(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string field;
  while (in >> field) out.push_back(field);
  return out;
}

int Qv8Number(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

// ---- shapes of the DA-8's own settings ----

std::string CQV8Doc::Qv8Text(int id) {
  if (!IsCameraConnected()) return "---";
  return Qv8Trimmed(GetParamText(id));
}

int CQV8Doc::Qv8Set(int id, const std::string& text, const std::vector<std::string>& allowed) {
  if (!IsCameraConnected()) return 0;
  const std::string value = Qv8Trimmed(text);
  bool known = allowed.empty() ? !value.empty() : false;
  for (const std::string& a : allowed) known = known || a == value;
  if (!known) return 0;
  if (Qv8Trimmed(GetParamText(id)) == value) return 1;
  return SetParamText(id, value);
}

int CQV8Doc::Qv8SetCoded(int id, const std::string& text,
                         const std::vector<std::pair<std::string, int>>& codes) {
  if (!IsCameraConnected()) return 0;
  const std::string value = Qv8Trimmed(text);
  for (const auto& [name, code] : codes) {
    if (name != value) continue;
    const std::string current = Qv8Trimmed(GetParamText(id));
    if (!current.empty() && Qv8Number(current) == code) return 1;
    char number[16];
    std::snprintf(number, sizeof number, "%d", code);
    return SetParamText(id, number);
  }
  return 0;
}

std::string CQV8Doc::Qv8CodedText(int id, const std::vector<std::pair<std::string, int>>& codes) {
  if (!IsCameraConnected()) return "---";
  const std::string current = Qv8Trimmed(GetParamText(id));
  if (current.empty()) return "---";
  const int code = Qv8Number(current);
  for (const auto& [name, value] : codes)
    if (value == code) return name;
  return "---";
}

std::string CQV8Doc::GetPropertyText() {
  CCamPropetyQv8 property(this);
  property.Update();
  return property.FormatText();
}

// ---- W-frame ----

std::string CQV8Doc::GetWFrameText() { return Qv8Text(kWFrame); }
std::string CQV8Doc::GetPlayWFrameText() { return Qv8Text(kPlayWFrame); }
int CQV8Doc::SetWFrame(const std::string& text) { return Qv8Set(kWFrame, text, {"ON", "OFF"}); }
int CQV8Doc::GetWFrameChoices(std::vector<std::string>& list) {
  const std::string current = GetWFrameText();
  if (!IsCameraConnected() || current.empty()) return 0;
  list.insert(list.end(), {"ON", "OFF"});
  return 1;
}

std::string CQV8Doc::GetWFrameSelText() { return Qv8CodedText(kWFrameSel, Qv8WFrameSelCodes()); }
std::string CQV8Doc::GetPlayWFrameSelText() { return Qv8CodedText(kPlayWFrameSel, Qv8WFrameSelCodes()); }
int CQV8Doc::SetWFrameSel(const std::string& text) { return Qv8SetCoded(kWFrameSel, text, Qv8WFrameSelCodes()); }
int CQV8Doc::SetPlayWFrameSel(const std::string& text) {
  return Qv8SetCoded(kPlayWFrameSel, text, Qv8WFrameSelCodes());
}
int CQV8Doc::GetWFrameSelChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetWFrameSelText().empty()) return 0;
  list.insert(list.end(), {"ANY", "1st", "2nd"});
  return 1;
}

std::string CQV8Doc::GetWFrameTimeText() { return Qv8CodedText(kWFrameTime, Qv8WFrameTimeCodes()); }
std::string CQV8Doc::GetPlayWFrameTimeText() { return Qv8CodedText(kPlayWFrameTime, Qv8WFrameTimeCodes()); }
int CQV8Doc::SetWFrameTime(const std::string& text) {
  return Qv8SetCoded(kWFrameTime, text, Qv8WFrameTimeCodes());
}
int CQV8Doc::GetWFrameTimeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetWFrameTimeText().empty()) return 0;
  list.insert(list.end(), {"200ns", "500ns", "1us", "NORMAL"});
  return 1;
}

// ---- A-EST sync clock ----

std::string CQV8Doc::GetEstSyncText() { return Qv8Text(kEstSync); }
int CQV8Doc::SetEstSync(const std::string& text) { return Qv8Set(kEstSync, text, {"LINE", "CLK"}); }
int CQV8Doc::GetEstSyncClockChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetEstSyncText().empty()) return 0;
  list.insert(list.end(), {"LINE", "CLK"});
  return 1;
}

// ---- trigger record rate and switch ----

std::string CQV8Doc::GetTrecRateText() { return Qv8Text(kTrecRate); }
std::string CQV8Doc::GetPlayTrecRateText() { return Qv8Text(kPlayTrecRate); }
int CQV8Doc::SetTrecRate(const std::string& text) { return Qv8Set(kTrecRate, text, {}); }

int CQV8Doc::GetTrecRatePair(std::string& rate, std::string& frames) {
  const std::vector<std::string> fields = Qv8Fields(GetTrecRateText());
  if (fields.size() != 2) return 0;
  rate = fields[0];
  frames = std::to_string(ClampTrecFrames(Qv8Number(fields[1])));
  return 1;
}

int CQV8Doc::GetPlayTrecRatePair(std::string& rate, std::string& frames) {
  const std::vector<std::string> fields = Qv8Fields(GetPlayTrecRateText());
  if (fields.size() != 2) return 0;
  rate = fields[0];
  frames = fields[1];
  return 1;
}

std::string CQV8Doc::GetTrecSwText() { return Qv8Text(kTrecSwitch); }
std::string CQV8Doc::GetPlayTrecSwText() { return Qv8Text(kPlayTrecSwitch); }

int CQV8Doc::SetTrecSwitch(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string value = Qv8Trimmed(text);
  if (value != "ON" && value != "OFF") return 0;
  if (Qv8Trimmed(GetParamText(kTrecSwitch)) == value) return 1;
  // Only the camera-mode machine of the frame may set it (READY or VIEW).
  if (!m_sendTrecSwitch) return 0;
  return m_sendTrecSwitch(value);
}

bool CQV8Doc::IsWFrameOn() { return GetWFrameText() == "ON"; }
bool CQV8Doc::IsPlayWFrameOn() { return GetPlayWFrameText() == "ON"; }
bool CQV8Doc::IsTrigSyncOn() { return Qv8Trimmed(GetTrigSyncText()) == "ON"; }
bool CQV8Doc::IsPlayTrigSyncOn() { return Qv8Trimmed(GetPlayTrigSyncText()) == "ON"; }
bool CQV8Doc::HasWFrame() {
  const std::string t = GetWFrameText();
  return t == "ON" || t == "OFF";
}
bool CQV8Doc::HasTrigSync() {
  const std::string t = Qv8Trimmed(GetTrigSyncText());
  return t == "ON" || t == "OFF";
}
bool CQV8Doc::HasTrecSwitch() {
  const std::string t = GetTrecSwText();
  return t == "ON" || t == "OFF";
}

bool CQV8Doc::IsWFrameEffective() {
  QV8ExCtrl control(this);
  control.Check();
  return control.effective.IsWFrameOn();
}

bool CQV8Doc::IsTrigSyncEffective() {
  QV8ExCtrl control(this);
  control.Check();
  return control.effective.IsTrigSyncOn();
}

int32_t CQV8Doc::GetTrigValueEx(bool inquire) {
  if (!IsCameraConnected()) return 0;
  if (inquire) InquireParam(kTrigValueEx, std::string());
  return static_cast<int32_t>(std::strtol(GetParamText(kTrigValueEx).c_str(), nullptr, 10));
}

int32_t CQV8Doc::GetPlayTrigValueEx() {
  if (!IsCameraConnected()) return 0;
  return static_cast<int32_t>(std::strtol(GetParamText(kPlayTrigValueEx).c_str(), nullptr, 10));
}

int32_t CQV8Doc::GetFreeTrigFrames() {
  const int32_t used = GetTrigValueEx(false);
  const int32_t frames = GetRecFrameCount();
  return used < 0 ? frames : frames - used;
}

int32_t CQV8Doc::ClampTrecFrames(int32_t count) {
  const int32_t limited = std::min(count, GetFreeTrigFrames());
  return limited < 3 ? 2 : limited;
}

// ---- extended trigger interface and time source ----

std::string CQV8Doc::GetTrigIfParamText() {
  return m_pCamCtl != nullptr ? GetParamText(kTrigIfEx) : std::string();
}

int CQV8Doc::SetTrigIfParamText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetTrigIfParamText()) return 1;
  return SetParamText(kTrigIfEx, text);
}

int CQV8Doc::SetTrigIf(const std::string& input, const std::string& polarity1,
                       const std::string& polarity2) {
  CTrigIFParam value(GetTrigIfParamText());
  if (!input.empty()) value.input = input;
  if (!polarity1.empty()) value.polarity1 = polarity1;
  if (!polarity2.empty()) value.polarity2 = polarity2;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  return SetTrigIfParamText(text);
}

int CQV8Doc::SetTrigIfType(const std::string& text) {
  const std::string value = Qv8Trimmed(text);
  if (value != "TRIG1" && value != "TRIG2") return 0;
  if (!IsCameraConnected()) return 0;
  CTrigIFParam current(GetTrigIfParamText());
  current.input = value;
  return SetTrigIfParamText(current.Format());
}

std::string CQV8Doc::GetTimeSourceCaption() {
  if (IsTrigSyncOn()) return LoadString(kStringTriggerReset);
  return CZeloV5Doc::GetTimeSourceCaption();
}

int CQV8Doc::SetTimeSourceCaption(const std::string& text) {
  if (text == LoadString(kStringTriggerReset)) {
    SetTrigSync("ON");
    SetIrigSyncText("OFF");
    return SetSyncExternal(0);
  }
  SetTrigSync("OFF");
  return CZeloV5Doc::SetTimeSourceCaption(text);
}

int CQV8Doc::GetTimeSourceChoices(std::vector<std::string>& list) {
  const int result = CZeloV5Doc::GetTimeSourceChoices(list);
  if (result != 0) list.push_back(LoadString(kStringTriggerReset));
  return result;
}

int CQV8Doc::GetEstSyncChoices(std::vector<std::string>& list) {
  CZeloV5Doc::GetEstSyncChoices(list);
  list.push_back(LoadString(kStringAEstHighAccuracy));
  return 1;
}

// ---- frame sizes ----

void CQV8Doc::GetFrameSizeStep(int& horizontal, int& vertical) {
  horizontal = 16;
  vertical = 4;
  if (!IsTrigSyncEffective()) return;
  switch (Qv8Number(GetDepthText())) {
    case 8: vertical = 8; break;
    case 10: horizontal = 32; vertical = 16; break;
    case 12: vertical = 16; break;
    default: break;
  }
}

void CQV8Doc::GetFrameSizeMultiple(int& width, int& height) { GetFrameSizeStep(width, height); }

bool CQV8Doc::CheckFrameSizeTotal(int width, int height, std::string& message) {
  int multiple = 0;
  switch (Qv8Number(GetDepthText())) {
    case 8: multiple = 128; break;
    case 10: multiple = 512; break;
    case 12: multiple = 256; break;
    default: return false;
  }
  const int64_t total = static_cast<int64_t>(width) * height;
  if (total % multiple == 0) return true;
  const std::string format = LoadString(kStringFrameSizeTotal);
  char text[512];
  std::snprintf(text, sizeof text, format.c_str(), multiple);
  message = text;
  return false;
}

std::unique_ptr<CIFSZDataManeger> CQV8Doc::CreateFrameSizeTable(int tableFlag) { return GetFszManager(tableFlag); }

std::unique_ptr<CIFSZDataManeger> CQV8Doc::GetFszManager(int strict) {
  QV8ExCtrl control(this);
  control.Check();
  std::unique_ptr<CIFSZDataManeger> table;
  if (control.effective.IsTrigSyncOn()) table = std::make_unique<CIFSZDataManager4TrigSync>();
  else if (control.effective.IsWFrameOn()) table = std::make_unique<CIFSZDataManager4PIV>(strict);
  else table = std::make_unique<CIFSZDataManeger>();
  table->SetDepth(Qv8Number(GetDepthText()));
  return table;
}

// ---- exposure ----

uint32_t CQV8Doc::ShutterRateOf(const std::string& text) {
  if (text == "OPEN" || text == "CUSTOM") return 0;
  const uint32_t rate = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
  return text.find('k') != std::string::npos ? rate * 1000 : rate;
}

bool CQV8Doc::GetExposureRange(int64_t& shortestNs, int64_t& longestNs) {
  const uint32_t rate = static_cast<uint32_t>(std::strtoul(GetRecRateText().c_str(), nullptr, 10));
  int width = 0;
  int height = 0;
  if (std::sscanf(GetFrameSizeText().c_str(), "%dx%d", &width, &height) != 2) return false;
  const std::string est = Qv8Trimmed(GetEstModeText());
  const bool externalClock = (est == "EST1" || est == "EST2" || est == "ON") && GetEstSyncText() == "CLK";
  const bool wFrame = IsWFrameEffective();
  bool longShutter = false;
  std::vector<std::string> choices;
  GetV5ShutterChoices(choices);
  for (const std::string& choice : choices) {
    if (choice == "OPEN" || choice.find("us") != std::string::npos) continue;
    const uint32_t r = ShutterRateOf(choice);
    if (r == 0) continue;
    if (1000000u / r > 9999u) {
      longShutter = true;
      break;
    }
  }
  uint32_t shortest = 0;
  uint32_t longest = 0;
  // A shutter list that reaches 10 ms or longer: the model caps the longest exposure at 10 ms,
  // so that the longer choices drop out.
  if (!GetQv8ExposureRange(shortest, longest, rate, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                           externalClock, wFrame, kExposureGapClocks, longShutter))
    return false;
  shortestNs = shortest;
  longestNs = longest;
  return true;
}

double CQV8Doc::GetMinExposureMicros() {
  int64_t shortest = 0;
  int64_t longest = 0;
  if (!GetExposureRange(shortest, longest)) return 0.3;
  const uint64_t rounded = (static_cast<uint64_t>(shortest) + 50) / 100 * 100;
  const double micros = static_cast<double>(rounded) / 1000.0;
  return micros < 0.3 ? 0.3 : micros;
}

int CQV8Doc::GetShutterChoices(std::vector<std::string>& list) {
  std::vector<std::string> choices;
  GetV5ShutterChoices(choices);
  int64_t shortest = 0;
  int64_t longest = 0;
  if (!GetExposureRange(shortest, longest) || shortest <= 0 || longest <= 0) return 0;
  const uint64_t lowRate = 1000000000ull / static_cast<uint64_t>(longest);
  const uint64_t highRate = 1000000000ull / static_cast<uint64_t>(shortest);
  for (const std::string& choice : choices) {
    if (choice != "OPEN" && choice.find("us") == std::string::npos) {
      const uint32_t r = ShutterRateOf(choice);
      if (r < lowRate || r > highRate) continue;
    }
    list.push_back(choice);
  }
  return 1;
}

// ---- QV-2 ----

void CQV2Doc::GetFrameSizeStep(int& horizontal, int& vertical) {
  horizontal = 64;
  vertical = 4;
}

void CQV2Doc::GetFrameSizeMultiple(int& width, int& height) {
  width = 64;
  height = 8;
}

}  // namespace pelmora
