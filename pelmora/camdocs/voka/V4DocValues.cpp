// The VOKA Eye values that the document converts on the way: the shutter (a mode and a custom
// value in nanoseconds), the sensor gain codes, the trigger interface's polarity field, the
// play-rate code and the frame-rate index.

#include <algorithm>
#include <cstdio>

#include "common/camctl/CamCtlBase.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaTexts.h"

namespace pelmora {

namespace {

constexpr int32_t kV4NanoUnit = 1000000000;

}  // namespace

// ---- shutter ----

std::string CV4Doc::GetRecShutterText() {
  if (!IsConnected()) return GetOfflineShutterText();
  const std::string mode = ReadPlain(v4id::kRecShutter);
  return mode == "CUSTOM" ? GetRecCustomShutterText() : mode;
}

std::string CV4Doc::GetPlayShutterText() {
  if (!IsConnected()) return "---";
  const std::string mode = ReadPlain(v4id::kPlayShutter);
  return mode == "CUSTOM" ? GetPlayCustomShutterText() : mode;
}

int CV4Doc::SetShutterText(const std::string& text) {
  if (m_pCtl == nullptr) return 0;
  return WritePlain(v4id::kRecShutter, text.find("us") != std::string::npos ? "CUSTOM" : text);
}

int CV4Doc::SetCustomShutterText(const std::string& text) {
  const uint32_t nanos = VokaShutterTextNanos(text);
  if (m_pCtl == nullptr) return 0;
  char value[24];
  std::snprintf(value, sizeof value, "%lu", static_cast<unsigned long>(nanos));
  const int sent = WritePlain(v4id::kRecCustomShutter, value);
  m_shutterValues.SetValue(static_cast<int32_t>(std::min<uint32_t>(nanos, INT32_MAX)));
  return sent;
}

std::string CV4Doc::GetRecCustomShutterText() {
  if (!IsConnected()) return CDevCtlDoc::GetRecCustomShutterText();
  return VokaCustomShutterText(ReadPlain(v4id::kRecCustomShutter));
}

std::string CV4Doc::GetPlayCustomShutterText() {
  if (!m_shutterRecordValid) return "---";
  return VokaCustomShutterText(GetParamText(v4id::kPlayCustomShutter));
}

int CV4Doc::GetShutterUnitPos() {
  const size_t at = GetRecCustomShutterText().find("us");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CV4Doc::RefreshShutterInfo() {
  m_shutterRecordValid = true;
  const std::vector<std::string> fields = VokaSplitBlanks(GetRecCustomShutterText());
  const uint32_t nanos = fields.empty() ? 0 : VokaShutterTextNanos(fields.front());
  m_shutterValues.Set(GetShutterInfoText(), static_cast<int32_t>(std::min<uint32_t>(nanos, INT32_MAX)),
                      kV4NanoUnit);
  RefreshFrameRateIndex();
  return 1;
}

// ---- sensor gain ----

std::string CV4Doc::GetRecSensorGainCode() { return ReadConnected(v4id::kRecSensorGain, nullptr); }

std::string CV4Doc::GetPlaySensorGainCode() {
  if (m_pCtl == nullptr || !IsConnected()) return "----";
  return ReadPlain(v4id::kPlaySensorGain);
}

int CV4Doc::SetRecSensorGain(const std::string& code) {
  if (m_pCtl == nullptr) return 0;
  return WriteChanged(v4id::kRecSensorGain, code, GetRecSensorGainCode());
}

int CV4Doc::SetPlaySensorGain(const std::string& code) {
  if (m_pCtl == nullptr) return 0;
  WriteChanged(v4id::kPlaySensorGain, code, GetPlaySensorGainCode());
  return 1;
}

int CV4Doc::SetRecSensorGainText(const std::string& text) {
  const std::string code = VokaGainTextToCode(text);
  return code.empty() ? 0 : SetRecSensorGain(code);
}

int CV4Doc::SetPlaySensorGainText(const std::string& text) {
  const std::string code = VokaGainTextToCode(text);
  return code.empty() ? 0 : SetPlaySensorGain(code);
}

std::string CV4Doc::GetSensorGainDbText() { return VokaGainCodeToText(GetRecSensorGainCode()); }
std::string CV4Doc::GetRecSensorGainText() { return GetSensorGainDbText(); }
std::string CV4Doc::GetPlaySensorGainText() { return VokaGainCodeToText(GetPlaySensorGainCode()); }

// ---- trigger interface ----

namespace {

std::string V4TriggerField(const std::string& reply, size_t index) {
  const std::vector<std::string> fields = VokaSplitBlanks(reply);
  return index < fields.size() ? fields[index] : std::string("---");
}

}  // namespace

std::string CV4Doc::GetTrigIfTypeText() {
  if (m_pCtl == nullptr) return "---";
  return V4TriggerField(IsConnected() ? ReadPlain(v4id::kTriggerIf) : "--- --- ---", 0);
}

std::string CV4Doc::GetTrigIfPolarity1Text() {
  if (m_pCtl == nullptr) return "---";
  return V4TriggerField(IsConnected() ? ReadPlain(v4id::kTriggerIf) : "--- --- ---", 1);
}

int CV4Doc::SetTrigIfPolarity1(const std::string& text) {
  if (m_pCtl == nullptr) return 0;
  // A reply without its three fields cannot be written back whole: nothing is sent.
  const std::string value = VokaTriggerInterfaceWithPolarity(ReadPlain(v4id::kTriggerIf), text);
  if (value.empty()) return 0;
  return WritePlain(v4id::kTriggerIf, value);
}

// ---- play rate ----

std::string CV4Doc::GetPlayRateCode() { return ReadPlain(v4id::kPlayRate); }

int CV4Doc::SetPlayRateCode(const std::string& code) {
  if (m_pCtl == nullptr) return 0;
  return WriteChanged(v4id::kPlayRate, code, GetPlayRateCode());
}

int CV4Doc::SetPlayRateIndex(int index) { return SetPlayRateCode(std::to_string(7 - index)); }

int CV4Doc::ApplyPlayRate() {
  m_playRates.SetIndex(m_playRates.ForwardLast());
  return SetPlayRateIndex(m_playRates.GetIndex());
}

int CV4Doc::SetPlayRateText(const std::string& text) {
  if (!m_playRates.SelectText(text, kPlayRateListKind)) return 0;
  SetPlayRateIndex(m_playRates.GetIndex());
  return 1;
}

// The text in the form the table offers its entries (what SetPlayRateText selects by).
std::string CV4Doc::GetPlayRateText() const { return m_playRates.GetSlowRateText(); }

int CV4Doc::SelectPlayRateText(const std::string& text) {
  if (text.empty()) return 0;
  return m_playRates.SelectText(text, kPlayRateListKind) ? 1 : 0;
}

// ---- frame rate ----

void CV4Doc::RefreshFrameRateIndex() {
  std::vector<std::string> list;
  GetRecRateChoices(list);
  const std::string current = GetRecRateText();
  const auto it = std::find(list.begin(), list.end(), current);
  m_frameRateIndex = it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

}  // namespace pelmora
