// JD cameras chained through synchronisation hubs: which cameras synchronise, which one drives
// each hub, and the frame-time reference of every JD camera.

#include <set>

#include "common/camctl/SyncStatusMask.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kSyncParamHubInfo = 1027;    // G_KHUB_INFO
constexpr int kSyncParamMask = 1043;       // G_MMHSYNC
constexpr int kSyncParamFrameTime = 1086;  // G_FRAMETIME
constexpr const char* kHubDrivenPath = "M.0001/F.C/F.D";
constexpr int kStringSyncInit = 150;
constexpr int kStringSyncRetry = 148;
constexpr int kStringFrameTimeNotSet = 830;
constexpr int kStringAskContinue = 831;
constexpr int kStringTrigger = 832;
constexpr int kStringExposure = 833;

}  // namespace

int CZeloBar::UpdateSyncRoles(int irigRequest) {
  const ZeloBarOptions options = Opt();
  if (m_hosts.frame) {
    std::string text = LoadString(kStringSyncInit);
    if (m_syncRetryCount != 0)
      text += "\n" + FormatBarText(LoadString(kStringSyncRetry), {int64_t{m_syncRetryCount}, int64_t{options.sinkRetry}});
    m_hosts.frame->ShowStateMessage(text);
  }
  CKHubConnectInfo topology;
  std::vector<int16_t> hubTriggerNodes, recNodes;
  m_hubTriggerNodes.clear();
  m_jdRecNodes.clear();
  m_hubInfo = CKHubConnectInfo();
  std::set<std::string> hubDrivenKeys, hubNames;
  std::vector<CDevCtlDoc*> hubMasters;
  int result = 0;
  for (const auto& [node, entry] : m_jdCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    const auto n = static_cast<int16_t>(node);
    const std::string hubText = doc->GetParamText(kSyncParamHubInfo);
    topology.Add(n, hubText, doc->m_tableEntry.cid, doc->m_tableEntry.devType, doc->m_tableEntry.name,
                 doc->GetNicknameText());
    int request = 0;
    if (irigRequest != 0) {
      request = options.jdIrigUse != 0 ? 1 : 0;
    } else {
      const std::string current = doc->GetParamText(kSyncParamMask);
      request = !current.empty() && current[0] != '0' ? 1 : 0;
    }
    const int flagA = topology.IsMasterConnected(n);
    const int flagB = topology.IsSlaveConnected(n);
    if (flagA <= 0) request = 0;
    const CSyncStatusMaskParam mask(request, flagA > 0 ? flagA : 0, flagB > 0 ? flagB : 0);
    std::string role;
    if (mask.AnySet()) {
      if (options.chgIrigBoxMaster == 0 && hubText.find(kHubDrivenPath) != std::string::npos) {
        // Driven through the hub: triggered there, no mask or role of its own.
        if (hubDrivenKeys.insert(doc->m_tableEntry.cid).second) hubTriggerNodes.push_back(n);
        result = 1;
        continue;
      }
      role = "Slave";
      if (hubNames.insert(topology.GetMasterHubId(n)).second) {
        hubMasters.push_back(doc);
        hubTriggerNodes.push_back(n);
      }
    } else {
      role = "None";
      recNodes.push_back(n);
    }
    const std::string maskText = mask.ToText();
    if (doc->GetParamText(kSyncParamMask) != maskText) WriteDocParam(doc, kSyncParamMask, "G_MMHSYNC", maskText);
    result = doc->SetMasterSlave(role);
    if (result == 0) AddWarnings({FormatBarText("[%s] G_KHUB_MASTER %s was refused", {doc->GetDisplayName(), role})});
  }
  for (CDevCtlDoc* doc : hubMasters) {
    result = doc->SetMasterSlave("Master");
    if (result == 0) AddWarnings({FormatBarText("[%s] G_KHUB_MASTER Master was refused", {doc->GetDisplayName()})});
  }
  m_hubInfo = topology;
  m_hubTriggerNodes = hubTriggerNodes;
  m_jdRecNodes = recNodes;
  return result == 1 ? 1 : 0;
}

int CZeloBar::SetFrameTimeAll(int apply, int force, int16_t value, std::string& report) {
  if (value == -1) return 1;
  std::vector<std::string> refused;
  for (const auto& [node, entry] : m_jdCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    const int16_t current = doc->GetParamShort(kSyncParamFrameTime);
    const CSyncStatusMaskParam mask(doc->GetParamText(kSyncParamMask));
    const bool synchronised = mask.flags[0] != 0;
    if (apply != 0) {
      if (synchronised && value == 0) value = 1;
      if (current < 0 || current == value) continue;
    } else if (synchronised && current == 0) {
      value = 1;
    } else if (force == 0) {
      continue;
    }
    if (doc->SetParamShort(kSyncParamFrameTime, value) == 0) refused.push_back(doc->GetDisplayName());
  }
  if (refused.empty()) return 1;
  report += FormatBarText(LoadString(kStringFrameTimeNotSet), {LoadString(value != 0 ? kStringExposure : kStringTrigger)});
  report += "\n";
  for (const std::string& title : refused) report += "\t" + title + "\n";
  report += LoadString(kStringAskContinue);
  return 0;
}

}  // namespace pelmora
