// Lookups by generation and name, and the commands that address every camera at once.
#include <QElapsedTimer>

#include <algorithm>
#include <exception>

#include "common/camctl/ZeloManage.h"
#include "platform/com/dispatch_driver.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace {
// How often a wait for the controllers' pending commands looks again.
constexpr uint32_t kPendingPollMs = 10;
}  // namespace

using namespace cambar;

namespace {

// The time-out of the inquiry of every JD camera's parameters.
constexpr uint32_t kInquireAllJdTimeoutMs = 600000;
constexpr platform::com::DISPID kJdLiveAutoStartDispid = 171;

// One call of the V3 control; a failing call (which raises) counts as a failed command.
template <typename F>
int ControlCall(F&& call) {
  try {
    return call() ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

CDevCtlDoc* CZeloBar::FindDocByType(int generation, int node) const {
  switch (generation) {
    case kGenJd: return FindJdDoc(node);
    case kGenQv: return FindQvDoc(node);
    case kGenWk: return FindWkDoc(node);
    default: return nullptr;  // the VOKA Eye is not reachable this way
  }
}

ICameraChildFrame* CZeloBar::FindFrameByType(int generation, int node) const {
  switch (generation) {
    case kGenJd: return FindJdFrame(node);
    case kGenQv: return FindQvFrame(node);
    case kGenWk: return FindWkFrame(node);
    case kGenVoka: return FindVokaFrame(node);
    default: return nullptr;
  }
}

CDevCtlDoc* CZeloBar::FindDocByName(const std::string& name) const {
  for (const CameraMap* map : {&m_jdCameras, &m_qvCameras, &m_wkCameras, &m_vokaCameras})
    if (CDevCtlDoc* doc = FindByName(*map, name)) return doc;
  return nullptr;
}

int CZeloBar::ArmV5() {
  if (m_qvCameras.empty()) return 1;
  return m_pV5Ctl && m_pV5Ctl->ArmAndWait(0) ? 1 : 0;
}

int CZeloBar::ArmV6() {
  if (m_wkCameras.empty()) return 1;
  return m_pV6Ctl && m_pV6Ctl->ArmAndWait(0) ? 1 : 0;
}

int CZeloBar::ArmJd() {
  if (m_jdCameras.empty()) return 1;
  int viewResult = 0;
  for (const auto& [node, entry] : m_jdCameras) {
    if (entry.doc && entry.doc->IsStateReady()) {
      viewResult = ControlCall([&] { return m_zeloCtl.View2(0); });
      m_jdViewBeforeArm = 1;
    }
  }
  if (m_jdViewBeforeArm) return viewResult;
  return ControlCall([&] { return m_zeloCtl.Arm2(0); });
}

int CZeloBar::RecAll() {
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  int result = 0;
  for (int16_t node : m_hubTriggerNodes) result = ControlCall([&] { return m_zeloCtl.KHubTrig2(node); });
  if (!m_hubTriggerNodes.empty()) {
    for (int16_t node : m_jdRecNodes) result = ControlCall([&] { return m_zeloCtl.Rec2(node); });
  } else if (!m_jdRecNodes.empty()) {
    result = ControlCall([&] { return m_zeloCtl.Rec2(0); });
  }
  if (!m_qvCameras.empty() && m_pV5Ctl) result = m_pV5Ctl->RecAndWait(0) ? 1 : 0;
  if (!m_wkCameras.empty() && m_pV6Ctl) result = m_pV6Ctl->RecAndWait(0) ? 1 : 0;
  for (const auto& [node, entry] : m_vokaCameras)
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(entry.doc)) result = ops->RecordCamera();
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
  StartAcqDevices();
  return result;
}

int CZeloBar::StopAll() {
  int result = 0;
  if (!m_jdCameras.empty()) result = ControlCall([&] { return m_zeloCtl.Stop2(0); });
  for (CDraloCtl* ctl : {m_pV5Ctl.get(), m_pV6Ctl.get()}) {
    const CameraMap& map = ctl == m_pV5Ctl.get() ? m_qvCameras : m_wkCameras;
    if (map.empty() || ctl == nullptr) continue;
    if (ctl->Manager()) ctl->Manager()->Command(0, kZeloSet1557);  // L_STOP
    result = ctl->StopAndWait(0) ? 1 : 0;
  }
  for (const auto& [node, entry] : m_vokaCameras)
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(entry.doc)) result = ops->StopCamera();
  StopAcqDevices();
  return result;
}

void CZeloBar::WaitPendingCommands() {
  const auto pending = [this] {
    for (CDraloCtl* ctl : {m_pV5Ctl.get(), m_pV6Ctl.get()})
      if (ctl && ctl->PendingCode() != 0) return true;
    return false;
  };
  uint32_t limit = 0;
  for (CDraloCtl* ctl : {m_pV5Ctl.get(), m_pV6Ctl.get()})
    if (ctl) limit = std::max(limit, ctl->CommandTimeout());
  for (uint32_t waited = 0; pending() && waited < limit; waited += kPendingPollMs) PumpFor(kPendingPollMs);
}

int CZeloBar::InquireAllJd() {
  m_suppressJdEvents = 1;
  const uint32_t usual = m_zeloCtl.CommandTimeout();
  m_zeloCtl.SetCommandTimeout(kInquireAllJdTimeoutMs);
  const int result = m_zeloCtl.InqAll2AndWait(0) ? 1 : 0;
  m_zeloCtl.SetCommandTimeout(usual);
  m_suppressJdEvents = 0;
  return result;
}

int CZeloBar::SetJdVideoSelect(int value, int node) {
  if (!m_zeloCtl.IsNodeActive(static_cast<int16_t>(node))) return 0;
  return m_zeloCtl.SetBooleanAndWait(static_cast<int16_t>(node), kParamVideoSelect, value != 0) ? 1 : 0;
}

void CZeloBar::SetJdLive(int value, int excluded, bool wait) {
  const ZeloBarOptions options = Opt();
  if (value != 0 && !options.liveEnable) return;
  bool switchedOff = false;
  for (const auto& [node, entry] : m_jdCameras) {
    const auto n = static_cast<int16_t>(node);
    if (n == excluded || !m_zeloCtl.IsNodeActive(n)) continue;
    try {
      if (m_zeloCtl.GetBooleanValue(n, kParamJdLive) == (value != 0)) continue;
      // Stop, play, view, arm and loop play take a change of the live display.
      const int32_t mode = m_zeloCtl.GetLongValue(n, kParamJdMode);
      if (mode != 3 && mode != 4 && mode != 5 && mode != 6 && mode != 18) continue;
      if (!m_zeloCtl.SetBooleanAndWait(n, kParamJdLive, value != 0)) {
        const std::string name = entry.doc ? entry.doc->GetDisplayName() : "node " + std::to_string(node);
        AddWarnings({"[" + name + "] live display " + std::to_string(value) + " was refused"});
      } else if (value == 0) {
        switchedOff = true;
      }
    } catch (const ulvo::ulvoException& e) {  // a read the control refused
      Log("CZeloBar::SetJdLive: " + e.message);
    } catch (const std::exception& e) {
      Log(std::string("CZeloBar::SetJdLive: ") + e.what());
    }
  }
  if (value == 0)
    for (const auto& [node, entry] : m_jdCameras)
      if (entry.doc && entry.doc->IsCameraConnected()) entry.doc->ResetLiveTiming();
  if (switchedOff && wait && options.liveOffDelayMs > 0) PumpFor(static_cast<uint32_t>(options.liveOffDelayMs));
}

void CZeloBar::SetJdLiveAutoStart(bool on) {
  if (!m_zeloCtl.HasControl()) return;
  platform::com::DispatchDriver(platform::com::ComPtr<platform::com::IDispatch>(m_zeloCtl.Control()))
      .setProperty(kJdLiveAutoStartDispid, platform::com::Variant(on));
}

int CZeloBar::ConnectJd() {
  m_connectionComplete = 0;
  try {
    if (m_zeloCtl.GetConnectionRegSize() != 0) m_zeloCtl.Disconnect();
    if (m_jdCameras.empty()) {
      m_jdRoundDone = true;
      return 0;
    }
    if (m_zeloCtl.GetConnectionSize() > 0) return 0;
    m_zeloCtl.SetConnectedSettingsMode(false);
    m_jdConnectWait = -1;
    SetJdLiveAutoStart(false);
    m_zeloCtl.Connect(static_cast<int16_t>(m_jdConnectType));
    return 1;
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::ConnectJd: ") + e.what());
    return 0;
  }
}

int CZeloBar::ConnectVoka() {
  m_connectionComplete = 0;
  m_vokaRoundDone = false;
  if (m_vokaCameras.empty()) {
    m_vokaRoundDone = true;
    return 1;
  }
  CDevCtlDoc* doc = m_vokaCameras.begin()->second.doc;
  if (m_pVokaCtl && doc) {
    m_pVokaCtl->SetIpAddress(doc->m_tableEntry.ipAddress);
    m_pVokaCtl->Connect(doc->GetDeviceText(), doc->GetMacAddressText());
  }
  return 1;
}

void CZeloBar::SetVokaLive(bool on) {
  if (!m_pVokaCtl) return;
  for (const auto& [node, entry] : m_vokaCameras)
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(entry.doc)) ops->SetVokaLive(on);
}

void CZeloBar::WaitServerEvents() {
  if (IsQvConnected() && m_pV5Ctl) m_pV5Ctl->WaitAttentionIfPrepared();
  if (IsWkConnected() && m_pV6Ctl) m_pV6Ctl->WaitAttentionIfPrepared();
}

int CZeloBar::WaitGenerationReady(const CameraMap& map, bool stopAtFirst) {
  int result = 1;
  for (const auto& [node, entry] : map) {
    if (entry.doc == nullptr || !entry.doc->IsCameraConnected()) continue;
    if (!entry.doc->WaitForReady()) {
      result = 0;
      if (stopAtFirst) return 0;
    }
  }
  return result;
}

int CZeloBar::WaitQvGroupReady(CDevCtlDoc* doc) {
  if (doc == nullptr || !doc->WaitForReady()) return 0;
  if (!doc->IsCameraConnected()) return 1;
  for (const auto& [node, entry] : m_qvCameras) {
    CDevCtlDoc* other = entry.doc;
    if (other == nullptr) continue;
    if (other->m_tableEntry.ipAddress != doc->m_tableEntry.ipAddress &&
        other->m_tableEntry.devType != doc->m_tableEntry.devType)
      continue;
    other->RefreshStateText();
    QElapsedTimer clock;
    clock.start();
    while (!other->IsStateReady()) {
      if (clock.elapsed() > other->m_nReadyTimeout) return 0;
      PumpFor(CDevCtlDoc::kStatePollMs);
      other->RefreshStateText();
    }
  }
  return 1;
}

int CZeloBar::NoneInInit(const CameraMap& map, CDraloCtl* ctl) {
  if (ctl == nullptr) return 1;
  for (const auto& [node, entry] : map) {
    if (entry.doc == nullptr || !entry.doc->IsCameraConnected()) continue;
    if (ctl->GetText(static_cast<int16_t>(node), CDevCtlDoc::kParamMode) == "INIT") return 0;
  }
  return 1;
}

}  // namespace pelmora
