// Shutter and custom shutter, the image intensifier's gate, gain and exposure mode, exposure
// timing, the low-light live rate and the basis of frame times of the JD camera.
#include <algorithm>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/JdTexts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {
namespace {

using jdutil::Contains;
using jdutil::Format;
using jdutil::LeadingNumber;
using jdutil::Trim;

std::string JdShutterText(CZeloDoc& doc, int32_t value, const std::string& custom) {
  if (value == 0) return "OPEN";
  if (value < 0) return custom;
  if (value >= 1000) return Format("%ldk", static_cast<long>(value / 1000));
  return {};
}

std::string JdCustomShutterText(CZeloDoc& doc, int numeratorId, int denominatorId) {
  if (doc.m_shutterValues.valid == 0) return "---";
  const int64_t n = doc.GetParamLong(numeratorId);
  const int64_t d = doc.GetParamLong(denominatorId);
  const int64_t micro = d == 0 ? 0 : (n * 1000000 + d / 2) / d;
  return Format(jdtext::Text(jdtext::kMicroseconds).c_str(), static_cast<long>(micro));
}

// Whole milliseconds read in ms; anything finer in us (truncated) or ns.
std::string JdGateText(int32_t value) {
  if (value == -1) return "CUSTOM";
  if (value >= 1000000 && value % 1000000 == 0) return Format("%dms", value / 1000000);
  if (value < 1000) return Format("%dns", value);
  return Format("%dus", value / 1000);
}

std::string JdExposureTimingDefault(const std::string& type) {
  if (type == "jdt4" || type == "jdt5" || type == "jhp5" || type == "jdp5") return "STANDARD";
  return "LEGACY";
}

bool JdRecIiReady(CZeloDoc& doc) { return doc.IsCameraConnected() && doc.IsRecSettingAvailable(); }

bool JdPlayIiReady(CZeloDoc& doc) {
  return doc.IsCameraConnected() && doc.IsPlaySettingAvailable() && !doc.IsMemoryEmpty();
}

}  // namespace

// ---- shutter ----

std::string CZeloDoc::GetRecShutterText() {
  if (!IsCameraConnected() || IsRecSettingAvailable()) return GetOfflineShutterText();
  const int32_t value = GetParamLong(jdid::kRecShutter);
  return JdShutterText(*this, value, value < 0 ? GetRecCustomShutterText() : std::string());
}

std::string CZeloDoc::GetPlayShutterText() {
  if (!IsCameraConnected() || IsPlaySettingAvailable()) return "---";
  const int32_t value = GetParamLong(jdid::kPlayShutter);
  return JdShutterText(*this, value, value < 0 ? GetPlayCustomShutterText() : std::string());
}

bool CZeloDoc::IsShutterFixed() { return JdRecIiReady(*this); }

std::string CZeloDoc::GetRecCustomShutterText() {
  return JdCustomShutterText(*this, jdid::kRecCustomShutter, jdid::kRecCustomShutterDen);
}

std::string CZeloDoc::GetPlayCustomShutterText() {
  return JdCustomShutterText(*this, jdid::kPlayCustomShutter, jdid::kPlayCustomShutterDen);
}

int CZeloDoc::RefreshShutterInfo() {
  m_strShutterChoice = GetParamLong(jdid::kRecShutter) < 0 ? "CUSTOM" : GetRecShutterText();
  const int32_t numerator = GetParamLong(jdid::kRecCustomShutter);
  if (numerator < 0) {
    m_shutterValues.valid = 0;
  } else {
    const int32_t denominator = GetParamLong(jdid::kRecCustomShutterDen);
    m_shutterValues.ParseShutterInfo(GetParamText(jdid::kShutterInfo), numerator, denominator);
  }
  RefreshFrameSizeLimit();
  return 1;
}

// ---- gate ----

int CZeloDoc::SetRecListText(const std::string& text) {
  if (!JdRecIiReady(*this)) return 0;
  const std::string trimmed = Trim(text);
  if (trimmed == "CUSTOM") return SetParamLong(jdid::kRecGate, -1);
  if (trimmed.size() < 3) return 0;
  const std::string unit = trimmed.substr(trimmed.size() - 2);
  const auto number = LeadingNumber(std::string_view(trimmed).substr(0, trimmed.find(unit)));
  if (!number) return 0;
  int64_t value = *number;
  if (unit == "us") value *= 1000;
  else if (unit == "ms") value *= 1000000;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return SetParamLong(jdid::kRecGate, static_cast<int32_t>(value));
}

std::string CZeloDoc::GetRecTimeValueText() {
  if (!JdRecIiReady(*this)) return "---";
  return JdGateText(GetParamLong(jdid::kRecGate));
}

std::string CZeloDoc::GetPlayTimeValueText() {
  if (!JdPlayIiReady(*this)) return "---";
  return JdGateText(GetParamLong(jdid::kPlayGate));
}

// ---- image-intensifier gain, exposure mode, levels ----

std::string CZeloDoc::GetRecAutoExpText() {
  if (!JdRecIiReady(*this)) return "---";
  const int16_t value = GetParamShort(jdid::kRecIiGain);
  return value == -1 ? "CUSTOM" : Format("%d", value);
}

std::string CZeloDoc::GetPlayAutoExpText() {
  if (!JdPlayIiReady(*this)) return "---";
  const int16_t value = GetParamShort(jdid::kPlayIiGain);
  return value == -1 ? "CUSTOM" : Format("%d", value);
}

std::string CZeloDoc::GetRecSingleMultiText() {
  if (!JdRecIiReady(*this)) return "---";
  return GetParamShort(jdid::kRecExposure) == 1 ? "MULTI" : "SINGLE";
}

std::string CZeloDoc::GetPlaySingleMultiText() {
  if (!JdPlayIiReady(*this)) return "---";
  return GetParamShort(jdid::kPlayExposure) == 1 ? "MULTI" : "SINGLE";
}

std::string CZeloDoc::GetRecDepthText() {
  if (!JdRecIiReady(*this)) return "--- ---";
  return GetParamText(jdid::kRecMultiExposure);
}

std::string CZeloDoc::GetPlayDepthRawText() {
  if (!JdPlayIiReady(*this)) return "--- ---";
  return GetParamText(jdid::kPlayMultiExposure);
}

std::string CZeloDoc::GetIrigSyncTextJd() {
  if (!JdRecIiReady(*this)) return "---";
  return GetParamText(jdid::kIiStatus2);
}

std::string CZeloDoc::GetRecExpPhaseText() {
  return JdRecIiReady(*this) ? Format("%d", GetParamShort(jdid::kRecIiWhiteLevel)) : std::string();
}

std::string CZeloDoc::GetRecIrigCtrlBitText() {
  return JdRecIiReady(*this) ? Format("%d", GetParamShort(jdid::kRecIiPeakLevel)) : std::string();
}

std::string CZeloDoc::GetRecPhotoAreaText() {
  return JdRecIiReady(*this) ? Format("%d", GetParamLong(jdid::kRecIiTimeout)) : std::string();
}

std::string CZeloDoc::GetTimeUnitText() {
  if (m_nTimeUnit == 1) return "us";
  if (m_nTimeUnit == 2) return "ms";
  return "ns";
}

// ---- AE setting and exposure timing ----

std::string CZeloDoc::GetRecAutoExposureText() {
  return IsCameraConnected() ? Trim(GetParamText(jdid::kRecAeSetting)) : "---";
}

std::string CZeloDoc::GetPlayAutoExposureText() {
  return IsCameraConnected() ? Trim(GetParamText(jdid::kPlayAeSetting)) : "---";
}

int CZeloDoc::SetExposureModeCaption(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string mode = jdutil::ToUpper(ExposureTimingCode(text));
  if (mode != "STANDARD" && mode != "LEGACY" && mode != "LEGACY2") return 0;
  if (!IsLutSelected()) return 0;
  return SetParamText(jdid::kRecExposureTiming, mode);
}

std::string CZeloDoc::GetRecExposureModeText() {
  if (!IsCameraConnected()) return "---";
  std::string text = Trim(GetParamText(jdid::kRecExposureTiming));
  if (text.empty()) text = JdExposureTimingDefault(GetModelCodeText());
  return jdutil::ToUpper(text);
}

std::string CZeloDoc::GetPlayExposureModeText() {
  if (!IsCameraConnected() || IsMemoryEmpty()) return "---";
  std::string text = Trim(GetParamText(jdid::kPlayExposureTiming));
  if (text.empty()) text = JdExposureTimingDefault(GetModelCodeText());
  return jdutil::ToUpper(text);
}

std::string CZeloDoc::GetRecExposureModeCaption() { return ExposureTimingLabel(GetRecExposureModeText()); }

std::string CZeloDoc::GetPlayExposureModeCaption() {
  return ExposureTimingLabel(GetPlayExposureModeText());
}

// ---- bit depth ----

std::string CZeloDoc::GetDepthText() { return IsCameraConnected() ? "10bit" : "---"; }

std::string CZeloDoc::GetPlayDepthText() {
  return IsCameraConnected() && !IsMemoryEmpty() ? "10bit" : "---";
}

// ---- low light ----

std::string CZeloDoc::GetLowLightRateText() {
  const int16_t rate = GetParamShort(jdid::kLowLight);
  if (rate < 0) return {};
  if (rate == 0) return "OFF";
  return Format("%ldpps", static_cast<long>(rate));
}

int CZeloDoc::SetLowLightText(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (GetLowLightRateText().empty()) return 0;
  std::vector<std::string> offered;
  GetLowLightRateChoices(offered);
  if (std::find(offered.begin(), offered.end(), trimmed) == offered.end())
    return trimmed == "ON" ? SetLowLightForward("ON") : 0;
  if (trimmed != "OFF" && !Contains(trimmed, "pps")) return 0;
  const int32_t rate = trimmed == "OFF" ? 0 : LeadingNumber(trimmed).value_or(-1);
  if (rate < 0 || rate > INT16_MAX) return 0;
  if (GetParamShort(jdid::kLowLight) == rate) return 1;
  const int result = SetParamShort(jdid::kLowLight, static_cast<int16_t>(rate));
  if (result == 1 && rate != 0) {
    ZeloDocOptions& options = CurrentZeloDocOptions();
    options.lowLightJd = trimmed;
    if (options.store) options.store(options);
  }
  return result;
}

int CZeloDoc::SetLowLightForward(const std::string& text) {
  std::string level = Trim(text);
  if (level == "ON") {
    level = CurrentZeloDocOptions().lowLightJd;
    if (level.empty() || !Contains(level, "pps")) level = "100pps";
  }
  // The stored level must itself be offered; "ON" never reaches the camera.
  if (level == "ON") return 0;
  std::vector<std::string> offered;
  GetLowLightRateChoices(offered);
  if (std::find(offered.begin(), offered.end(), level) == offered.end()) return 0;
  return SetLowLightText(level);
}

// ---- frame-time basis ----

std::string CZeloDoc::GetFrameTimeText(bool) {
  if (!IsCameraConnected()) return "---";
  return GetParamShort(jdid::kFrameTime) == 1 ? "EXPOSURE" : "TRIGGER";
}

int CZeloDoc::SetFrameTimeDisplay(const std::string& text) {
  int16_t selection = 0;
  if (text == jdtext::Text(jdtext::kTrigger)) selection = 0;
  else if (text == jdtext::Text(jdtext::kExposure)) selection = 1;
  else return 0;
  if (!IsCameraConnected()) return 0;
  const int16_t current = GetParamShort(jdid::kFrameTime);
  if (current < 0) return 0;
  if (current == selection) return 1;
  return SetParamShort(jdid::kFrameTime, selection);
}

}  // namespace pelmora
