// Closing every camera generation: the close step of each generation, the clean-up once the
// last camera of a generation has gone, and the completion that all four report into.
#include <exception>

#include "common/camctl/ZeloManage.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {
constexpr uint8_t kCloseBitWk = 1, kCloseBitQv = 2, kCloseBitJd = 4, kCloseBitVoka = 8;
constexpr uint8_t kCloseAllBits = 15;
constexpr int kCloseStrSearching = 4113;

// Whether a server generation has a camera to disconnect. The bar's count is the one of the last
// connection report it handled; the controller counts a camera from the moment the bar asked the
// server to connect it. A close asked for while the bar is still connecting (its report not yet
// handled) disconnects that camera as well: left alone it would connect after the close, which
// would then end with that camera connected and never start a search asked for.
bool HasConnectedCamera(CDraloCtl& ctl, int countedByBar) { return countedByBar > 0 || ctl.ConnectedCount() > 0; }

// A generation closed without a disconnection (its cameras never connected, e.g. a silent camera
// whose connection failed) still drops its nodes, as its Disconnected events would have: the
// next connection numbers its cameras from 1 again, as the documents are numbered. The nodes of
// a camera search still inquiring are the search's own.
void DropUnconnectedNodes(CDraloCtl* ctl) {
  if (ctl && ctl->Manager() && !ctl->Manager()->IsSearchConnecting()) ctl->Manager()->DeleteAllNodes();
}
}  // namespace

int CZeloBar::CloseJd() {
  try {
    m_jdDisconnectWait = m_zeloCtl.HasControl() ? m_zeloCtl.GetConnectionRegSize() : 0;
    if (m_jdConnectedCount > 0 && m_zeloCtl.Disconnect()) return 1;
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::CloseJd: ") + e.what());
  }
  CloseStepDone(kCloseBitJd);
  return 0;
}

int CZeloBar::CloseQv() {
  // The disconnections still awaited: one per node when the pass never finished.
  if (m_pV5Ctl && HasConnectedCamera(*m_pV5Ctl, m_qvConnectedCount) && m_pV5Ctl->Manager()) {
    if (m_qvDisconnectWait <= 0) m_qvDisconnectWait = m_pV5Ctl->NodeCount();
    if (m_pV5Ctl->Manager()->Disconnect(0)) return 1;
  }
  DropUnconnectedNodes(m_pV5Ctl.get());
  CloseStepDone(kCloseBitQv);
  return 0;
}

int CZeloBar::CloseWk() {
  if (m_pV6Ctl && HasConnectedCamera(*m_pV6Ctl, m_wkConnectedCount) && m_pV6Ctl->Manager()) {
    if (m_wkDisconnectWait <= 0) m_wkDisconnectWait = m_pV6Ctl->NodeCount();
    if (m_pV6Ctl->Manager()->Disconnect(0)) return 1;
  }
  DropUnconnectedNodes(m_pV6Ctl.get());
  CloseStepDone(kCloseBitWk);
  return 0;
}

int CZeloBar::CloseVoka() {
  if (m_vokaConnected && m_pVokaCtl) m_pVokaCtl->Disconnect();
  else CloseStepDone(kCloseBitVoka);
  return 1;
}

void CZeloBar::TellFramesCameraGone(const CameraMap& map) {
  for (const auto& [node, entry] : map)
    if (auto* frame = dynamic_cast<IBarConnectFrame*>(entry.frame))
      GuardFrameCall("OnCameraGone", [&, n = node] { frame->OnCameraGone(n); });
}

void CZeloBar::OnJdGenerationClosed() {
  TellFramesCameraGone(m_jdCameras);
  // The lens-control program is told to end with the cameras ("EXIT"), and its link goes.
  if (m_hosts.auxPort) m_hosts.auxPort->OnJdCamerasClosed();
  if (m_hosts.dbgShell) m_hosts.dbgShell->OnJdCamerasClosed();
  CloseStepDone(kCloseBitJd);
}

void CZeloBar::OnQvGenerationClosed() {
  TellFramesCameraGone(m_qvCameras);
  if (m_pV5Ctl && m_pV5Ctl->Manager()) m_pV5Ctl->Manager()->DeleteAllNodes();
  CloseStepDone(kCloseBitQv);
}

void CZeloBar::OnWkGenerationClosed() {
  TellFramesCameraGone(m_wkCameras);
  if (m_pV6Ctl && m_pV6Ctl->Manager()) m_pV6Ctl->Manager()->DeleteAllNodes();
  CloseStepDone(kCloseBitWk);
}

void CZeloBar::CloseStepDone(uint8_t bit) {
  CloseAcqDevices();
  m_closeDoneMask = static_cast<uint8_t>(m_closeDoneMask | bit);
  if (m_closeDoneMask != kCloseAllBits) return;
  StopLivePoll();
  if (m_hosts.frame == nullptr) return;  // tried again from here by the next call
  EnableMainWindow(true);
  LockCameraControls(true, false);
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  if (m_closingAll) {
    for (CDevCtlDoc* doc : docs) doc->NoteModeStep(0);
    SetRecordingAlarm(false);
  }
  UpdateStateDisplay();
  m_closingAll = 0;
  DeleteLayoutBitmaps();
  if (!IsCameraConnected()) {
    DestroyCameraGridDlg();
    m_downloadErrors.clear();
  }
  m_hosts.frame->CloseStateMessage();
  if (endAllWaitCursors) {
    endAllWaitCursors();
    m_waitCursorDepth = 0;
  } else {
    while (m_waitCursorDepth > 0) EndBarWaitCursor();
  }
  m_hosts.frame->UpdateTitle(false);  // the camera-lock notice goes with the cameras
  if (closeSensorGainWindow) closeSensorGainWindow();
  for (SceneParam& scene : m_sceneList) scene.document = nullptr;
  m_downloadParam.DetachDocuments();
  ClearConnectStatus();
  LockCameraListOnly(true);
  if (!IsJdConnected() && !IsQvConnected() && !IsWkConnected() && !m_vokaConnected &&
      (m_searchRequest || m_searchAfterConfig)) {
    m_hosts.frame->ShowStateMessage(LoadString(kCloseStrSearching));
    // The request is spent by this search, at once or on the delay timer's tick: a later close
    // of every camera (a detach, an exit, Close All) must not find it still set and search again.
    m_searchRequest = 0;
    if (m_searchAfterConfig) {
      if (m_window) m_window->setTimer(kTimerSearchStart, static_cast<uint32_t>(std::max(0, Opt().connectDelayMs)));
    } else {
      if (m_hosts.startCameraSearch) m_hosts.startCameraSearch();
      m_searchAfterConfig = 0;
    }
  }
  m_closeDoneMask = 0;
}

}  // namespace pelmora
