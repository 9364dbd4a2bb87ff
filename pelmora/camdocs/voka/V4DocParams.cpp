// The VOKA Eye document's parameter reads and writes: the generic access by id, the read and
// write shapes every setting uses, the fixed answers and the composed reads.

#include <cstdio>

#include "common/camctl/CamCtlBase.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kV4StringTrigger = 832;  // "Trigger"

}  // namespace

// ---- the shapes ----

std::string CV4Doc::ReadConnected(int id, const std::function<std::string()>& offline) {
  if (!IsConnected()) return offline ? offline() : std::string("---");
  return ReadPlain(id);
}

std::string CV4Doc::ReadPlain(int id) const {
  if (m_pCtl == nullptr) return {};
  return m_pCtl->GetText(static_cast<int16_t>(m_nNode), id);
}

int32_t CV4Doc::ReadNumber(int id) const { return VokaReplyField(ReadPlain(id), 1); }

int CV4Doc::WritePlain(int id, const std::string& text) {
  if (m_pCtl == nullptr) return 0;
  return m_pCtl->SetAndWait(static_cast<int16_t>(m_nNode), id, text) ? 1 : 0;
}

int CV4Doc::WriteChanged(int id, const std::string& text, const std::string& current) {
  if (m_pCtl == nullptr) return 0;
  if (text == current) return 1;
  return WritePlain(id, text);
}

int CV4Doc::WriteOnOff(int id, const std::string& text) { return WritePlain(id, text == "OFF" ? "OFF" : "ON"); }

// ---- generic access ----

std::string CV4Doc::GetParamText(int id) {
  if (m_pCtl == nullptr || !IsConnected()) return {};
  return ReadPlain(id);
}

int32_t CV4Doc::GetParamLong(int id) {
  if (m_pCtl == nullptr || !IsConnected()) return 0;
  return ReadNumber(id);
}

int CV4Doc::SetParamText(int id, const std::string& text) {
  if (m_pCtl == nullptr || !IsConnected()) return 0;
  return WritePlain(id, text);
}

int CV4Doc::SetParamLong(int id, int32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return SetParamText(id, text);
}

int CV4Doc::SetParamRange(int id, int32_t minimum, int32_t maximum) {
  char text[48];
  std::snprintf(text, sizeof text, "0 %ld %ld", static_cast<long>(minimum), static_cast<long>(maximum));
  return SetParamText(id, text);
}

// ---- fixed answers ----

int CV4Doc::GetSegmentCount() { return ReadNumber(v4id::kSegmentCount); }
int CV4Doc::RefreshFrameSizeLimit() {
  RefreshFrameRateIndex();
  return 1;
}
std::string CV4Doc::GetRecChromaText() { return IsConnected() ? "100%" : CDevCtlDoc::GetRecChromaText(); }
std::string CV4Doc::GetDepthText() { return IsConnected() ? "10bit" : "---"; }
std::string CV4Doc::GetPlayDepthText() { return IsConnected() ? "10bit" : "---"; }
std::string CV4Doc::GetMemorySizeText() { return IsConnected() ? "25MB" : "---"; }
std::string CV4Doc::GetRecMethodText() {
  if (!IsConnected()) return "---";
  return m_pCtl != nullptr ? "NORMAL" : "";
}
std::string CV4Doc::GetPlayRecMethodText() { return IsConnected() ? "NORMAL" : "---"; }
std::string CV4Doc::GetCurrentSegmentText() { return IsConnected() ? "1" : "---"; }
std::string CV4Doc::GetLowLightRateText() { return m_pCtl != nullptr ? "15pps" : ""; }
std::string CV4Doc::GetRoiText() { return IsConnected() ? "0 0 360 410 0 0" : ""; }
std::string CV4Doc::GetTriggerTimeCaption() { return IsConnected() ? LoadString(kV4StringTrigger) : "---"; }

// ---- R1 reads ----

#define V4_READ_R1(name, id, offline) \
  std::string CV4Doc::name() { return ReadConnected(id, [this] { return offline; }); }

V4_READ_R1(GetRecGainText, v4id::kRecGain, CDevCtlDoc::GetRecGainText())
V4_READ_R1(GetPlayGainText, v4id::kPlayGain, CDevCtlDoc::GetPlayGainText())
V4_READ_R1(GetRecGammaText, v4id::kRecGamma, CDevCtlDoc::GetRecGammaText())
V4_READ_R1(GetPlayGammaText, v4id::kPlayGamma, CDevCtlDoc::GetPlayGammaText())
V4_READ_R1(GetRecKneeText, v4id::kRecKnee, CDevCtlDoc::GetRecKneeText())
V4_READ_R1(GetPlayKneeText, v4id::kPlayKnee, CDevCtlDoc::GetPlayKneeText())
V4_READ_R1(GetRecEnhanceText, v4id::kRecEnhance, CDevCtlDoc::GetRecEnhanceText())
V4_READ_R1(GetPlayEnhanceText, v4id::kPlayEnhance, CDevCtlDoc::GetPlayEnhanceText())
V4_READ_R1(GetRecMessageText, v4id::kRecComment, CDevCtlDoc::GetRecMessageText())
V4_READ_R1(GetPlayMessageText, v4id::kPlayComment, CDevCtlDoc::GetPlayMessageText())
V4_READ_R1(GetRecSceneText, v4id::kRecScene, CDevCtlDoc::GetRecSceneText())
V4_READ_R1(GetRecWhiteBalanceText, v4id::kRecWb, CDevCtlDoc::GetRecWhiteBalanceText())
V4_READ_R1(GetPlayWhiteBalanceText, v4id::kPlayWb, CDevCtlDoc::GetPlayWhiteBalanceText())
V4_READ_R1(GetRecTriggerSelectText, v4id::kRecTrigger, GetOfflineTriggerText())
V4_READ_R1(GetRecRateText, v4id::kRecFrameRate, GetOfflineRecRateText())
V4_READ_R1(GetFrameSizeText, v4id::kRecFrameSize, GetOfflineFrameSizeText())
V4_READ_R1(GetPlayRecRateText, v4id::kPlayFrameRate, std::string("---"))
V4_READ_R1(GetPlayFrameSizeText, v4id::kPlayFrameSize, std::string("---"))
V4_READ_R1(GetPlayTriggerSelectText, v4id::kPlayTrigger, std::string("---"))
V4_READ_R1(GetPlaySceneText, v4id::kPlayScene, std::string("---"))
V4_READ_R1(GetDeviceIdText, v4id::kDeviceId, CDevCtlDoc::GetDeviceIdText())
V4_READ_R1(GetDeviceVersionText, v4id::kDeviceVersion, std::string("---"))
V4_READ_R1(GetVideoOutText, v4id::kVideoOut, std::string("---"))
V4_READ_R1(GetBlackBalanceStateText, v4id::kBlackBalance, std::string("---"))
V4_READ_R1(GetRecBlackBalanceText, v4id::kRecBlackBalance, std::string("---"))
V4_READ_R1(GetPlayBlackBalanceText, v4id::kPlayBlackBalance, std::string("---"))
V4_READ_R1(GetServerModeText, v4id::kServerMode, std::string("---"))
V4_READ_R1(GetDeviceTypeText, v4id::kDeviceType, m_tableEntry.devType)

#undef V4_READ_R1

int32_t CV4Doc::GetRecFrameBytes() { return IsConnected() ? ReadNumber(v4id::kRecFrameSizeValue) : 0; }
int32_t CV4Doc::GetPlayFrameBytes() { return IsConnected() ? ReadNumber(v4id::kPlayFrameSizeValue) : 0; }
int32_t CV4Doc::GetRecFrameCount() { return IsConnected() ? ReadNumber(v4id::kRecFrameCount) : 0; }
std::string CV4Doc::GetShutterInfoText() { return ReadPlain(v4id::kShutterInfo); }

// ---- composed reads ----

std::string CV4Doc::GetIpAddressText() {
  if (!IsConnected()) return "---";
  return VokaIpAddressFromReply(ReadPlain(v4id::kNetwork));
}

std::string CV4Doc::GetMacAddressCode(bool compact) {
  if (!IsConnected()) return "---";
  return VokaMacAddressFromReply(ReadPlain(v4id::kMacAddress), compact);
}

std::string CV4Doc::GetTriggerTimeText() {
  if (!IsConnected()) return "---";
  return VokaTriggerTimeFromReply(ReadPlain(v4id::kRecordTime));
}

// ---- writes ----

int CV4Doc::SetRecordRateText(const std::string& text) {
  if (m_pCtl == nullptr) return 0;
  return WriteChanged(v4id::kRecFrameRate, text, GetRecRateText());
}

int CV4Doc::SetTriggerPosText(const std::string& text) {
  if (m_pCtl == nullptr) return 0;
  return WriteChanged(v4id::kRecTrigger, text, GetRecTriggerSelectText());
}

int CV4Doc::SetTriggerValue(int32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return WritePlain(v4id::kRecTriggerValue, text);
}

int CV4Doc::SetRecBlackBalance(const std::string&) {
  if (m_pCtl == nullptr || !IsConnected()) return 0;
  return WritePlain(v4id::kRecBlackBalance, "ON");
}

}  // namespace pelmora
