// Writers of the recording and playback settings: the text a user picked is checked,
// converted into the camera's value text, compared with the camera's current value and
// written (with the wait for the camera) only when it differs. Every playback writer refuses
// while the camera memory holds no recording.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/QvSettingParse.h"
#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/Conversions.h"

namespace pelmora {

using namespace v5text;

namespace {

constexpr const char* kMonochrome = "BW";

bool IsWhiteBalanceWord(const std::string& text) {
  static const char* const kWords[] = {"AUTO", "3100K", "5000K", "9000K", "REG", "SET"};
  return std::find(std::begin(kWords), std::end(kWords), text) != std::end(kWords);
}

// A colour temperature is written as its number (the text before the K).
std::string WhiteBalanceValue(const std::string& text) {
  if (text == "AUTO" || text == "REG" || text == "SET") return text;
  return text.substr(0, text.find('K'));
}

bool ListHolds(const std::vector<std::string>& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return TrimBlanks(entry) == text; });
}

// The leading whole number of a "%ld" or "%3d%%" text.
int16_t ChromaValue(const std::string& text) {
  return static_cast<int16_t>(LeadingLong(text.substr(0, text.find('%'))));
}

// A custom recording rate "%ld*": its rate; false for any other text.
bool ReadCustomRateText(const std::string& text, int32_t& rate) {
  if (!Contains(text, "*") || !HasLeadingNumber(text)) return false;
  rate = LeadingLong(text);
  return true;
}

// A custom frame size "%ldx%ld*": its width and height; false for any other text.
bool ReadCustomSizeText(const std::string& text, int32_t& width, int32_t& height) {
  const std::vector<std::string> parts = Fields(text, 'x');
  if (!Contains(text, "*") || parts.size() != 2 || !HasLeadingNumber(parts[0]) ||
      !HasLeadingNumber(parts[1]))
    return false;
  width = LeadingLong(parts[0]);
  height = LeadingLong(parts[1]);
  return true;
}

}  // namespace

// ---- shared steps ----

int CZeloV5Doc::WriteUnlessEqual(int id, const std::string& current, const std::string& text) {
  if (text == current) return 1;
  return SetParamText(id, text);
}

bool CZeloV5Doc::PlaySideWritable() { return IsCameraConnected() && !IsMemoryEmpty(); }

// After a change of R_CFSZ the camera may have moved the trigger selection; the selection
// read before the write is put back when the one after it differs.
int CZeloV5Doc::WriteFrameSizeCode(const std::string& code) {
  const std::string before = GetRecTriggerSelectText();
  const int result = SetParamText(v5set::kFrameSizeCode, code);
  if (result == 0) return 0;
  const std::string after = GetRecTriggerSelectText();
  if (after != before) SetTriggerPosText(before);
  return result;
}

// ---- simple writers ----

int CZeloV5Doc::SetDeviceId(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return WriteUnlessEqual(v5set::kDeviceId, GetParamText(v5set::kDeviceId), text);
}

int CZeloV5Doc::SetScene(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const int32_t scene = LeadingLong(TrimBlanks(text));
  if (scene == GetParamLong(v5set::kRecScene)) return 1;
  return SetParamLong(v5set::kRecScene, scene);
}

// The untrimmed text is compared, the trimmed one written.
int CZeloV5Doc::SetGainText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetRecGainText()) return 1;
  return SetParamText(v5set::kRecGain, TrimBlanks(text));
}

int CZeloV5Doc::SetGammaText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return WriteUnlessEqual(v5set::kRecGamma, GetParamText(v5set::kRecGamma), TrimBlanks(text));
}

int CZeloV5Doc::SetRecMessageText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return WriteUnlessEqual(v5set::kRecMessage, GetParamText(v5set::kRecMessage), TrimBlanks(text));
}

// The knee is always written: "ON" is the camera's "NORMAL".
int CZeloV5Doc::SetKneeText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string t = TrimBlanks(text);
  return SetParamText(v5set::kRecKnee, t == "ON" ? "NORMAL" : t);
}

int CZeloV5Doc::SetEnhanceText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  std::string t = TrimBlanks(text);
  if (t == "NORMAL") t = "MID";
  return WriteUnlessEqual(v5set::kRecEnhance, GetParamText(v5set::kRecEnhance), t);
}

int CZeloV5Doc::SetWhiteBalanceText(const std::string& text) {
  if (!IsCameraConnected() || m_strColourKind == kMonochrome) return 0;
  const std::string t = TrimBlanks(text);
  if (!IsWhiteBalanceWord(t)) return 0;
  if (t == GetRecWhiteBalanceText()) return 1;
  return SetParamText(v5set::kRecWhiteBalance, WhiteBalanceValue(t));
}

int CZeloV5Doc::SetChromaText(const std::string& text) {
  if (!IsCameraConnected() || m_strColourKind == kMonochrome) return 0;
  const std::string t = TrimBlanks(text);
  std::vector<std::string> choices;
  if (GetRecChromaChoices(choices) == 0 || !ListHolds(choices, t)) return 0;
  const int16_t value = ChromaValue(t);
  if (value == GetParamShort(v5set::kRecChroma)) return 1;
  return SetParamShort(v5set::kRecChroma, value);
}

// START, CENTER, END and CUSTOM are written as they are; a percentage becomes a frame offset
// of the recording's frames (rounded away from zero) written after "CUSTOM".
int CZeloV5Doc::SetTriggerPosText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string t = TrimBlanks(text);
  if (t == "START" || t == "CENTER" || t == "END" || t == "CUSTOM")
    return SetParamText(v5set::kRecTriggerSelect, t);
  const std::string number = t.substr(0, t.find('%'));
  if (!HasLeadingNumber(number)) return 0;
  const int32_t offset = QvTriggerOffset(LeadingLong(number), GetRecFrameCount());
  if (SetParamText(v5set::kRecTriggerSelect, "CUSTOM") != 1) return 0;
  return SetTriggerValue(offset);
}

int CZeloV5Doc::SetTriggerValue(int32_t value) {
  if (!IsCameraConnected()) return 0;
  if (GetParamLong(v5set::kRecTriggerValue) == value) return 1;
  return SetParamLong(v5set::kRecTriggerValue, value);
}

// Event recording switched off ends the EVENT method only: a camera recording SINGLE, MULTI or
// any other method keeps it and its blocks (a recording-setting file says "FALSE" for every
// camera that does not record events).
int CZeloV5Doc::SetEventRecording(bool on) {
  if (!IsCameraConnected()) return 0;
  if (on == (GetRecMethodText() == "EVENT")) return 1;
  return SetRecMethodAndBlocks(on ? "EVENT" : "NORMAL", "1");
}

// Both steps are tried; a step the camera refused makes the whole a failure.
int CZeloV5Doc::SetRecMethodAndBlocks(const std::string& method, const std::string& count) {
  if (!IsCameraConnected()) return 0;
  const int blocks = SetMultiBlockCountText(count);
  const int written = SetRecMethod(method);
  return blocks != 0 && written != 0 ? 1 : 0;
}

// ---- playback writers ----

int CZeloV5Doc::SetPlayWhiteBalanceText(const std::string& text) {
  if (!PlaySideWritable() || m_strPlayFilter == kMonochrome) return 0;
  const std::string t = TrimBlanks(text);
  if (!IsWhiteBalanceWord(t)) return 0;
  if (t == GetPlayWhiteBalanceText()) return 1;
  return SetParamText(v5set::kPlayWhiteBalance, WhiteBalanceValue(t));
}

int CZeloV5Doc::SetPlayKneeText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  const std::string t = TrimBlanks(text);
  return SetParamText(v5set::kPlayKnee, t == "ON" ? "NORMAL" : t);
}

int CZeloV5Doc::SetPlayGainText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  if (text == GetPlayGainText()) return 1;
  return SetParamText(v5set::kPlayGain, TrimBlanks(text));
}

int CZeloV5Doc::SetPlayGammaText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  const std::string t = TrimBlanks(text);
  if (t != "OFF" && t != "LOW" && t != "NORMAL") return 0;
  return WriteUnlessEqual(v5set::kPlayGamma, GetPlayGammaText(), t);
}

int CZeloV5Doc::SetPlayChromaText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  const std::string t = TrimBlanks(text);
  std::vector<std::string> choices;
  if (GetPlayChromaChoices(choices) == 0 || !ListHolds(choices, t)) return 0;
  const int16_t value = ChromaValue(t);
  if (value == GetParamShort(v5set::kPlayChroma)) return 1;
  return SetParamShort(v5set::kPlayChroma, value);
}

int CZeloV5Doc::SetPlayRecMessageText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  return WriteUnlessEqual(v5set::kPlayMessage, GetParamText(v5set::kPlayMessage), TrimBlanks(text));
}

// Compared as shown ("MID" shows as "NORMAL"), written as the camera keeps it.
int CZeloV5Doc::SetPlayEnhanceText(const std::string& text) {
  if (!PlaySideWritable()) return 0;
  const std::string t = TrimBlanks(text);
  if (t == GetPlayEnhanceText()) return 1;
  return SetParamText(v5set::kPlayEnhance, t == "NORMAL" ? "MID" : t);
}

// ---- shutter ----

int CZeloV5Doc::SetShutterText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetRecShutterText()) return 1;
  const std::string t = TrimBlanks(text);
  const bool custom = t == "CUSTOM";
  const bool micro = !custom && Contains(t, "us");
  if (!custom && !micro) {
    std::vector<std::string> choices;
    GetShutterChoices(choices);
    if (std::find(choices.begin(), choices.end(), t) == choices.end()) return 0;
    return SetParamText(v5set::kRecShutter, t);
  }
  // A custom exposure is written first; R_SHUTTER stays as it is when that fails.
  const std::string exposure = micro ? t : GetRecCustomShutterText();
  if (SetCustomShutterText(exposure) == 0) return 0;
  return SetParamText(v5set::kRecShutter, "CUSTOM");
}

int CZeloV5Doc::SetCustomShutterText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  int32_t current = 0, unit = 0, step = 0;
  ParseCustomShutterText(GetParamText(v5set::kRecCustomShutter), current, unit, step);
  const std::string t = TrimBlanks(text);
  const std::string number = t.substr(0, t.find("us"));
  const int32_t requested =
      unit == v5set::kNanosecondUnit ? QvMicrosecondsToNanos(number) : LeadingLong(number);
  // The record clamps the request to the camera's limit for the current rate and size; a
  // camera that announced no limits leaves the request as it is.
  if (m_shutterValues.valid == 0)
    m_shutterValues.ParseShutterInfo(GetParamText(v5set::kShutterInfo), requested, unit);
  m_shutterValues.SetValueAndUnit(requested, unit > 0 ? unit : 1);
  int32_t converted = requested;
  if (m_shutterValues.valid != 0 && m_shutterValues.limits.count(m_shutterValues.key) != 0)
    converted = LeadingLong(m_shutterValues.FormatValue());
  if (converted == current) return 1;
  return SetParamText(v5set::kRecCustomShutter,
                      Printf("%d %d %d", static_cast<int>(converted), static_cast<int>(unit),
                             static_cast<int>(step)));
}

bool CZeloV5Doc::IsCustomShutterValid() {
  if (!IsCameraConnected()) return false;
  int32_t value = 0, unit = 0, step = 0;
  return ParseCustomShutterText(GetParamText(v5set::kRecCustomShutter), value, unit, step);
}

bool CZeloV5Doc::IsCustomShutter() {
  return IsCameraConnected() && GetParamText(v5set::kRecShutter) == "CUSTOM";
}

int CZeloV5Doc::RefreshShutterInfo() {
  if (!IsCameraConnected()) return 0;
  m_strShutterText =
      GetParamText(v5set::kRecShutter) == "CUSTOM" ? std::string("CUSTOM") : GetRecShutterText();
  int32_t value = 0, unit = 0, step = 0;
  ParseCustomShutterText(GetParamText(v5set::kRecCustomShutter), value, unit, step);
  if (value >= 0)
    m_shutterValues.ParseShutterInfo(GetParamText(v5set::kShutterInfo), value, unit);
  else
    m_shutterValues.valid = 0;
  RefreshFrameSizeLimit();
  return 1;
}

// ---- recording rate and frame size ----

// The standard entries of R_IFSZ; its first entry is the custom one and is left out.
std::unique_ptr<CIFSZDataManeger> CZeloV5Doc::LoadStandardFrameSizes(const std::string& text, int tableFlag) {
  std::unique_ptr<CIFSZDataManeger> table = CreateFrameSizeTable(tableFlag);
  const std::vector<std::string> entries = Fields(text, ',');
  for (size_t i = 1; i < entries.size(); ++i) {
    try {
      table->AddOrUpdate(CIFSZData(TrimBlanks(entries[i])), false);
    } catch (const CIFSZFormatError&) {
      // A malformed entry offers nothing.
    }
  }
  return table;
}

// The shutter limit in force is the one of the current rate and size.
int CZeloV5Doc::RefreshFrameSizeLimit() {
  const std::unique_ptr<CIFSZDataManeger> table =
      LoadStandardFrameSizes(GetParamText(v5set::kFrameSizeTable));
  m_shutterValues.key = table->FindId(LeadingLong(GetRecRateText()), GetFrameSizeText());
  return 1;
}

std::string CZeloV5Doc::FrameSizeCode(const std::string& rate, const std::string& size,
                                      bool rateChosen) {
  if (rate.empty() || size.empty()) return {};
  const std::unique_ptr<CIFSZDataManeger> table =
      LoadStandardFrameSizes(GetParamText(v5set::kFrameSizeTable));
  const int code = table->FindNearestId(rate, size, rateChosen);
  return code < 0 ? std::string() : Printf("%d", code);
}

// A custom rate ("%ld*") or size ("%ldx%ld*") goes to the custom frame (R_IFSZC), which is
// switched on once the camera took it; a refused write or switch is the writer's failure, and a
// refused write leaves the camera's frame-size mode as it was. A starred text without its
// numbers is refused rather than sent as 0.
int CZeloV5Doc::SetRecordRateText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string rate = TrimBlanks(text);
  if (rate == GetRecRateText()) return 1;
  if (Contains(rate, "*")) {
    int32_t custom = 0, first = 0, width = 0, height = 0;
    if (!ReadCustomRateText(rate, custom)) return 0;
    GetCustomFrameSize(first, width, height);
    return SetCustomFrameSize(custom, width, height, true);
  }
  std::vector<std::string> rates;
  GetRecRateChoices(rates);
  if (std::find(rates.begin(), rates.end(), rate) == rates.end()) return 0;
  const std::string code = FrameSizeCode(rate, GetFrameSizeText(), true);
  if (code.empty()) return 0;
  return WriteFrameSizeCode(code);
}

int CZeloV5Doc::SetFrameSizeText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string size = TrimBlanks(text);
  if (size == GetFrameSizeText()) return 1;
  if (Contains(size, "*")) {
    int32_t first = 0, width = 0, height = 0, oldWidth = 0, oldHeight = 0;
    if (!ReadCustomSizeText(size, width, height)) return 0;
    GetCustomFrameSize(first, oldWidth, oldHeight);
    return SetCustomFrameSize(first, width, height, true);
  }
  std::vector<std::string> sizes;
  GetFrameSizeChoices(sizes);
  if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) return 0;
  const std::string code = FrameSizeCode(GetRecRateText(), size, false);
  if (code.empty()) return 0;
  return WriteFrameSizeCode(code);
}

int CZeloV5Doc::SetRateAndSizeText(const std::string& rateText, const std::string& sizeText) {
  if (!IsCameraConnected()) return 0;
  const std::string rate = TrimBlanks(rateText);
  const std::string size = TrimBlanks(sizeText);
  if (rate == GetRecRateText() && size == GetFrameSizeText()) return 1;
  std::vector<std::string> rates, sizes;
  BuildRateOrSizeChoices(rates, true, rate, size);
  BuildRateOrSizeChoices(sizes, false, rate, size);
  const bool customRate = Contains(rate, "*");
  const bool customSize = Contains(size, "*");
  if (!customRate && std::find(rates.begin(), rates.end(), rate) == rates.end()) return 0;
  if (!customSize && std::find(sizes.begin(), sizes.end(), size) == sizes.end()) return 0;
  if (customRate != customSize) return 0;
  if (customRate) {
    int32_t custom = 0, width = 0, height = 0;
    if (!ReadCustomRateText(rate, custom) || !ReadCustomSizeText(size, width, height)) return 0;
    return SetCustomFrameSize(custom, width, height, true);
  }
  const std::string code = FrameSizeCode(rate, size, true);
  if (code.empty()) return 0;
  return WriteFrameSizeCode(code);
}

int CZeloV5Doc::SetRecFrameRateAndSize(const std::string& rateText, const std::string& sizeText) {
  return SetRateAndSizeText(rateText, sizeText);
}

}  // namespace pelmora
