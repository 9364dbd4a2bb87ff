// The JD camera's settings as texts and values. Setters compare first: the text is trimmed and
// translated (an unknown text answers 0 and sends nothing), the camera's current value is read,
// and only a different value is sent. Playback setters answer 0 while the camera memory holds
// no recording. Setters answer 0 without a connection before reading anything.
#include <cmath>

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
using TextTable = std::span<const std::pair<const char*, int>>;

constexpr std::pair<const char*, int> kJdGammaTexts[] = {{"OFF", 0}, {"LOW", 2}, {"NORMAL", 4}};
constexpr std::pair<const char*, int> kJdKneeTexts[] = {{"OFF", 0}, {"ON", 1}};
constexpr std::pair<const char*, int> kJdEnhanceTexts[] = {{"OFF", 0}, {"NORMAL", 4}, {"HIGH", 6}};
constexpr std::pair<const char*, int> kJdRecWbTexts[] = {
    {"AUTO", 0}, {"3100K", 1}, {"5000K", 2}, {"9000K", 3}, {"REG", 4}, {"SET", 5}};
constexpr std::pair<const char*, int> kJdPlayWbTexts[] = {
    {"AUTO", 0}, {"3100K", 1}, {"5000K", 2}, {"9000K", 3}, {"REG", 4}};

int JdSetShortIfDifferent(CZeloDoc& doc, int id, int value) {
  if (!doc.IsCameraConnected() || value < INT16_MIN || value > INT16_MAX) return 0;
  if (doc.GetParamShort(id) == value) return 1;
  return doc.SetParamShort(id, static_cast<int16_t>(value));
}

int JdSetLongIfDifferent(CZeloDoc& doc, int id, int32_t value) {
  if (!doc.IsCameraConnected()) return 0;
  if (doc.GetParamLong(id) == value) return 1;
  return doc.SetParamLong(id, value);
}

int JdSetTextIfDifferent(CZeloDoc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  if (doc.GetParamText(id) == text) return 1;
  return doc.SetParamText(id, text);
}

int JdSetBoolIfDifferent(CZeloDoc& doc, int id, bool value) {
  if (!doc.IsCameraConnected()) return 0;
  if (doc.GetParamBool(id) == value) return 1;
  return doc.SetParamBool(id, value);
}

int JdSetFromTable(CZeloDoc& doc, int id, TextTable table, const std::string& text) {
  const int value = CZeloDoc::LookupValue(table, Trim(text));
  return value < 0 ? 0 : JdSetShortIfDifferent(doc, id, value);
}

// "+6db" and "-3db": the signed number before "db". A text without "db" or without a number is
// not a gain.
std::optional<int32_t> JdParseGain(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t unit = trimmed.find("db");
  if (unit == std::string::npos) return std::nullopt;
  return LeadingNumber(std::string_view(trimmed).substr(0, unit));
}

std::string JdGainText(int16_t value) {
  return value != 0 ? Format("%+lddb", static_cast<long>(value)) : Format("%lddb", static_cast<long>(value));
}

bool JdIsMono(const std::string& colourType) { return colourType == "BW"; }

}  // namespace

int CZeloDoc::LookupValue(TextTable table, const std::string& text) {
  for (const auto& [name, value] : table)
    if (text == name) return value;
  return -1;
}

// ---- recording settings ----

int CZeloDoc::SetGainText(const std::string& text) {
  // A text without a gain ("---" of a camera without one) leaves the gain as it is.
  const auto value = JdParseGain(text);
  return value ? JdSetShortIfDifferent(*this, jdid::kRecGain, *value) : 1;
}

std::string CZeloDoc::GetRecGainText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecGainText();
  return JdGainText(GetParamShort(jdid::kRecGain));
}

int CZeloDoc::SetGammaText(const std::string& text) {
  return JdSetFromTable(*this, jdid::kRecGamma, kJdGammaTexts, text);
}

int CZeloDoc::SetKneeText(const std::string& text) {
  return JdSetFromTable(*this, jdid::kRecKnee, kJdKneeTexts, text);
}

int CZeloDoc::SetEnhanceText(const std::string& text) {
  return JdSetFromTable(*this, jdid::kRecEnhance, kJdEnhanceTexts, text);
}

int CZeloDoc::SetWhiteBalanceText(const std::string& text) {
  if (JdIsMono(GetColorTypeText())) return 0;
  return JdSetFromTable(*this, jdid::kRecWhiteBalance, kJdRecWbTexts, text);
}

int CZeloDoc::SetRecMessageText(const std::string& text) {
  return JdSetTextIfDifferent(*this, jdid::kRecComment, Trim(text));
}

std::string CZeloDoc::GetRecMessageText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecMessageText();
  return GetParamText(jdid::kRecComment);
}

int CZeloDoc::SetScene(const std::string& text) {
  const auto value = LeadingNumber(Trim(text));
  return value ? JdSetLongIfDifferent(*this, jdid::kRecScene, *value) : 0;
}

std::string CZeloDoc::GetRecSceneText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecSceneText();
  return Format("%ld", static_cast<long>(GetParamLong(jdid::kRecScene)));
}

int CZeloDoc::SetShutterText(const std::string& text) {
  const std::string trimmed = Trim(text);
  int32_t value = 0;
  if (trimmed == "OPEN") {
    value = 0;
  } else if (trimmed == "CUSTOM" || Contains(trimmed, "us")) {
    const std::string custom = trimmed == "CUSTOM" ? GetRecCustomShutterText() : trimmed;
    if (SetCustomShutterText(custom) != 1) return 0;
    value = -1;
  } else {
    const size_t unit = trimmed.find('k');
    if (unit == std::string::npos) return 0;
    const auto number = LeadingNumber(std::string_view(trimmed).substr(0, unit));
    if (!number || *number < 0 || *number > INT32_MAX / 1000) return 0;
    value = *number * 1000;
  }
  const int result = JdSetLongIfDifferent(*this, jdid::kRecShutter, value);
  if (result == 1) m_strShutterChoice = value < 0 ? "CUSTOM" : trimmed;
  return result;
}

int CZeloDoc::SetCustomShutterText(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t unit = trimmed.find("us");
  if (unit == std::string::npos || m_shutterValues.valid == 0) return 0;
  const auto micro = LeadingNumber(std::string_view(trimmed).substr(0, unit));
  if (!micro || *micro < 0) return 0;
  m_shutterValues.micro = *micro;
  // The camera counts the custom shutter in 1/denominator seconds.
  const int64_t denominator = m_shutterValues.unit > 0 ? m_shutterValues.unit : 1000000;
  const int64_t numerator = (int64_t{*micro} * denominator + 500000) / 1000000;
  if (numerator > INT32_MAX) return 0;
  m_shutterValues.value = static_cast<int32_t>(numerator);
  return JdSetLongIfDifferent(*this, jdid::kRecCustomShutter, static_cast<int32_t>(numerator));
}

int CZeloDoc::InitCustomShutter() {
  const int32_t numerator = GetParamLong(jdid::kRecCustomShutter);
  const int32_t denominator = GetParamLong(jdid::kRecCustomShutterDen);
  m_shutterValues.SetValueAndUnit(numerator, denominator > 0 ? denominator : 1);
  return 1;
}

bool CZeloDoc::IsCustomShutterValid() { return GetParamLong(jdid::kRecCustomShutter) >= 0; }

int CZeloDoc::SetTriggerPosText(const std::string& text) {
  const int mode = ParseTriggerMode(Trim(text));
  if (mode < 0 || !IsCameraConnected()) return 0;
  const int16_t current = GetParamShort(jdid::kRecTriggerSelect);
  if (current == mode) return 1;
  if (current == 4) {
    // Leaving BURST goes through the recording mode; the trigger stays as it is.
    m_nTriggerModeCode = 4;
    return 1;
  }
  return SetParamShort(jdid::kRecTriggerSelect, static_cast<int16_t>(mode));
}

std::string CZeloDoc::GetRecTriggerSelectText() {
  if (!IsCameraConnected()) return GetOfflineTriggerText();
  return TriggerModeText(GetParamShort(jdid::kRecTriggerSelect));
}

int CZeloDoc::SetTriggerValue(int32_t value) {
  if (!IsCameraConnected()) return 0;
  return JdSetLongIfDifferent(*this, jdid::kRecTriggerValue, value);
}

int32_t CZeloDoc::GetTriggerValue() {
  return IsCameraConnected() ? GetParamLong(jdid::kRecTriggerValue) : 0;
}

int CZeloDoc::SetEventFrame(bool on) { return JdSetBoolIfDifferent(*this, jdid::kEventFrameEnable, on); }

bool CZeloDoc::GetEventFrameEnable() {
  return IsCameraConnected() && GetParamBool(jdid::kEventFrameEnable);
}

int CZeloDoc::SetEstModeText(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed != "ON" && trimmed != "OFF") return 0;
  return JdSetShortIfDifferent(*this, jdid::kRecEstMode, trimmed == "ON" ? 1 : 0);
}

bool CZeloDoc::IsEstOn() { return GetEstModeText() == "ON"; }

std::string CZeloDoc::GetEstSyncCaption() {
  const std::string text = GetEstModeText();
  if (text == "ON") return jdtext::Text(jdtext::kEstSync);
  if (text == "OFF") return jdtext::Text(jdtext::kInternalSync);
  return text;
}

std::string CZeloDoc::GetFrameTimeDisplayText() {
  const std::string text = GetFrameTimeText(false);
  if (text == "TRIGGER") return jdtext::Text(jdtext::kTrigger);
  if (text == "EXPOSURE") return jdtext::Text(jdtext::kExposure);
  return text;
}

int CZeloDoc::FillLowLightRateChoices(std::vector<std::string>& list) {
  GetFixedLowLightRateChoices(list);
  return 1;
}

int CZeloDoc::SetRecMethod(const std::string& text) {
  return SetParamShort(jdid::kRecMultiTrigger, Trim(text) == "Continuous" ? 1 : 0);
}

int CZeloDoc::SetRecSingleMulti(const std::string& text) {
  if (!IsCameraConnected() || !IsRecSettingAvailable()) return 0;
  return SetParamShort(jdid::kRecExposure, Trim(text) == "MULTI" ? 1 : 0);
}

int CZeloDoc::SetRecDepthText(const std::string& text) {
  if (!IsCameraConnected() || !IsRecSettingAvailable()) return 0;
  return SetParamText(jdid::kRecMultiExposure, text);
}

int CZeloDoc::SetAutoExposureText(const CAESettingParam& setting) {
  if (!IsCameraConnected()) return 0;
  const std::string text = setting.Format();
  if (GetParamText(jdid::kRecAeSetting) == text) return 1;
  m_aeSetting.Parse(text);
  return SetParamText(jdid::kRecAeSetting, text);
}

bool CZeloDoc::IsLutSelected() {
  return IsCameraConnected() && !Trim(GetParamText(jdid::kRecExposureTiming)).empty();
}

std::string CZeloDoc::GetRecRateText() {
  if (!IsCameraConnected()) return GetOfflineRecRateText();
  return GetParamText(jdid::kRecFrameRateText);
}

std::string CZeloDoc::GetFrameSizeText() {
  if (!IsCameraConnected()) return GetOfflineFrameSizeText();
  return GetParamText(jdid::kRecFrameSizeText);
}

int32_t CZeloDoc::GetRecFrameCount() {
  return IsCameraConnected() ? GetParamLong(jdid::kRecFrameCount) : 0;
}

int32_t CZeloDoc::GetBlockCount() { return IsCameraConnected() ? GetParamLong(jdid::kRecBlockCount) : 0; }

int CZeloDoc::SetBlockCount(int32_t count) { return JdSetLongIfDifferent(*this, jdid::kRecBlockCount, count); }

int CZeloDoc::SetMultiBlockCountText(const std::string& text) {
  const auto count = LeadingNumber(Trim(text));
  return count ? SetBlockCount(*count) : 0;
}

std::string CZeloDoc::GetMultiBlockCountText() {
  if (!IsCameraConnected()) return "---";
  return Format("%ld", static_cast<long>(GetBlockCount()));
}

std::string CZeloDoc::GetBlockCountText() {
  return Format("%ld", static_cast<long>(GetBlockList().GetCount()));
}

// ---- playback settings ----

int CZeloDoc::SetPlayGainText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  const auto value = JdParseGain(text);
  return value ? JdSetShortIfDifferent(*this, jdid::kPlayGain, *value) : 1;
}

std::string CZeloDoc::GetPlayGainText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayGainText();
  return JdGainText(GetParamShort(jdid::kPlayGain));
}

int CZeloDoc::SetPlayGammaText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  return JdSetFromTable(*this, jdid::kPlayGamma, kJdGammaTexts, text);
}

int CZeloDoc::SetPlayKneeText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  return JdSetFromTable(*this, jdid::kPlayKnee, kJdKneeTexts, text);
}

int CZeloDoc::SetPlayEnhanceText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  return JdSetFromTable(*this, jdid::kPlayEnhance, kJdEnhanceTexts, text);
}

int CZeloDoc::SetPlayWhiteBalanceText(const std::string& text) {
  if (IsMemoryEmpty() || JdIsMono(GetColorTypeText())) return 0;
  return JdSetFromTable(*this, jdid::kPlayWhiteBalance, kJdPlayWbTexts, text);
}

int CZeloDoc::SetPlayRecMessageText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  return JdSetTextIfDifferent(*this, jdid::kPlayComment, Trim(text));
}

std::string CZeloDoc::GetPlayMessageText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayMessageText();
  return GetParamText(jdid::kPlayComment);
}

int32_t CZeloDoc::GetPlayFrameSizeValue() {
  return IsCameraConnected() ? GetParamLong(jdid::kPlayFrameSizeValue) : 0;
}

// ---- memory and segments ----

int CZeloDoc::GetSegmentCount() { return GetParamLong(jdid::kSegmentCount); }

int CZeloDoc::GetCurrentSegment() {
  const int32_t segment = GetParamLong(jdid::kCurrentSegment);
  return segment <= 0 ? 1 : segment;
}

int32_t CZeloDoc::GetMemoryTotal() { return GetParamLong(jdid::kMemoryTotal); }

int CZeloDoc::SetSegmentCount(int count) {
  if (!IsCameraConnected()) return 0;
  if (count < 1 || GetSegmentCount() < 1) return 1;
  const int64_t rounded = RoundMemoryMegabytes(MemoryMegabytes(GetMemoryTotal()));
  // Every segment keeps at least 160 display megabytes.
  if (rounded / count < 160) return 0;
  m_bInfoChanged = 1;
  const int result = SetParamLong(jdid::kSegmentCount, count);
  m_bReloadBlocks = 1;
  m_bReloadBlocks2 = 1;
  return result;
}

// ---- image intensifier ----

bool CZeloDoc::IsRecSettingAvailable() {
  if (CurrentZeloDocOptions().enableIISensor != 0) return true;
  return IsCameraConnected() && GetParamBool(jdid::kRecIntensifier);
}

bool CZeloDoc::IsPlaySettingAvailable() {
  if (CurrentZeloDocOptions().enableIISensor != 0) return true;
  return IsCameraConnected() && GetParamBool(jdid::kPlayIntensifier);
}

namespace {

bool JdRecIi(CZeloDoc& doc) { return doc.IsCameraConnected() && doc.IsRecSettingAvailable(); }
bool JdPlayIi(CZeloDoc& doc) { return doc.IsCameraConnected() && doc.IsPlaySettingAvailable(); }

}  // namespace

int CZeloDoc::SetRecLongValue(int32_t value) {
  return JdRecIi(*this) ? SetParamLong(jdid::kRecGateCustom, value) : 0;
}
int32_t CZeloDoc::GetRecLongValue() { return JdRecIi(*this) ? GetParamLong(jdid::kRecGateCustom) : 0; }
int32_t CZeloDoc::GetPlayLongValue() { return JdPlayIi(*this) ? GetParamLong(jdid::kPlayGateCustom) : 0; }

int CZeloDoc::SetRecShortValueText(const std::string& text) {
  if (!JdRecIi(*this)) return 0;
  const std::string trimmed = Trim(text);
  if (trimmed == "CUSTOM") return SetParamShort(jdid::kRecIiGain, -1);
  const auto value = LeadingNumber(trimmed);
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return 0;
  return SetParamShort(jdid::kRecIiGain, static_cast<int16_t>(*value));
}

int CZeloDoc::SetRecDres(int16_t value) {
  return JdRecIi(*this) ? SetParamShort(jdid::kRecIiGainCustom, value) : 0;
}
int16_t CZeloDoc::GetRecDres() { return JdRecIi(*this) ? GetParamShort(jdid::kRecIiGainCustom) : 0; }
int16_t CZeloDoc::GetPlayDres() { return JdPlayIi(*this) ? GetParamShort(jdid::kPlayIiGainCustom) : 0; }

int CZeloDoc::SetWhiteLevel(int16_t value) {
  return JdRecIi(*this) ? SetParamShort(jdid::kRecIiWhiteLevel, value) : 0;
}
int CZeloDoc::SetPeakLevel(int16_t value) {
  return JdRecIi(*this) ? SetParamShort(jdid::kRecIiPeakLevel, value) : 0;
}

int CZeloDoc::SetRecExpPhase(const std::string& text) {
  const auto value = LeadingNumber(Trim(text));
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return 0;
  return SetWhiteLevel(static_cast<int16_t>(*value));
}

int CZeloDoc::SetRecIrigCtrlBit(const std::string& text) {
  const auto value = LeadingNumber(Trim(text));
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return 0;
  return SetPeakLevel(static_cast<int16_t>(*value));
}

int CZeloDoc::SetRecTimeStampEnable(bool on) {
  return JdRecIi(*this) ? SetParamBool(jdid::kRecIiProtect, on) : 0;
}
int CZeloDoc::GetRecTimeStampEnable() { return JdRecIi(*this) && GetParamBool(jdid::kRecIiProtect) ? 1 : 0; }
int CZeloDoc::SetRecRgbMatrixEnable(bool on) {
  return JdRecIi(*this) ? SetParamBool(jdid::kRecIiAutoShutdown, on) : 0;
}
int CZeloDoc::GetRecRgbMatrixEnable() {
  return JdRecIi(*this) && GetParamBool(jdid::kRecIiAutoShutdown) ? 1 : 0;
}
int CZeloDoc::SetRecPhotoArea(int32_t value) {
  return JdRecIi(*this) ? SetParamLong(jdid::kRecIiTimeout, value) : 0;
}

int CZeloDoc::ResetIntensifier() { return JdRecIi(*this) ? SetParamShort(jdid::kIiReset, 0) : 0; }

int CZeloDoc::GetIntensifierStatus() {
  if (!JdRecIi(*this)) return 0;
  static constexpr std::pair<const char*, int> kStatus[] = {
      {"OFF", 0}, {"READY", 1}, {"WARNING", 2}, {"PROTECTED", 3}};
  const int value = LookupValue(kStatus, Trim(GetParamText(jdid::kIiStatus)));
  return value < 0 ? 0 : value;
}

// ---- identity and general settings ----

std::string CZeloDoc::GetDeviceIdText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetDeviceIdText();
  return GetParamText(jdid::kDeviceId);
}

int CZeloDoc::SetDeviceId(const std::string& text) {
  return JdSetTextIfDifferent(*this, jdid::kDeviceId, Trim(text));
}

std::string CZeloDoc::GetModelCodeText() {
  if (!IsCameraConnected()) return TableText(m_tableEntry.devType);
  return Trim(GetParamText(jdid::kDeviceType));
}

std::string CZeloDoc::GetDeviceTypeText() {
  if (!IsCameraConnected()) return TableText(m_tableEntry.devType);
  return GetParamText(jdid::kDeviceType);
}

std::string CZeloDoc::GetSerialNumberText() {
  if (!IsCameraConnected()) return TableText(m_tableEntry.cid);
  return GetParamText(jdid::kBoardSerial);
}

int CZeloDoc::SetCameraNameIfDifferent(const std::string& text) {
  return JdSetTextIfDifferent(*this, jdid::kSyncMask, Trim(text));
}

int CZeloDoc::SetDateTime(const std::string& text) { return SetParamText(jdid::kDateTime, text); }

bool CZeloDoc::IsVideoOutput() { return IsCameraConnected() && GetParamBool(jdid::kVideoSelect); }

int CZeloDoc::IsSyncReady() {
  if (!IsCameraConnected()) return 1;
  return GetParamBool(jdid::kConnectedFlag) ? 1 : 0;
}

int CZeloDoc::GetRotation() { return IsCameraConnected() ? GetParamShort(jdid::kRotation) : 0; }

int32_t CZeloDoc::GetRecFrameValue() { return LeadingNumber(GetFrameSizeText()).value_or(0); }

int32_t CZeloDoc::GetPlayFrameValue() { return LeadingNumber(GetPlayFrameSizeText()).value_or(0); }

std::string CZeloDoc::GetFlipText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetFlipText();
  if (flipTopBottom && flipLeftRight) return jdtext::Text(jdtext::kFlipAll);
  if (flipTopBottom) return jdtext::Text(jdtext::kFlipTopBottom);
  if (flipLeftRight) return jdtext::Text(jdtext::kFlipLeftRight);
  return jdtext::Text(jdtext::kFlipNone);
}

int CZeloDoc::SetFlipText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == jdtext::Text(jdtext::kFlipNone)) {
    flipTopBottom = 0, flipLeftRight = 0;
  } else if (text == jdtext::Text(jdtext::kFlipAll)) {
    flipTopBottom = 1, flipLeftRight = 1;
  } else if (text == jdtext::Text(jdtext::kFlipTopBottom)) {
    flipTopBottom = 1, flipLeftRight = 0;
  } else if (text == jdtext::Text(jdtext::kFlipLeftRight)) {
    flipTopBottom = 0, flipLeftRight = 1;
  }
  SetRotationValue(m_nRotation);
  return 1;
}

std::string CZeloDoc::ExposureTimingLabel(const std::string& value) {
  const std::string type = GetModelCodeText();
  if (type == "jdt4" || type == "jdt5")
    return jdtext::Text(value == "LEGACY" ? jdtext::kT3Compatible : jdtext::kT4Compatible);
  return jdtext::Text(value == "LEGACY2" ? jdtext::kT4Compatible : jdtext::kT3Compatible);
}

std::string CZeloDoc::ExposureTimingCode(const std::string& label) {
  const std::string type = GetModelCodeText();
  if (type == "jdt4" || type == "jdt5") {
    if (label == jdtext::Text(jdtext::kT3Compatible)) return "LEGACY";
    if (label == jdtext::Text(jdtext::kT4Compatible)) return "STANDARD";
    return label;
  }
  if (label == jdtext::Text(jdtext::kT3Compatible) || label == jdtext::Text(jdtext::kQnNative))
    return "STANDARD";
  if (label == jdtext::Text(jdtext::kT4Compatible)) return "LEGACY2";
  return label;
}

std::string CZeloDoc::GetPlayRateText() const {
  auto& self = const_cast<CZeloDoc&>(*this);
  const auto packed = static_cast<uint32_t>(self.GetParamLong(jdid::kPlayRate));
  // The numerator is signed: reverse playback rates are negative.
  const int numerator = static_cast<int16_t>(packed >> 16);
  const int denominator = static_cast<int>(packed & 0xFFFF);
  if (denominator == 1) return Format("%d", numerator);
  // A rate without a denominator has no value to show.
  if (denominator == 0) return {};
  const double tenths = std::trunc(numerator * 10.0 / denominator);
  return Format("%.1lf", tenths / 10.0);
}

bool CZeloDoc::FrameSizeGreater(const std::string& a, const std::string& b) {
  if (Contains(a, "CUSTOM")) return false;
  if (Contains(b, "CUSTOM")) return true;
  long aw = 0, ah = 0, bw = 0, bh = 0;
  std::sscanf(a.c_str(), "%ldx%ld", &aw, &ah);
  std::sscanf(b.c_str(), "%ldx%ld", &bw, &bh);
  return aw > bw || (aw == bw && ah > bh);
}

}  // namespace pelmora
