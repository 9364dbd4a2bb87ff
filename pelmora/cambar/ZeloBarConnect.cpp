// Connecting every camera of every generation: the start of the passes, the progress of each
// pass as its cameras report, the finish of each generation, the synchronising phases with
// their retries and questions, and the connection set-up at the end.
#include <QDateTime>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "common/camctl/ZeloManage.h"
#include "common/ui/MsgDlg.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;
using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;

namespace {

constexpr int kConnStrConnecting = 10;
constexpr int kConnStrInquiring = 11;
constexpr int kConnStrTcpIp = 14;
constexpr int kConnStrFcAl = 15;
constexpr int kConnStrGbit = 885;
constexpr int kConnStrFailed = 70;
constexpr int kConnStrNotReady = 71;
constexpr int kConnStrInquiryFailed = 79;
constexpr int kConnStrSyncFailedText = 94;
constexpr int kConnStrSyncFailedTitle = 95;
constexpr int kConnStrStampFailedText = 96;
constexpr int kConnStrStampFailedTitle = 97;
constexpr int kConnStrSettingStamps = 99;
constexpr int kConnStrResynced = 4461;
// Syncing ended as it is after a failed step: the master/slave roles, the time stamps, the
// synchronisation.
constexpr int kConnStrResyncMasterSlaveFailed = 4464;
constexpr int kConnStrResyncStampFailed = 4465;
constexpr int kConnStrResyncSyncFailed = 4466;
constexpr int kConnStrMasterSlaveFailed = 146;
constexpr int kConnStrRetry = 148;
constexpr int kConnStrSyncInit = 150;
constexpr int kConnStrSyncQv = 191;
constexpr int kConnStrSyncJd = 192;
constexpr int kConnStrPleaseWait = 202;
constexpr int kConnStrConnectingLoop = 629;
// The pause before a phase's question, after its message window has closed.
constexpr uint32_t kConnQuestionDelayMs = 500;
// Parameters of the live-stop sweep after connecting.
constexpr int kConnParamDlFrames = 1538;  // L_DLFRM
constexpr int kConnParamLStop = 1557;     // L_STOP
// The camera list's order after connecting.
constexpr int kConnListSortMode = 5;
// The View/Arm button's icon once the cameras are connected.
constexpr int kConnViewArmIcon = 206;

constexpr uint16_t ConnHighWord(WPARAM w) { return static_cast<uint16_t>((w >> 16) & 0xFFFF); }
constexpr uint16_t ConnLowWord(WPARAM w) { return static_cast<uint16_t>(w & 0xFFFF); }
constexpr WPARAM ConnNodeKind(int node, int kind) {
  return (static_cast<WPARAM>(static_cast<uint16_t>(node)) << 16) | static_cast<uint16_t>(kind);
}

IBarConnectDoc* ConnectOps(CDevCtlDoc* doc) { return dynamic_cast<IBarConnectDoc*>(doc); }
IBarConnectFrame* ConnectFrameOps(ICameraChildFrame* frame) { return dynamic_cast<IBarConnectFrame*>(frame); }

// The camera number of a table entry as a head number for the servers (none: 0xFFFF).
uint16_t ConnHeadOf(const CTormavexJdtblParam& entry) {
  return entry.camNo >= 1 && entry.camNo <= 8 ? static_cast<uint16_t>(entry.camNo) : 0xFFFF;
}

uint16_t ConnCidOf(const CTormavexJdtblParam& entry) {
  try {
    const int value = std::stoi(entry.cid);
    return value >= 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// ---- start ----

int CZeloBar::Connect(int all) {
  ulvo::DebugOutput("%d CZeloBar::Connect---------->>>Start\n",
                    static_cast<int>(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF));
  const ZeloBarOptions options = Opt();
  m_downloadErrors.clear();
  ClearConnectStatus();
  if (m_controllers.voka) {
    m_pVokaCtl.reset();
    m_pVokaCtl = m_controllers.voka(Window());
  }
  m_jdConnectType = options.connectJdType;
  m_jdRoundDone = m_qvRoundDone = m_wkRoundDone = false;
  m_oneShotTriggerSet = 0;
  m_armStarted = 0;
  m_downloadStopRequest = 0;
  // The heads of multi-head cameras take their registered names from the camera table.
  m_cameraTable2 = CTormavexJdTbl();
  if (m_hosts.loadCameraTable && !m_hosts.loadCameraTable(m_cameraTable2))
    Log("CZeloBar::Connect: the camera table could not be read: " + m_cameraTable2.LastErrorText());
  m_downloadParam.planActive = 0;
  DeleteLayoutBitmaps();

  if (m_autoSequence) {
    CreateAutoSeqDlg();
    if (m_pAutoSeqDlg) {
      m_pAutoSeqDlg->SetStepText(LoadString(kConnStrConnectingLoop));
      char counter[64];
      std::snprintf(counter, sizeof counter, "%" PRIu64 "/%" PRIu64, m_loopCount + 1, options.autoSeqCount);
      m_pAutoSeqDlg->SetCounter(std::string(), counter);
      ShowAutoSeqDlg();
    }
  }
  LockCameraControls(false, true);

  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  if (docs.empty()) {
    ShowConnectErrors(LoadString(kConnStrFailed), true);
    return 0;
  }
  CTormavexJdTbl jdTable;
  bool anyServerCamera = false, anyJd = false;
  // The V3 control numbers its cameras by their lines in the camera list file, which holds the
  // JD cameras alone in this order: the JD documents take those numbers (a document opened after
  // a camera of another kind had a number of the whole batch).
  CameraMap jdCameras;
  int16_t jdNode = 0;
  for (CDevCtlDoc* doc : docs) {
    doc->m_nModeSteps = 128;
    const CTormavexJdtblParam& entry = doc->m_tableEntry;
    if (entry.IsVokaModel()) {
      RegisterVokaDoc(doc);
      anyServerCamera = true;
    } else if (entry.IsQvSeries()) {
      RegisterQvDoc(doc);
      anyServerCamera = true;
    } else if (entry.IsWkSeries()) {
      RegisterWkDoc(doc);
      anyServerCamera = true;
    } else if (entry.IsJdSeries()) {
      doc->m_nNode = ++jdNode;
      RegisterIn(jdCameras, doc, &m_zeloCtl, nullptr);
      jdTable.entries.push_back(entry);
      anyJd = true;
    } else {
      RegisterCameraDoc(doc);
    }
  }
  if (anyJd) m_jdCameras = std::move(jdCameras);
  if (anyJd && !WriteJdCameraListFile(jdTable) && m_qvCameras.empty() && m_wkCameras.empty()) {
    // Nothing was started: the camera controls locked above are given back.
    LockCameraControls(true, true);
    return 0;
  }

  std::string via;
  if (anyServerCamera) via = LoadString(kConnStrTcpIp);
  if (anyJd) {
    const std::string jdVia = LoadString(m_jdConnectType == 1 ? kConnStrFcAl
                                         : m_jdConnectType == 2 ? kConnStrGbit
                                                                : kConnStrTcpIp);
    if (via.empty()) via = jdVia;
    else if (via != jdVia) via += "," + jdVia;
  }
  ShowPhaseMessage(FormatBarText(LoadString(kConnStrConnecting), {via}));

  m_resyncAfterClose = 0;
  m_closeAllRequested = 0;
  m_loopCount = 0;
  m_connectWaiting = 0;
  m_connecting = 1;
  m_phasesRunning = 0;
  ConnectVoka();
  ConnectJd();
  ConnectV5(all);
  ConnectV6(all);
  // Generations without cameras are finished at once; when none has any left to wait for, the
  // phases start now.
  AfterPassFinished();
  return 1;
}

bool CZeloBar::ConnectV5(int all) { return ConnectServerPass(kGenQvPass, all); }
bool CZeloBar::ConnectV6(int all) { return ConnectServerPass(kGenWkPass, all); }

bool CZeloBar::ConnectServerPass(int pass, int all) {
  const bool qv = pass == kGenQvPass;
  m_connectionComplete = 0;
  CameraMap& map = qv ? m_qvCameras : m_wkCameras;
  CDraloCtl* ctl = qv ? m_pV5Ctl.get() : m_pV6Ctl.get();
  // The cameras the last search found: (device type, CID, address).
  std::vector<std::array<std::string, 3>> found;
  auto* v5Manager = ctl ? dynamic_cast<CZeloV5Manage*>(ctl->Manager()) : nullptr;
  if (!all) {
    if (qv && v5Manager) {
      for (const CZeloV5Device& d : v5Manager->FoundDevices())
        found.push_back({d.deviceType, std::to_string(d.cameraId), d.address});
    } else if (!qv) {
      for (const CZeloV6Device& d : m_wkFoundDevices)
        found.push_back({d.deviceType, std::to_string(d.cameraId), d.address});
    }
  }
  if (map.empty() || ctl == nullptr || ctl->Manager() == nullptr) {
    (qv ? m_qvRoundDone : m_wkRoundDone) = true;
    return false;
  }
  if (v5Manager && v5Manager->IsSearchConnecting()) v5Manager->AbortSearchConnection();

  std::vector<CZeloV5Device> v5Records;
  std::vector<CZeloV6Device> v6Records;
  std::vector<CDevCtlDoc*> order;
  for (const auto& [node, entry] : map) {
    if (entry.doc == nullptr) continue;
    const CTormavexJdtblParam& t = entry.doc->m_tableEntry;
    const uint16_t cid = ConnCidOf(t);
    bool connect = all != 0;
    for (const auto& f : found)
      if (f[0] == t.devType.substr(0, 4) && f[1] == std::to_string(cid) && f[2] == t.ipAddress) connect = true;
    const uint8_t flag = connect ? 1 : 0;
    if (qv) v5Records.emplace_back(t.devType, cid, t.ipAddress, ConnHeadOf(t), 0, flag, 1, -1);
    else v6Records.emplace_back(t.devType, cid, t.ipAddress, ConnHeadOf(t), 0, flag, 1, -1);
    order.push_back(entry.doc);
  }
  // The documents take the node numbers the manager gives their records, in this order.
  CameraMap renumbered;
  uint16_t number = 0;
  for (CDevCtlDoc* doc : order) {
    doc->m_nNode = ++number;
    renumbered[number] = CameraMapEntry{doc, m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr};
  }
  map = std::move(renumbered);
  (qv ? m_qvConnectWait : m_wkConnectWait) = -1;
  ctl->BeginCommand(0);
  int accepted = 0;
  try {
    if (qv) {
      if (v5Manager) accepted = v5Manager->ConnectDevices(v5Records);
    } else if (auto* v6Manager = dynamic_cast<CZeloV6Manage*>(ctl->Manager())) {
      accepted = v6Manager->ConnectDevices(v6Records);
    }
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::Connect: the camera server refused the cameras: ") + e.what());
  }
  return accepted != 0;
}

// ---- progress of the passes ----

CZeloBar::LRESULT CZeloBar::OnJdConnectProgress(WPARAM wParam, LPARAM lParam) {
  const int node = ConnHighWord(wParam);
  const int kind = ConnLowWord(wParam);
  const auto status = static_cast<int32_t>(lParam);
  try {
    m_jdConnectedCount = m_zeloCtl.HasControl() ? m_zeloCtl.GetConnectionSize() : 0;
    CDevCtlDoc* doc = FindJdDoc(node);
    ICameraChildFrame* frame = FindJdFrame(node);
    switch (kind) {
      case 0:
        m_lastCameraErrors.erase(doc);
        if (frame) RecordConnectStatus(kGenJd, node, status);
        if (auto* ops = ConnectOps(doc)) ops->TakeConnection(status);
        m_zeloCtl.OnNodeState(static_cast<int16_t>(node), status);
        if (auto* f = ConnectFrameOps(frame)) f->OnCameraConnected(node, status);
        if (m_jdConnectWait < 0) m_jdConnectWait = m_zeloCtl.HasControl() ? m_zeloCtl.GetConnectionRegSize() : 0;
        if (m_jdConnectWait-- == 1 && m_window) m_window->post(kMsgJdConnectProgress, ConnNodeKind(node, 2), 0);
        break;
      case 1:
        m_zeloCtl.OnNodeState(static_cast<int16_t>(node), 3);
        m_zeloCtl.CancelWait();
        ReportCameraLost(doc);
        if (auto* f = ConnectFrameOps(frame)) f->OnCameraGone(node);
        if (m_jdDisconnectWait-- == 1 && m_window) m_window->post(kMsgJdConnectProgress, ConnNodeKind(node, 3), 0);
        break;
      case 2:
        if (m_connecting) FinishJd(m_jdConnectedCount);
        break;
      case 3: OnJdGenerationClosed(); break;
      default: break;
    }
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::OnJdConnectProgress: ") + e.what());
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnServerConnectProgress(int pass, WPARAM wParam, LPARAM lParam) {
  const bool qv = pass == kGenQvPass;
  CDraloCtl* ctl = qv ? m_pV5Ctl.get() : m_pV6Ctl.get();
  if (ctl == nullptr) return 0;
  const int node = ConnHighWord(wParam);
  const int kind = ConnLowWord(wParam);
  const auto status = static_cast<int32_t>(lParam);
  const CameraMap& map = qv ? m_qvCameras : m_wkCameras;
  int& connected = qv ? m_qvConnectedCount : m_wkConnectedCount;
  int& connectWait = qv ? m_qvConnectWait : m_wkConnectWait;
  int& disconnectWait = qv ? m_qvDisconnectWait : m_wkDisconnectWait;
  const UINT progress = qv ? kMsgV5ConnectProgress : kMsgV6ConnectProgress;
  connected = ctl->ConnectedCount();
  CDevCtlDoc* doc = FindDoc(map, node);
  ICameraChildFrame* frame = FindFrame(map, node);
  switch (kind) {
    case 0:
      m_lastCameraErrors.erase(doc);
      if (frame) RecordConnectStatus(qv ? kGenQv : kGenWk, node, status);
      if (auto* ops = ConnectOps(doc)) ops->TakeConnection(status);
      if (auto* f = ConnectFrameOps(frame)) f->OnCameraConnected(node, status);
      if (connectWait <= 0) connectWait = ctl->NodeCount();
      if (connectWait-- == 1 && m_window) m_window->post(progress, ConnNodeKind(node, 2), 0);
      break;
    case 1:
      ReportCameraLost(doc);
      if (auto* f = ConnectFrameOps(frame)) f->OnCameraGone(node);
      if (disconnectWait-- == 1 && m_window) m_window->post(progress, ConnNodeKind(node, 3), 0);
      break;
    case 2:
      if (m_connecting) FinishServerPass(pass);
      break;
    case 3:
      if (qv) OnQvGenerationClosed();
      else OnWkGenerationClosed();
      break;
    default: break;
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaConnected(WPARAM wParam, LPARAM lParam) {
  const int node = ConnHighWord(wParam);
  const auto status = static_cast<int32_t>(lParam);
  ulvo::DebugOutput("CZeloBar::OnVokaConnected( Node[%d], Status[%d] )\n", node, status);
  CDevCtlDoc* doc = FindVokaDoc(node);
  if (doc == nullptr) return 0;
  m_vokaRoundDone = true;
  m_lastCameraErrors.erase(doc);
  IBarConnectDoc* ops = ConnectOps(doc);
  m_vokaConnected = ops && ops->TakeConnection(status) ? 1 : 0;
  RecordConnectStatus(kGenVoka, node, status);
  if (ops && m_vokaConnected) ops->ApplyInitialSettings();
  AfterPassFinished();
  return 0;
}

// ---- the finish of each generation ----

void CZeloBar::FinishJd(int count) {
  const ZeloBarOptions options = Opt();
  m_jdDisconnectWait = count;
  if (count > 0) {
    ShowPhaseMessage(LoadString(kConnStrInquiring));
    if (!WaitJdReady(false)) {
      pw::messageBox(LoadString(kConnStrFailed) + "\n\n" + LoadString(kConnStrNotReady), {}, pw::MB_OK | pw::MB_ICONERROR,
                     BoxOwner());
      DisconnectAllWithAlarm();
      return;
    }
    if (options.videoOut) SetJdVideoOut(1, 0, false);
    if (!InquireAllJd()) {
      pw::messageBox(LoadString(kConnStrFailed) + "\n\n" + LoadString(kConnStrInquiryFailed), {},
                     pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
      DisconnectAllWithAlarm();
      return;
    }
    const bool paramSet = options.connectParamSet != 0 && !ConnectConfigurationChanged();
    if (paramSet && options.jdExpTiming >= 0) SetCompatibilityMode(options.jdExpTiming);
    std::string report;
    if (!SetFrameTimeAll(1, 0, static_cast<int16_t>(GetFrameTimeKind()), report)) {
      if (pw::messageBox(report, {}, pw::MB_YESNO | pw::MB_ICONWARNING, BoxOwner()) != pw::IDYES) {
        DisconnectAll();
        return;
      }
      ShowPhaseMessage(LoadString(kConnStrInquiring));
    }
    for (int attempt = 0; attempt <= std::max(0, options.lensCtlRetryCount); ++attempt)
      if (SendLensModeAndWait("W", false)) break;
    if (m_hosts.auxPort) m_hosts.auxPort->OnJdCamerasConnected();
    if (m_hosts.dbgShell) m_hosts.dbgShell->OnJdCamerasConnected();
  }
  m_jdRoundDone = true;
  AfterPassFinished();
}

void CZeloBar::FinishServerPass(int pass) {
  const bool qv = pass == kGenQvPass;
  const ZeloBarOptions options = Opt();
  CDraloCtl* ctl = qv ? m_pV5Ctl.get() : m_pV6Ctl.get();
  if (ctl) {
    std::string version;
    if (ctl->Manager()) ctl->Manager()->GetVersion(version);
    (qv ? m_qvDisconnectWait : m_wkDisconnectWait) = ctl->NodeCount();
  }
  if (!(qv ? NoQvInInit() : NoWkInInit())) {
    // A camera still initialises: its next mode change runs this step again.
    if (!m_pCancelDlg) {
      auto dialog = std::make_unique<CCancelDlg>(kMsgConnectCancel, Window());
      dialog->Create();
      dialog->SetMessageText(LoadString(kConnStrPleaseWait));
      dialog->Show();
      m_pCancelDlg = std::move(dialog);
    }
    m_connectWaiting = 1;
    return;
  }
  m_connectWaiting = 0;
  DestroyCancelDlg();
  const bool paramSet = options.connectParamSet != 0 && !ConnectConfigurationChanged();
  if (qv ? IsQvConnected() : IsWkConnected()) {
    if (qv) CheckQvPcLock();
    else CheckWkPcLock();
    if (qv) WaitQvReady(false);
    else WaitWkReady(false);
    ShowPhaseMessage(LoadString(kConnStrInquiring));
    if (qv) SetQvServerMode(options.pkvdDownloadRange != 0);
    else SetWkServerMode(options.pkvdDownloadRange != 0);
    if (paramSet) {
      if (qv) SetQvFrameTimeKind(GetFrameTimeKind()), SetQvExpMode(options.qvExpTiming);
      else SetWkFrameTimeKind(GetFrameTimeKind()), SetWkExpMode(options.qvExpTiming);
    }
    if (options.videoOut) {
      if (qv) SetQvVideoOut(1, 0, false);
      else SetWkVideoOut(1, 0, false);
    }
    if (qv) InquireQvUnits();
    else InquireWkUnits();
  }
  if (paramSet) {
    std::vector<std::string> problems;
    if (CheckTimeResetAndStraddling(problems)) {
      std::vector<std::string> loop;
      if (!CheckQv8LoopSettings(loop) && !loop.empty()) AddWarnings(loop);
    } else {
      if (m_hosts.setConnectionMade) m_hosts.setConnectionMade(false);
      AddWarnings(problems);
    }
    if (options.connectOsd) {
      if (qv) SetQvOsd(*options.connectOsd, true);
      else SetWkOsd(*options.connectOsd, true);
    }
    if (options.warningDisp) {
      if (qv) SetQvWarningBits(*options.warningDisp);
      else SetWkWarningBits(*options.warningDisp);
    }
    if (qv) ApplyQvTimeStamp(options.timeStamp);
    else ApplyWkTimeStamp(options.timeStamp);
  }
  if (qv) SetQvFszcMode("OFF"), RefreshQvMagnifications();
  else SetWkFszcMode("OFF"), RefreshWkMagnifications();
  if (m_autoSequence) {
    std::string text;
    if (!CheckLoopTriggerModes(text, 0) &&
        pw::messageBox(text, {}, pw::MB_YESNO | pw::MB_ICONWARNING, BoxOwner()) == pw::IDYES)
      NormalizeQvRecMethods();
  }
  ShowWarningDisp(options.warningDispEnable != 0);
  (qv ? m_qvRoundDone : m_wkRoundDone) = true;
  AfterPassFinished();
}

void CZeloBar::AfterPassFinished() {
  if (m_connecting && m_jdRoundDone && m_qvRoundDone && m_wkRoundDone && m_vokaRoundDone && !m_connectWaiting) OnPassFinished();
}

bool CZeloBar::RoundDone(int generation) const {
  switch (generation) {
    case kGenJd: return m_jdRoundDone;
    case kGenQv: return m_qvRoundDone;
    case kGenWk: return m_wkRoundDone;
    default: return m_vokaRoundDone;
  }
}

void CZeloBar::OnZeloModeChanged(bool qv, int node, const std::string& mode) {
  try {
    ulvo::DebugOutput(qv ? "ModeChanged( nNode = %d, sParam = %s )" : "OnZeloV6ModeChanged( nNode = %d, sParam = %s )",
                      node, mode.c_str());
    if (m_connecting && m_connectWaiting && !m_connectionComplete) FinishServerPass(qv ? kGenQvPass : kGenWkPass);
  } catch (...) {
    // A failed finish leaves the connection waiting for the next report or the user's Cancel.
    Log("CZeloBar::OnZeloModeChanged: the finish step failed");
  }
}

// ---- the synchronising phases ----

void CZeloBar::OnPassFinished() {
  if (!(m_jdRoundDone && m_qvRoundDone && m_wkRoundDone && m_vokaRoundDone)) return;
  // Each finished connection runs the phases once.
  m_jdRoundDone = m_qvRoundDone = m_wkRoundDone = m_vokaRoundDone = false;
  m_phasesRunning = 1;
  ConnectRefreshSignalSettings();
  const ZeloBarOptions options = Opt();
  if (SetMasterSlave(options.connectParamSet != 0 && !ConnectConfigurationChanged()) && m_window)
    m_window->post(kMsgTimeStampPhase, 0, 0);
  if (m_hosts.setConnectionMade) m_hosts.setConnectionMade(true);
}

int CZeloBar::SetMasterSlave(bool sendSettings) {
  (void)sendSettings;
  m_resyncAfterClose = 0;
  EnableMainWindow(false);
  m_mainDisabledForSync = 1;
  if (IsJdConnected()) {
    const int retries = std::max(0, Opt().sinkRetry);
    bool ok = false;
    for (m_syncRetryCount = 0; m_syncRetryCount <= retries; ++m_syncRetryCount)
      if ((ok = UpdateSyncRoles(0) != 0)) break;
    m_syncRetryCount = 0;
    if (!ok) {
      const int answer = pw::messageBox(LoadString(kConnStrMasterSlaveFailed), LoadString(kConnStrSyncInit),
                                        pw::MB_YESNO | pw::MB_DEFBUTTON2 | pw::MB_ICONWARNING, BoxOwner());
      m_syncFailedStatus = kConnStrResyncMasterSlaveFailed;
      EndConnect(answer != pw::IDYES);
      return 0;
    }
  }
  if (!m_resyncOnly) {
    GroupQvSync();
    ClassifyWkSyncCameras();
  }
  return 1;
}

void CZeloBar::StartSyncPhases(int after) {
  m_phasesRunning = 1;
  if (SetMasterSlave(false)) {
    m_syncAfter = after;
    if (m_window) m_window->post(kMsgTimeStampPhase, 0, 0);
  }
}

void CZeloBar::ShowPhaseMessage(const std::string& text) {
  if (m_hosts.frame) m_hosts.frame->ShowStateMessage(text);
}

void CZeloBar::EnableMainWindow(bool enable) {
  if (m_hosts.enableMainWindow) m_hosts.enableMainWindow(enable);
}

void CZeloBar::AskPhaseFailure(int textId, int titleId) {
  if (m_hosts.frame) m_hosts.frame->CloseStateMessage();
  PumpFor(kConnQuestionDelayMs);
  const int answer = pw::messageBox(LoadString(textId), LoadString(titleId),
                                    pw::MB_ABORTRETRYIGNORE | pw::MB_DEFBUTTON2 | pw::MB_ICONWARNING, BoxOwner());
  m_syncRetryCount = 0;
  if (answer == pw::IDRETRY) {
    if (m_window) m_window->post(kMsgTimeStampPhase, 0, 0);
  } else if (answer == pw::IDIGNORE) {
    m_syncFailedStatus = textId == kConnStrStampFailedText ? kConnStrResyncStampFailed : kConnStrResyncSyncFailed;
    EndConnect(false);
  } else {
    EndConnect(true);
  }
}

CZeloBar::LRESULT CZeloBar::OnTimeStampPhase() {
  if (!m_phasesRunning) return 0;
  const ZeloBarOptions options = Opt();
  std::string text = LoadString(kConnStrSettingStamps);
  if (m_syncRetryCount != 0)
    text += "\n" + FormatBarText(LoadString(kConnStrRetry), {int64_t{m_syncRetryCount}, int64_t{options.sinkRetry}});
  ShowPhaseMessage(text);
  PumpFor(static_cast<uint32_t>(std::max(0, options.viewDelayMs)));
  PumpFor(static_cast<uint32_t>(std::max(0, options.syncDelayMs)));
  if (SetTimeStamps(false)) {
    if (m_window) m_window->post(kMsgSyncPhase, kDocTypeJd, 0);
    return 0;
  }
  if (m_syncRetryCount < options.sinkRetry) {
    ++m_syncRetryCount;
    if (m_window) m_window->post(kMsgTimeStampPhase, 0, 0);
    return 0;
  }
  AskPhaseFailure(kConnStrStampFailedText, kConnStrStampFailedTitle);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnSyncPhase(WPARAM generation, LPARAM skip) {
  if (!m_phasesRunning) return 0;
  const ZeloBarOptions options = Opt();
  std::string text = LoadString(generation == static_cast<WPARAM>(kDocTypeJd) ? kConnStrSyncJd : kConnStrSyncQv);
  if (m_syncRetryCount != 0)
    text += "\n" + FormatBarText(LoadString(kConnStrRetry), {int64_t{m_syncRetryCount}, int64_t{options.sinkRetry}});
  ShowPhaseMessage(text);
  bool failed = skip != 0;
  if (!failed) {
    if (generation == static_cast<WPARAM>(kDocTypeJd)) {
      if (!AnyJdSyncMaskSet() || !IsJdConnected()) {
        if (m_window) m_window->post(kMsgSyncPhase, kDocTypeQv, 0);
        return 0;
      }
      if (StartJdSync()) return 0;  // its end posts the next phase
      failed = true;
    } else {
      if ((m_qvSyncMaster != 0 || m_wkSyncMaster != 0) && !m_resyncOnly) {
        const bool ok = (m_qvSyncMaster == 0 || CopyQvSyncSetting()) && (m_wkSyncMaster == 0 || CopyWkSyncSetting());
        failed = !ok;
      }
      if (!failed) {
        m_syncRetryCount = 0;
        EndConnect(false);
        return 0;
      }
    }
  }
  if (m_syncRetryCount < options.sinkRetry) {
    ++m_syncRetryCount;
    if (m_window) m_window->post(kMsgTimeStampPhase, 0, 0);
    return 0;
  }
  AskPhaseFailure(kConnStrSyncFailedText, kConnStrSyncFailedTitle);
  return 0;
}

void CZeloBar::EndConnect(bool disconnect) {
  m_phasesRunning = 0;
  m_connecting = 0;
  // The master/slave step greys the main window; whatever ends the phases (their end, or the
  // user's answer to a failed step, even one asked by the master/slave step itself before its
  // caller could note what it wanted) gives it back.
  const bool giveBack = m_syncAfter != 0 || m_mainDisabledForSync != 0;
  m_syncAfter = 0;
  m_mainDisabledForSync = 0;
  const int failedStatus = m_syncFailedStatus;
  m_syncFailedStatus = 0;
  if (m_connectionComplete) {
    // The phases ran again on connected cameras ("Syncing"): the user is told how they ended;
    // one that went on as it is after a failed step says which step failed, never that the
    // cameras were synchronised.
    if (giveBack) EnableMainWindow(true);
    const std::string status = LoadString(failedStatus != 0 ? failedStatus : kConnStrResynced);
    if (m_hosts.frame) {
      m_hosts.frame->CloseStateMessage();
      if (!disconnect) m_hosts.frame->ShowStatusText(status);
    }
    Log(disconnect ? std::string("CZeloBar: the cameras' synchronisation again was given up")
                   : "CZeloBar: Syncing ended: " + status);
    return;
  }
  if (disconnect) DisconnectAll();
  else CompleteConnection();
}

// ---- the connection set-up ----

void CZeloBar::BindDocsToScenes(const std::vector<CDevCtlDoc*>& docs) {
  size_t index = 0;
  for (CDevCtlDoc* doc : docs) {
    if (index < m_sceneList.size()) m_sceneList[index].SetDocument(doc, false);
    else m_sceneList.emplace_back(doc, false);
    ++index;
  }
}

void CZeloBar::SweepLiveStop() {
  std::vector<CDevCtlDoc*> docs;
  GetDocsInListOrder(docs);
  KeepOneHead(docs);
  const int passes = std::max(0, Opt().connectLStopCount);
  for (int pass = 0; pass < passes; ++pass)
    for (CDevCtlDoc* doc : docs) {
      const int type = doc->GetDocType();
      if (type != kDocTypeQv && type != kDocTypeWk) continue;
      CDraloCtl* ctl = type == kDocTypeQv ? m_pV5Ctl.get() : m_pV6Ctl.get();
      if (ctl == nullptr || !doc->IsStateReady()) continue;
      if (doc->GetParamLong(kConnParamDlFrames) >= 1) continue;
      if (!ctl->SetParameter(static_cast<int16_t>(doc->m_nNode), kConnParamLStop, ""))
        Log("CZeloBar::CompleteConnection: L_STOP refused by " + doc->GetDisplayName());
    }
}

void CZeloBar::SetConnectedDownloadRanges(CDevCtlDoc& doc, const ZeloBarOptions& options) {
  doc.RefreshBlockInfo();
  const int rate = doc.GetRecordRateNumber();
  const FramePos first = doc.GetFirstPos();
  const FramePos last = doc.GetLastPos();
  const auto seconds = [&](const FramePos& pos) { return doc.FrameToTime(pos.frame, rate) / 1000.0; };
  const double begin =
      options.autoDownloadRangeBegin == kRangeOpenStart ? seconds(first) : options.autoDownloadRangeBegin;
  const double end = options.autoDownloadRangeEnd == kRangeOpenEnd ? seconds(last) : options.autoDownloadRangeEnd;
  // Both of the document's range pairs: the download's and the conversion's.
  doc.SetDownloadStartTime(begin, first.block);
  doc.SetDownloadEndTime(end, last.block);
  doc.SetConvertStartTime(begin, first.block);
  doc.SetConvertEndTime(end, last.block);
}

void CZeloBar::TakeRecordingsAsDownloadRanges() {
  const ZeloBarOptions options = Opt();
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (doc->IsCameraConnected() && !doc->IsMemoryEmpty()) SetConnectedDownloadRanges(*doc, options);
}

void CZeloBar::CompleteConnection() {
  const ZeloBarOptions options = Opt();
  EnableMainWindow(true);
  if (setViewArmIcon) setViewArmIcon(kConnViewArmIcon);
  std::string report;
  if (FormatConnectionReport(report)) {
    SetRecordingAlarm(false);
  } else {
    pw::messageBox(report, LoadString(kConnStrFailed), pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
    SetRecordingAlarm(true);
  }
  if (sortCameraList) sortCameraList(kConnListSortMode);
  const bool connected = IsCameraConnected();
  if (!m_connectionComplete) {
    CreateCameraGridDlg();
    if (connected) {
      OpenConfiguredAcqDevices();
      StartLivePoll();
      // A connection with the program's settings puts the live-display switch back to LIVE_ENABLE.
      if (setLiveSwitch && options.connectParamSet != 0 && !ConnectConfigurationChanged())
        setLiveSwitch(options.liveEnable != 0);
      UpdateHeadLayouts();
      if (!options.liveEnable) RestartHeadLive();
      RefreshFrameSizeTexts();
      ResetQv5FrameSizes();
      std::vector<CDevCtlDoc*> docs, connectedDocs;
      GetCameraDocs(docs);
      for (CDevCtlDoc* doc : docs) {
        if (!doc->IsCameraConnected()) continue;
        connectedDocs.push_back(doc);
        // The frame takes its camera over: settings, live image, controls; then it shows them.
        if (ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr)
          GuardFrameCall("CompleteConnection", [&] {
            frame->InitCameraFrame();
            frame->RefreshCamera(1);
          });
        // The rate as the camera's text gives it: a text that is no number is warned about even
        // when the document still keeps a rate of an earlier recording.
        const std::string rateText = doc->GetRecRateText();
        if (std::atoi(rateText.c_str()) == 0)
          pw::messageBox(FormatBarText("frame rate error.(%s)  %s", {rateText, doc->GetDisplayName()}), {},
                         pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
        SetConnectedDownloadRanges(*doc, options);
      }
      BindDocsToScenes(connectedDocs);
      // Without the wide item tool bar the VOKA Eye camera's sensor gain has a window of its own.
      if (openSensorGainWindow && options.itemToolBarSize == 0) {
        std::vector<CDevCtlDoc*> voka;
        GetConnectedVokaDocs(voka);
        if (!voka.empty()) openSensorGainWindow(*voka.front());
      }
      m_downloadParam.ResolveDuplicateNames();
      if (showIIToolBar && AnyDocHasII()) showIIToolBar(true);
      if (!connectedDocs.empty()) ShowDocFrame(connectedDocs.front(), true);
      if (enableSystemClose) enableSystemClose(true);
      // Every connection tells its cameras' timing anew. A loop that begins with it runs
      // unattended: the report opens as a notice and the first cycle does not wait for an answer.
      m_shownTimingReport.clear();
      CheckSyncCompatibility(m_autoSequence == 0 || m_loopInterrupted != 0);
      if (options.autoDownload) WarnAutoViewDownload();
      WarnAeWithoutTimeStamp();
      ApplyAttentionTimeouts();
      ApplyTimeouts();
      ConfirmFrameCounterForEst();
      ResetQv5FrameSizes();
    } else {
      DisconnectAllWithAlarm();
    }
  }
  if (!m_autoSequence || m_loopInterrupted) {
    LockCameraControls(true, true);
    RefreshActiveCameraFrame();
  } else {
    LockCameraListOnly(true);
  }
  m_resyncOnly = 0;
  m_connectionComplete = 1;
  m_vokaLostInDownload.clear();
  if (m_hosts.frame) m_hosts.frame->CloseStateMessage();
  // The reconnection after a confirmed camera configuration is done: later connections send the
  // program's settings again.
  ClearConfigChanged();

  if (ConnectCheckCameraConfiguration() != 1) SweepLiveStop();
  CheckVokaWhiteBalance();
  UpdateDocStates(nullptr);
  NoteReadyCameras();
  UpdateStateDisplay();
  m_closeDoneMask = static_cast<uint8_t>((m_wkCameras.empty() || !IsWkConnected() ? 1 : 0) |
                                         (m_qvCameras.empty() || !IsQvConnected() ? 2 : 0) |
                                         (m_jdCameras.empty() || !IsJdConnected() ? 4 : 0) |
                                         (m_vokaConnected ? 0 : 8));
  if (connected) StartAutoSequence();
}

// ---- disconnecting ----

int CZeloBar::DisconnectAll() {
  if (m_hosts.frame == nullptr) return 0;
  m_oneShotTriggerSet = 0;
  m_armStarted = 0;
  m_loopCount = 0;
  m_autoSequence = 0;
  m_shownTimingReport.clear();
  LockCameraControls(false, true);
  ShowPhaseMessage(LoadString(72));
  DestroyAutoSeqDlg();
  EnableMainWindow(false);
  if (showParamControlBar) showParamControlBar(false);
  if (showIIToolBar) showIIToolBar(false);

  SetAllLive(0, 0, 4, true);
  SwitchVideoOutAll(1, 0, 4, 1);
  ClearHubMasters(0);

  m_usbSaveStopRequest = 0;
  ShowPhaseMessage(LoadString(72));
  if (!m_jdCameras.empty()) m_zeloCtl.CancelWait();
  if (m_pV5Ctl) m_pV5Ctl->CancelWait();
  if (m_pV6Ctl) m_pV6Ctl->CancelWait();

  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (auto* ops = ConnectOps(doc)) ops->ClearConnectedMark();
  CloseJd();
  CloseQv();
  CloseWk();
  CloseVoka();

  m_connectionComplete = 0;
  m_connectWaiting = 0;
  m_connecting = 0;
  m_phasesRunning = 0;
  DestroyCancelDlg();
  UpdateDocStates(nullptr);
  ClearCameraControls();
  m_resyncOnly = 0;
  return 1;
}

void CZeloBar::DisconnectAllWithAlarm() {
  DisconnectAll();
  SetRecordingAlarm(true);
}

void CZeloBar::ShowConnectErrors(const std::string& caption, bool disconnect) {
  std::string text = caption + "\n";
  for (const std::string& line : m_downloadErrors) text += line + "\n";
  pw::messageBox(text, caption, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
  m_downloadErrors.clear();
  if (disconnect) DisconnectAllWithAlarm();
}

QWidget* CZeloBar::CancelDlg() const { return m_pCancelDlg.get(); }

void CZeloBar::DestroyCancelDlg() {
  // Deleted later: its own Cancel may be what runs now.
  if (m_pCancelDlg) m_pCancelDlg.release()->deleteLater();
}

CZeloBar::LRESULT CZeloBar::OnConnectCancel() {
  if (!m_pCancelDlg) return 0;
  DisconnectAll();
  LockCameraControls(true, true);
  DestroyCancelDlg();
  return 0;
}

bool CZeloBar::ViewAll() {
  if (ConnectCheckCameraConfiguration() == 1) return false;
  // The automatic loop's VIEW goes on unattended: the report does not wait for an answer there.
  CheckSyncCompatibility(m_autoSequence == 0);
  StartWindowLives();
  const bool jd = !AnyConnectedIn(m_jdCameras) || m_zeloCtl.View2AndWait(0);
  const bool qv = !AnyConnectedIn(m_qvCameras) || (m_pV5Ctl && m_pV5Ctl->ViewAndWait(0));
  const bool wk = !AnyConnectedIn(m_wkCameras) || (m_pV6Ctl && m_pV6Ctl->ViewAndWait(0));
  // A VOKA Eye that refuses counts as well: its window waits for a VIEW that would never come.
  bool voka = true;
  std::vector<CDevCtlDoc*> vokaDocs;
  GetConnectedVokaDocs(vokaDocs);
  for (CDevCtlDoc* doc : vokaDocs)
    if (doc->ViewAndWait() == 0) {
      voka = false;
      TakeVokaCommandFailure(doc, "VIEW");
    }
  return jd && qv && wk && voka;
}

// ---- camera searches ----

CZeloBar::LRESULT CZeloBar::OnQvSearchEnd(WPARAM, LPARAM) {
  if (m_window) m_window->killTimer(kTimerV5Search);
  std::vector<std::array<std::string, 3>> found;
  if (m_pV5Ctl)
    if (auto* manager = dynamic_cast<CZeloV5Manage*>(m_pV5Ctl->Manager())) {
      for (const CZeloV5Device& d : manager->FoundDevices())
        found.push_back({d.deviceType, std::to_string(d.cameraId), d.address});
      if (manager->IsSearchConnecting()) manager->AbortSearchConnection();
    }
  if (m_hosts.cameraSearchEnded) m_hosts.cameraSearchEnded(true, found);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnZeloV6SearchEnd(WPARAM, LPARAM) {
  if (m_window) m_window->killTimer(kTimerV6Search);
  std::vector<std::array<std::string, 3>> found;
  for (const CZeloV6Device& d : m_wkFoundDevices) found.push_back({d.deviceType, std::to_string(d.cameraId), d.address});
  if (m_hosts.cameraSearchEnded) m_hosts.cameraSearchEnded(false, found);
  return 0;
}

}  // namespace pelmora
