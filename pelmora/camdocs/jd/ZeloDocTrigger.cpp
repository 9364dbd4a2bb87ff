// Trigger modes (NORMAL, EVENT, BURST, MULTI(A), MULTI(C)), the master and slave role on the
// synchronisation hub, the sync status mask with its IRIG time source, and the EST mode.
#include "common/camctl/KHubInfo.h"
#include "common/camctl/SyncStatusMask.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/JdTexts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {
namespace {

using jdutil::Trim;

constexpr const char* kJdTriggerModes[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};

std::string JdEstText(CZeloDoc& doc, int id) {
  if (!doc.IsCameraConnected()) return "---";
  const int16_t value = doc.GetParamShort(id);
  if (value == 0) return "OFF";
  if (value == 1) return "ON";
  return "---";
}

std::string JdMultiTriggerText(int16_t value) { return value == 0 ? "MULTI(A)" : "MULTI(C)"; }

}  // namespace

int CZeloDoc::ParseTriggerMode(const std::string& text) {
  for (int i = 0; i < static_cast<int>(std::size(kJdTriggerModes)); ++i)
    if (text == kJdTriggerModes[i]) return i;
  return -1;
}

std::string CZeloDoc::TriggerModeText(int mode) {
  if (mode < 0 || mode >= static_cast<int>(std::size(kJdTriggerModes))) return {};
  return kJdTriggerModes[mode];
}

int CZeloDoc::GetEstModeCode() {
  const bool recording = IsStateArm() || IsStateView() || IsStateRec();
  return (recording ? GetEstModeText() : GetPlayEstModeText()) == "ON" ? 1 : 0;
}

// ---- hub role ----

std::string CZeloDoc::GetSyncRoleText() {
  if (!IsCameraConnected()) return "---";
  const std::string role = GetParamText(jdid::kHubMaster);
  if (role == "M") return "Master";
  if (role == "S") return "Slave";
  return "None";
}

int CZeloDoc::SetMasterSlave(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetSyncRoleText()) return 1;
  const char* code = text == "Master" ? "M" : text == "Slave" ? "S" : "N";
  return SetParamText(jdid::kHubMaster, code);
}

std::string CZeloDoc::GetShutterListText() {
  return IsCameraConnected() ? GetParamText(jdid::kHubInfo) : std::string();
}

std::string CZeloDoc::GetCameraNameText() {
  return IsCameraConnected() ? GetParamText(jdid::kSyncMask) : std::string();
}

std::string CZeloDoc::GetCameraKindText() {
  return IsCameraConnected() ? GetParamText(jdid::kHubSyncState) : std::string();
}

// ---- trigger modes ----

int CZeloDoc::LeaveBurstTrigger(const std::string& select) {
  if (GetRecTriggerSelectText() != "BURST") return 1;
  const int mode = ParseTriggerMode(select);
  if (mode < 0) return 0;
  const int16_t current = GetParamShort(jdid::kRecTriggerSelect);
  if (current == mode) return 1;
  if (current == 4) m_nSavedTriggerSelect = 4;
  return SetParamShort(jdid::kRecTriggerSelect, static_cast<int16_t>(mode));
}

int CZeloDoc::SetRecMethodAndBlocks(const std::string& method, const std::string& count) {
  const std::string mode = Trim(method);
  int ok = 0;
  bool event = false;
  if (mode == "NORMAL") {
    ok = LeaveBurstTrigger("CENTER");
  } else if (mode == "EVENT") {
    ok = LeaveBurstTrigger("CENTER");
    event = true;
  } else if (mode == "BURST") {
    const int blocks = SetMultiBlockCountText(count);
    const int trigger = SetTriggerPosText("BURST");
    ok = blocks == 1 && trigger == 1 ? 1 : 0;
  } else if (mode == "MULTI(A)" || mode == "MULTI(C)") {
    const int leave = LeaveBurstTrigger("CENTER");
    const int method2 = SetRecMethod(mode == "MULTI(C)" ? "Continuous" : "All Blocks");
    ok = leave == 1 && method2 == 1 ? 1 : 0;
  } else {
    // A recording mode the camera does not know changes nothing.
    return 0;
  }
  const int eventResult = SetEventFrame(event);
  const int countResult = SetMultiBlockCountText(count);
  return ok == 1 && eventResult == 1 && countResult == 1 ? 1 : 0;
}

std::string CZeloDoc::GetRecMethodText() {
  if (!IsCameraConnected()) return "---";
  if (GetRecTriggerSelectText() == "BURST") return "BURST";
  if (GetBlockCount() == 1) return GetEventFrameEnable() ? "EVENT" : "NORMAL";
  return JdMultiTriggerText(GetParamShort(jdid::kRecMultiTrigger));
}

std::string CZeloDoc::GetPlayRecMethodText() {
  if (!IsCameraConnected() || IsMemoryEmpty()) return "---";
  if (GetPlayTriggerSelectText() == "BURST") return "BURST";
  if (GetBlockList().GetCount() == 1) return GetEventFrameText().empty() ? "NORMAL" : "EVENT";
  return JdMultiTriggerText(GetParamShort(jdid::kPlayMultiTrigger));
}

std::string CZeloDoc::GetPlayTriggerSelectText() {
  if (!IsCameraConnected()) return "---";
  return TriggerModeText(GetParamShort(jdid::kPlayTriggerSelect));
}

// ---- EST mode ----

std::string CZeloDoc::GetEstModeText() { return JdEstText(*this, jdid::kRecEstMode); }

std::string CZeloDoc::GetPlayEstModeText() { return JdEstText(*this, jdid::kPlayEstMode); }

int CZeloDoc::SetEstSyncCaption(const std::string& text) {
  return SetEstModeText(text == jdtext::Text(jdtext::kInternalSync) ? "OFF" : "ON");
}

std::string CZeloDoc::GetRecSyncCaption() {
  const std::string text = GetEstModeText();
  if (text == "ON") return jdtext::Text(jdtext::kEstSync);
  if (text == "OFF") return jdtext::Text(jdtext::kInternalSync);
  return "---";
}

std::string CZeloDoc::GetPlaySyncCaption() {
  const std::string text = GetPlayEstModeText();
  if (text == "ON") return jdtext::Text(jdtext::kEstSync);
  if (text == "OFF") return jdtext::Text(jdtext::kInternalSync);
  if (text == "---") return "---";
  return {};
}

std::string CZeloDoc::GetEstSelectText() { return GetEstModeText() != "---" ? "EST" : "---"; }

// ---- IRIG and sync time ----

std::string CZeloDoc::GetSyncSourceCaption() {
  if (!IsCameraConnected()) return "---";
  const CSyncStatusMaskParam mask(GetCameraNameText());
  return jdtext::Text(mask.flags[0] == 1 ? jdtext::kIrig : jdtext::kNoneIrig);
}

std::string CZeloDoc::GetTimeSourceCaption() {
  if (!IsCameraConnected()) return "---";
  const CSyncStatusMaskParam mask(GetCameraNameText());
  return jdtext::Text(mask.flags[0] == 1 ? jdtext::kIrigSyncTime : jdtext::kInternalSyncTime);
}

int CZeloDoc::SetSyncSourceCaption(const std::string& text) {
  int irig = 0;
  if (text == jdtext::Text(jdtext::kIrig)) irig = 1;
  else if (text == jdtext::Text(jdtext::kNoneIrig)) irig = 0;
  else return 1;
  // The hub topology of this camera alone, keyed by its CID as the bar's topology is; a camera
  // without hub wiring is missing from it.
  CKHubConnectInfo hub;
  if (const std::string wiring = GetHubPathText(); !wiring.empty()) {
    hub.AddPath(m_nNode, wiring, m_strDisplayLine, GetNicknameText(), GetDeviceTypeText(), GetCidText());
    hub.Sort();
  }
  // A node the hub information does not know answers -1 and counts as connected.
  const int first = hub.FirstLinkTest(m_nNode) != 0 ? 1 : 0;
  const int second = hub.SecondLinkTest(m_nNode) != 0 ? 1 : 0;
  CSyncStatusMaskParam mask(irig, irig, second);
  mask.flags[3] = first || second ? 1 : 0;
  mask.flags[4] = 1;
  SetCameraNameIfDifferent(mask.ToText());
  return 1;
}

int CZeloDoc::SetTimeSourceCaption(const std::string& text) {
  int irig = 0;
  if (text == jdtext::Text(jdtext::kIrigSyncTime) || text == jdtext::Text(jdtext::kIrigKHubTime))
    irig = 1;
  else if (text == jdtext::Text(jdtext::kInternalSyncTime))
    irig = 0;
  else
    return 0;
  CSyncStatusMaskParam mask(GetCameraNameText());
  mask.flags[0] = static_cast<uint8_t>(irig);
  return SetCameraNameIfDifferent(mask.ToText());
}

}  // namespace pelmora
