// Settings sent once per camera unit: nodes of one generation that share a device type code and
// camera-table key are one camera, so live switch, video output, time stamp, synchronisation
// setting, inquiry, PC lock and frame-time kind reach each unit once. Every operation keeps its
// own set of the units it handled.

#include <QTimer>

#include <algorithm>
#include <ctime>

#include "common/camctl/CamDevice.h"
#include "common/camctl/SyncStatusMask.h"
#include "common/camctl/ZeloManage.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/TickCount.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kUnitParamDevType = 1017;    // QV and WK: the device type code the camera reports
constexpr int kUnitParamJdDevType = 1015;  // JD: the same
constexpr int kUnitParamJdTableKey = 1013;
constexpr int kUnitParamVideoSel = 1026;   // G_VIDEOSEL
constexpr int kUnitParamJdVideoSel = 1037;
constexpr int kUnitParamJdSyncMask = 1043;  // G_MMHSYNC
constexpr int kUnitParamSyncSetting = 1003;
constexpr int kStringVideoSelecting = 64;
constexpr int kStringPcLocked = 289;
// How often a held video select looks whether its controller is free (milliseconds).
constexpr int kHeldSelectRetryMs = 20;

std::string TrimUnitText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The key "%s,%ld" of a node's device record; empty when the node has none.
std::string DeviceRecordKey(CDraloCtl* ctl, bool qv, int16_t node) {
  CZeloManageBase* manager = ctl ? ctl->Manager() : nullptr;
  if (manager == nullptr) return {};
  std::string type;
  int64_t number = 0;
  bool found = false;
  if (qv) {
    CZeloV5Device device;
    found = manager->GetDeviceRecord(node, device);
    type = device.deviceType, number = device.cameraId;
  } else {
    CZeloV6Device device;
    found = manager->GetDeviceRecord(node, device);
    type = device.deviceType, number = device.cameraId;
  }
  if (!found) return {};
  return FormatBarText("%s,%ld", {type, number});
}

// The camera a refused write names: its document's display title, else the node number.
std::string UnitCameraName(const CameraMap& map, int node) {
  const auto it = map.find(static_cast<uint16_t>(node));
  if (it != map.end() && it->second.doc != nullptr) return it->second.doc->GetDisplayName();
  return "node " + std::to_string(node);
}

}  // namespace

bool CZeloBar::IsCameraBusy(CDevCtlDoc* doc, const CameraMap& map) {
  if (doc->IsState("BUSY")) return true;
  for (const auto& [node, entry] : map)
    if (entry.doc && entry.doc != doc && entry.doc->m_tableEntry.devType == doc->m_tableEntry.devType &&
        entry.doc->m_tableEntry.cid == doc->m_tableEntry.cid && entry.doc->IsState("BUSY"))
      return true;
  return false;
}

std::string CZeloBar::UnitKey(CDevCtlDoc* doc) {
  if (doc == nullptr) return {};
  std::string type;
  if (doc->IsCameraConnected())
    type = TrimUnitText(doc->GetParamText(doc->m_tableEntry.IsJdSeries() ? kUnitParamJdDevType : kUnitParamDevType));
  if (type.empty()) type = doc->m_tableEntry.devType;
  return type + "," + doc->m_tableEntry.cid;
}

int CZeloBar::WriteDocParam(CDevCtlDoc* doc, int id, const char* name, const std::string& value) {
  const int result = doc->SetParamText(id, value);
  if (result == 0)
    AddWarnings({FormatBarText("[%s] %s %s was refused", {doc->GetDisplayName(), std::string(name), value})});
  return result;
}

// ---- live image and video output of the other units ----

void CZeloBar::SetLiveOthersOf(CDraloCtl* ctl, const CameraMap& map, bool qv, int value, int excluded) {
  if (ctl == nullptr) return;
  CSameDataCheckStr units;
  if (excluded != 0) {
    const std::string key = DeviceRecordKey(ctl, qv, static_cast<int16_t>(excluded));
    if (!key.empty()) units.Add(key, std::string());
  }
  std::vector<CDevCtlDoc*> docs;
  CollectInListOrder(map, true, docs);
  const int count = qv ? static_cast<int>(docs.size()) : ctl->NodeCount();
  for (int i = 1; i <= count; ++i) {
    const auto node = static_cast<int16_t>(i);
    if (i == excluded || !ctl->IsConnected(node)) continue;
    const std::string key = DeviceRecordKey(ctl, qv, node);
    if (key.empty() || !units.Add(key, std::string())) continue;
    try {
      if (!ctl->GetBoolean(node, kIdLive) || ctl->GetBoolean(node, kIdLiveAlt) == (value != 0)) continue;
    } catch (const std::exception& e) {
      Log(std::string("CZeloBar::SetLiveOthers: ") + e.what());
      continue;
    }
    bool allowed = value == 0 || !qv;
    if (!allowed && static_cast<size_t>(i) <= docs.size()) {
      CDevCtlDoc* doc = docs[static_cast<size_t>(i) - 1];
      allowed = doc->ShowsImage() && !IsCameraBusy(doc, map);
    }
    if (!allowed) continue;
    const bool done = value != 0 ? ctl->LiveStartAndWait(node) : ctl->LiveStopAndWait(node);
    if (!done) Log(FormatBarText("CZeloBar::SetLiveOthers: node %d refused live %d", {int64_t{i}, int64_t{value}}));
  }
  if (value == 0)
    for (CDevCtlDoc* doc : docs) doc->ResetLiveTiming();
}

int CZeloBar::SetVideoSelectFor(const CDevCtlDoc& doc, int on) {
  const bool wk = doc.m_tableEntry.IsWkSeries();
  CDraloCtl* ctl = wk ? m_pV6Ctl.get() : m_pV5Ctl.get();
  if (m_heldVideoSelects.empty() && (ctl == nullptr || ctl->PendingCode() == 0))
    return SetVideoSelectOf(ctl, on, doc.m_nNode);
  m_heldVideoSelects.push_back({wk, doc.m_nNode, on, ulvo::GetTickCount()});
  if (m_heldVideoSelects.size() == 1) QTimer::singleShot(kHeldSelectRetryMs, this, [this] { SendHeldVideoSelects(); });
  return 1;
}

void CZeloBar::SendHeldVideoSelects() {
  while (!m_heldVideoSelects.empty()) {
    const HeldVideoSelect next = m_heldVideoSelects.front();
    CDraloCtl* ctl = next.wk ? m_pV6Ctl.get() : m_pV5Ctl.get();
    if (ctl != nullptr && ctl->PendingCode() != 0 && ulvo::GetTickCount() - next.heldAt < ctl->CommandTimeout()) {
      QTimer::singleShot(kHeldSelectRetryMs, this, [this] { SendHeldVideoSelects(); });
      return;
    }
    m_heldVideoSelects.erase(m_heldVideoSelects.begin());
    SetVideoSelectOf(ctl, next.on, next.node);
  }
}

void CZeloBar::SetQvLiveOthers(int value, int excluded) { SetLiveOthersOf(m_pV5Ctl.get(), m_qvCameras, true, value, excluded); }
void CZeloBar::SetWkLiveOthers(int value, int excluded) { SetLiveOthersOf(m_pV6Ctl.get(), m_wkCameras, false, value, excluded); }

void CZeloBar::SetVideoOutOf(CDraloCtl* ctl, int value, int excluded, bool showMessage) {
  if (showMessage && m_hosts.frame) m_hosts.frame->ShowStateMessage(LoadString(kStringVideoSelecting));
  if (ctl == nullptr) return;
  const bool qv = ctl == m_pV5Ctl.get();
  CSameDataCheckStr units;
  if (excluded != 0) {
    const std::string key = DeviceRecordKey(ctl, qv, static_cast<int16_t>(excluded));
    if (!key.empty()) units.Add(key, std::string());
  }
  const int count = ctl->NodeCount();
  for (int i = 1; i <= count; ++i) {
    const auto node = static_cast<int16_t>(i);
    if (i == excluded || !ctl->IsConnected(node)) continue;
    const std::string key = DeviceRecordKey(ctl, qv, node);
    if (key.empty() || !units.Add(key, std::string())) continue;
    if ((ctl->GetText(node, kUnitParamVideoSel) == "ON") == (value == 1)) continue;
    const std::string text = value == 1 ? "ON" : "OFF";
    if (!ctl->SetAndWait(node, kUnitParamVideoSel, text))
      AddWarnings({FormatBarText("[%s] G_VIDEOSEL %s was refused", {UnitCameraName(qv ? m_qvCameras : m_wkCameras, i), text})});
  }
}

void CZeloBar::SetQvVideoOut(int value, int excluded, bool showMessage) {
  SetVideoOutOf(m_pV5Ctl.get(), value, excluded, showMessage);
}
void CZeloBar::SetWkVideoOut(int value, int excluded, bool showMessage) {
  SetVideoOutOf(m_pV6Ctl.get(), value, excluded, showMessage);
}

void CZeloBar::SetJdVideoOut(int value, int excluded, bool showMessage) {
  if (showMessage && m_hosts.frame) m_hosts.frame->ShowStateMessage(LoadString(kStringVideoSelecting));
  try {
    auto jdKey = [&](int16_t node) {
      return m_zeloCtl.GetStringValue(node, kUnitParamJdDevType) + "," +
             m_zeloCtl.GetStringValue(node, kUnitParamJdTableKey);
    };
    CSameDataCheckStr units;
    if (excluded != 0 && m_zeloCtl.IsNodeActive(static_cast<int16_t>(excluded)))
      units.Add(jdKey(static_cast<int16_t>(excluded)), std::string());
    const int count = m_zeloCtl.GetConnectionRegSize();
    for (int i = 1; i <= count; ++i) {
      const auto node = static_cast<int16_t>(i);
      if (i == excluded || !m_zeloCtl.IsNodeActive(node)) continue;
      if (!units.Add(jdKey(node), std::string())) continue;
      if (!m_zeloCtl.SetBooleanAndWait(node, kUnitParamJdVideoSel, value != 0))
        AddWarnings({FormatBarText("[%s] G_VIDEOSEL %d was refused", {UnitCameraName(m_jdCameras, i), int64_t{value}})});
    }
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::SetJdVideoOut: ") + e.what());
  }
}

// ---- time stamps ----

bool CZeloBar::SetTimeStamps(bool skipQvWk) {
  const std::time_t now = m_hosts.now ? m_hosts.now() : std::time(nullptr);
  const ulvo::LocalTime t = ulvo::toLocalTime(now);
  const std::string stamp = FormatBarText("%02d%02d%02d%02d%02d%02d",
                                          {int64_t{t.year - 2000}, int64_t{t.month}, int64_t{t.day},
                                           int64_t{t.hour}, int64_t{t.minute}, int64_t{t.second}});
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  if (docs.empty()) return false;
  CSameDataCheckStr units;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    const CTormavexJdtblParam& entry = doc->m_tableEntry;
    if (entry.IsJdSeries()) {
      const CSyncStatusMaskParam mask(doc->GetParamText(kUnitParamJdSyncMask));
      if (mask.flags[0] != 0) continue;
    } else if (entry.IsQvSeries() || entry.IsWkSeries()) {
      if (skipQvWk || m_resyncOnly) continue;
      if (doc->GetIrigSyncText() == "ON" && doc->GetSyncModeText() == "EXT") continue;
    }
    if (!units.Add(UnitKey(doc), std::string())) continue;
    // A JD camera keeps its clock in its own date-time parameter, which its document writes.
    const int answer = entry.IsJdSeries() ? doc->SetDateTime(stamp) : doc->SetCameraDateTime(stamp);
    if (answer != 1) return false;
  }
  return true;
}

// ---- synchronisation setting, inquiry, PC lock, frame-time kind ----

bool CZeloBar::CopySyncSettingOf(CDraloCtl* ctl, const CameraMap& map, int master, const std::vector<int>& slaves) {
  if (ctl == nullptr) return false;
  std::vector<CDevCtlDoc*> docs;
  CollectInListOrder(map, false, docs);
  const auto masterIt = std::find_if(docs.begin(), docs.end(), [&](CDevCtlDoc* d) { return d->m_nNode == master; });
  if (masterIt == docs.end()) return false;
  const auto node = static_cast<int16_t>(master);
  if (!ctl->InquiryAndWait(node, kUnitParamSyncSetting, std::string())) return false;
  const std::string text = ctl->GetText(node, kUnitParamSyncSetting);
  if (text.empty()) return false;
  const bool qv = ctl == m_pV5Ctl.get();
  CSameDataCheckStr units;
  int result = 1;
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected()) continue;
    if (qv ? !doc->m_tableEntry.IsQvSeries() : !doc->m_tableEntry.IsWkSeries()) continue;
    const bool member = doc->m_nNode == master ||
                        std::find(slaves.begin(), slaves.end(), static_cast<int>(doc->m_nNode)) != slaves.end();
    if (!member || !units.Add(UnitKey(doc), std::string())) continue;
    result = WriteDocParam(doc, kUnitParamSyncSetting, "sync setting", text);
    if (result == 0) return false;
  }
  return result != 0;
}

bool CZeloBar::CopyQvSyncSetting() { return CopySyncSettingOf(m_pV5Ctl.get(), m_qvCameras, m_qvSyncMaster, m_qvSyncSlaves); }
bool CZeloBar::CopyWkSyncSetting() { return CopySyncSettingOf(m_pV6Ctl.get(), m_wkCameras, m_wkSyncMaster, m_wkSyncSlaves); }

bool CZeloBar::InquireUnitsOf(CDraloCtl* ctl, const CameraMap& map, int& flag) {
  flag = 1;
  bool allDone = true;
  CSameDataCheckStr units;
  for (const auto& [node, entry] : map) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || units.Contains(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    if (!doc->IsCameraConnected()) continue;
    const bool done = ctl != nullptr && ctl->InqAllAndWait(static_cast<int16_t>(node));
    units.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid);
    if (!done) {
      allDone = false;
      Log(FormatBarText("CZeloBar: the inquiry of node %d failed", {int64_t{node}}));
    }
  }
  flag = 0;
  return allDone;
}

bool CZeloBar::InquireQvUnits() { return InquireUnitsOf(m_pV5Ctl.get(), m_qvCameras, m_inquiringQv); }
bool CZeloBar::InquireWkUnits() { return InquireUnitsOf(m_pV6Ctl.get(), m_wkCameras, m_inquiringWk); }

int CZeloBar::CheckPcLockOf(const CameraMap& map) {
  std::vector<std::string> wanted;
  std::string listed;
  for (const auto& [node, entry] : map) {
    if (entry.doc == nullptr) continue;
    const std::string lock = entry.doc->GetLockText(true);
    if (lock == "PC" || lock == "BOTH") {
      wanted.push_back("PCULK");
      listed += "  " + entry.doc->m_tableEntry.name + "\n";
    } else {
      wanted.push_back(lock);
    }
  }
  if (listed.empty()) return 1;
  const int answer = pw::messageBox(FormatBarText(LoadString(kStringPcLocked), {listed}), {},
                                    pw::MB_YESNO | pw::MB_ICONWARNING, BoxOwner());
  if (answer != pw::IDYES || wanted.size() != map.size()) return 1;
  size_t i = 0;
  for (const auto& [node, entry] : map) {
    const std::string& value = wanted[i++];
    if (entry.doc == nullptr || !entry.doc->IsCameraConnected()) continue;
    if (entry.doc->GetLockText(false) == value) continue;
    if (entry.doc->SetLockText(value) == 0)
      AddWarnings({FormatBarText("[%s] L_LOCK %s was refused", {entry.doc->GetDisplayName(), value})});
  }
  return 1;
}

int CZeloBar::CheckQvPcLock() { return CheckPcLockOf(m_qvCameras); }
int CZeloBar::CheckWkPcLock() { return CheckPcLockOf(m_wkCameras); }

int CZeloBar::SetFrameTimeKindOf(const CameraMap& map, int kind) {
  if (kind != 0 && kind != 1) return 0;
  const std::string text = kind == 1 ? "EXPOSURE" : "TRIGGER";
  CSameDataCheckStr units;
  for (const auto& [node, entry] : map) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected() || !(doc->IsStateView() || doc->IsStateReady())) continue;
    if (!units.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    if (doc->GetFrameTimeText(true) == text) continue;
    if (doc->SetFrameTime(text) == 0)
      AddWarnings({FormatBarText("[%s] G_FRAMETIME %s was refused", {doc->GetDisplayName(), text})});
  }
  return 1;
}

int CZeloBar::SetQvFrameTimeKind(int kind) { return SetFrameTimeKindOf(m_qvCameras, kind); }
int CZeloBar::SetWkFrameTimeKind(int kind) { return SetFrameTimeKindOf(m_wkCameras, kind); }

}  // namespace pelmora
