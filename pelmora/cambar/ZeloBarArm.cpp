// Arming every camera at once, the follow-up of the modes the cameras report (which moves the
// automatic loop on), the one-shot conversions, and the other cameras' live image and video
// output following the one switched.
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;
using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;

namespace {
constexpr WPARAM kArmStepArm = 2;
constexpr WPARAM kArmStepWaitTrigger = 3;
constexpr WPARAM kArmStepRecording = 4;
constexpr WPARAM kArmStepStop = 9;
constexpr WPARAM kArmStepConvert = 7;
constexpr int kArmAcqReady = 3, kArmAcqView = 5, kArmAcqArm = 6;
constexpr int kArmAllGenerations = -1;
}  // namespace

void CZeloBar::BeginBarWaitCursor() {
  if (m_hosts.frame == nullptr) return;
  m_hosts.frame->BeginWaitCursor();
  ++m_waitCursorDepth;
}

void CZeloBar::EndBarWaitCursor() {
  if (m_hosts.frame == nullptr) return;
  m_hosts.frame->EndWaitCursor();
  if (m_waitCursorDepth > 0) --m_waitCursorDepth;
}

int CZeloBar::ArmAll() {
  if (m_hosts.frame == nullptr) return 0;
  if (!ConnectPrepareAcqForArm()) return 3;
  // Left on: the mode follow-up and the close give it back.
  BeginBarWaitCursor();
  int jd = 1;
  if (AnyConnectedIn(m_jdCameras)) {
    bool anyReady = false;
    for (const auto& [node, entry] : m_jdCameras)
      if (entry.doc && entry.doc->IsStateReady()) anyReady = true;
    if (anyReady) {
      m_jdViewBeforeArm = 1;
      jd = m_zeloCtl.View2AndWait(0) ? 1 : 0;
    } else {
      jd = m_zeloCtl.Arm2AndWait(0) ? 1 : 0;
    }
  }
  const int qv = !AnyConnectedIn(m_qvCameras) ? 1 : (m_pV5Ctl && m_pV5Ctl->ArmAndWait(0) ? 1 : 0);
  const int wk = !AnyConnectedIn(m_wkCameras) ? 1 : (m_pV6Ctl && m_pV6Ctl->ArmAndWait(0) ? 1 : 0);
  int voka = 1;
  for (const auto& [node, entry] : m_vokaCameras)
    if (entry.doc && entry.doc->IsCameraConnected() && !entry.doc->ArmAndWait()) {
      voka = 0;
      TakeVokaCommandFailure(entry.doc, "ARM");
    }
  return jd && qv && wk && voka ? 1 : 2;
}

void CZeloBar::ArmStepDone() {
  EndBarWaitCursor();
  if (m_hosts.frame) m_hosts.frame->CloseStateMessage();
  ArmRecEndTracking(1);
  if (m_window) m_window->post(kMsgAutoSequence, kArmStepWaitTrigger, 0);
  ConnectNotifyAcq(kArmAcqArm);
}

void CZeloBar::OnCameraModeChanged(CDevCtlDoc* document) {
  if (document == nullptr) return;
  const std::string mode = document->m_strState;
  if (AllDocsInState(mode, kArmAllGenerations)) m_lastCommonMode = mode;
  const bool allReady = AllDocsInState("READY", kArmAllGenerations);
  if (m_loopStep == 1 && !allReady) m_loopLeftReady = 1;
  if (m_connectionComplete) {
    UpdateStateDisplay();
    if (allReady) {
      EndBarWaitCursor();
      // Every camera is idle again: the camera list, greyed while the cameras were live, is the
      // user's again, unless an operation of the bar holds the camera controls.
      if (!m_controlsLocked) LockCameraListOnly(true);
      ConnectNotifyAcq(kArmAcqReady);
      if (m_autoSequence && m_loopStep == 1 && m_loopLeftReady) {
        m_downloadStopRequest = 1;
        m_loopInterrupted = 1;
        if (m_window) m_window->post(kMsgAutoSequence, kArmStepStop, 0);
      }
    } else if (AllDocsInState("VIEW", kArmAllGenerations)) {
      EndBarWaitCursor();
      std::string text;
      if (m_autoSequence && !CheckLoopTriggerModes(text, 0)) {
        if (!m_loopErrorShown) {
          m_loopErrorShown = 1;
          pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
        }
        if (m_window) m_window->post(kMsgLoopInterrupt, 0, 0);
      } else {
        if (m_window) m_window->post(kMsgAutoSequence, kArmStepArm, 0);
        ConnectNotifyAcq(kArmAcqView);
      }
    } else if (AllDocsInState("ARM", kArmAllGenerations)) {
      ArmStepDone();
    } else if (m_jdViewBeforeArm && AllDocsInState("VIEW", kDocTypeJd)) {
      // The View sent in place of the Arm has arrived: the Arm is repeated once.
      m_jdViewBeforeArm = 0;
      EndBarWaitCursor();
      if (m_window) m_window->post(kMsgAutoSequence, kArmStepArm, 0);
    } else if (mode == "REC") {
      if (m_window) m_window->post(kMsgAutoSequence, kArmStepRecording, 0);
    }
  }
  // The document takes its camera's new mode as the end of its pending mode request (a camera
  // back in READY after its recording); only then can every recording count as ended.
  document->NoteCommandEndEvent(1);
  ShowRecEndWait();
  if (AllRecEnded()) {
    BeginBarWaitCursor();
    // An open Auto Download dialog takes the camera's new recordings and downloads them itself;
    // only without it do the recordings' end steps run.
    if (IAutoDownloadDialog* dialog = AutoDownloadDlg()) dialog->OnCameraStateChanged(document);
    else if (m_window) m_window->post(kMsgRecordingsEnded, 0, 0);
  }
}

int CZeloBar::CollectOneShotConversions() {
  if (!(m_hosts.isOneShotRunning && m_hosts.isOneShotRunning())) return 0;
  // A walk of an earlier collection that was cut short leaves its index behind.
  m_tumbleVoxIndex = 0;
  m_tumbleVoxParams.clear();
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected() || doc->CountDownloadOutputTypes() > 1) continue;
    const CTumbleVoxParam& one = doc->m_tumbleVox;
    if (!one.tempFile.empty() && !one.text6.empty()) m_tumbleVoxParams.push_back(one);
  }
  if (m_window) m_window->post(kMsgAutoSequence, kArmStepConvert, 0);
  return 1;
}

void CZeloBar::SwitchLiveAll(int value, int node, int kind) {
  if (kind == 0 || kind == 1) SetJdOutputSelect(0, 0);
  else if (kind == 4) SetJdOutputSelect(value, node);
  else return;
  SetQvLiveOthers(value, node);
  SetWkLiveOthers(value, node);
}

void CZeloBar::SwitchVideoOutAll(int value, int node, int kind, int showMessage) {
  if (showMessage == 1) ShowVideoSelectMessage();
  const int on = value == 1 ? 1 : 0;
  switch (kind) {
    case 0:
      SetQvVideoOut(0, 0, false);
      SetWkVideoOut(0, 0, false);
      SetJdVideoOut(on, node, false);
      break;
    case 1:
      SetJdVideoOut(0, 0, false);
      SetQvVideoOut(on, node, false);
      SetWkVideoOut(on, node, false);
      break;
    case 4:
      SetJdVideoOut(on, node, false);
      SetQvVideoOut(on, node, false);
      SetWkVideoOut(on, node, false);
      break;
    default: break;
  }
}

}  // namespace pelmora
