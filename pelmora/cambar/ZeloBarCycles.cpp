// The cycles across cameras: the end of a recording of every camera and the synchronisation of
// the JD cameras.
#include <algorithm>
#include <exception>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kParamLiveRefresh = 3026;

bool CycleDocNotReady(CDevCtlDoc& doc) {
  auto* ops = dynamic_cast<IBarCameraDoc*>(&doc);
  return ops == nullptr || ops->IsNotReady();
}

}  // namespace

bool CZeloBar::ArmRecEndTracking(int expected) {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  if (docs.empty()) return false;
  for (CDevCtlDoc* d : docs) d->SetCommandEndStatus(CCommandEndStatus{d->IsCameraConnected() ? expected : 0, 0, 0});
  return true;
}

bool CZeloBar::AllRecEnded() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  bool anyExpected = false;
  for (CDevCtlDoc* d : docs) {
    const CCommandEndStatus& r = d->m_cmdEndWatch;
    if (!d->IsCameraConnected() || r.value1 == 0) continue;
    if (r.value2 == 0 || r.value3 == 0) return false;
    anyExpected = true;
  }
  if (!anyExpected) return false;
  ArmRecEndTracking(0);
  return true;
}

void CZeloBar::OnRecordingEnded(int generation, int node) {
  const CameraMap& map = generation == kGenJd   ? m_jdCameras
                         : generation == kGenQv ? m_qvCameras
                         : generation == kGenWk ? m_wkCameras
                                                : m_vokaCameras;
  CDevCtlDoc* doc = FindDoc(map, node);
  if (doc == nullptr) return;
  ICameraChildFrame* frame = FindFrame(map, node);
  switch (generation) {
    case kGenJd:
      if (CycleDocNotReady(*doc)) {
        doc->SetSegmentUnsaved(0);
      } else {
        if (Opt().applicationLive) doc->SetParamShort(kParamLiveRefresh, doc->GetParamShort(kParamLiveRefresh));
        doc->SetSegmentUnsaved(1);
      }
      NoteRecordingEnded(*doc);
      break;
    case kGenQv: {
      const bool notReady = CycleDocNotReady(*doc);
      if (frame) frame->SetNotReadyAfterRecording(notReady);
      doc->SetNotReadyAfterRecording(notReady);
      doc->SetSegmentUnsaved(notReady ? 0 : 1);
      NoteRecordingEnded(*doc);
      break;
    }
    case kGenWk: {
      const bool notReady = CycleDocNotReady(*doc);
      if (frame) frame->SetNotReadyAfterRecording(notReady);
      doc->SetNotReadyAfterRecording(notReady);
      if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
      if (frame) frame->PostFrameMessage(kFrameModeChanged, static_cast<WPARAM>(node), 0);
      NoteRecordingEnded(*doc);
      doc->SetSegmentUnsaved(1);
      break;
    }
    default: {  // VOKA Eye
      if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->RefreshRecordingInfo();
      const bool notReady = CycleDocNotReady(*doc);
      if (frame) {
        frame->NoteRecordingEmpty();
        frame->RefreshCamera(0);
      }
      NoteRecordingEnded(*doc);
      doc->SetSegmentUnsaved(notReady ? 0 : 1);
      break;
    }
  }
  doc->NoteCommandEndEvent(0);  // received, when expected
  ShowRecEndWait();
  if (AllRecEnded()) {
    if (generation == kGenVoka && m_hosts.frame) m_hosts.frame->BeginWaitCursor();
    // As after a mode change: an open Auto Download dialog takes the recordings. The end steps
    // would otherwise run beneath it, and the Auto Download after recording would empty and
    // refill the plan the dialog shows and open a second dialog over it.
    if (IAutoDownloadDialog* dialog = AutoDownloadDlg()) dialog->OnCameraStateChanged(doc);
    else if (m_window) m_window->post(kMsgRecordingsEnded, 0, 0);
  }
}

// ---- synchronisation of the JD cameras ----

bool CZeloBar::ArmSyncTracking(int expected) {
  std::vector<CDevCtlDoc*> docs;
  GetJdDocs(docs);
  if (docs.empty()) return false;
  for (CDevCtlDoc* d : docs) {
    const bool oneByOne = std::find(m_jdRecNodes.begin(), m_jdRecNodes.end(),
                                    static_cast<int16_t>(d->m_nNode)) != m_jdRecNodes.end();
    d->m_cmdEndStatus = CCommandEndStatus{d->IsCameraConnected() && !oneByOne ? expected : 0, 0, -1};
  }
  return true;
}

int CZeloBar::StartJdSync() {
  if (!ArmSyncTracking(1)) return 0;
  try {
    return m_zeloCtl.SyncStart2(0) ? 1 : 0;
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::StartJdSync: ") + e.what());
    return 0;
  }
}

int CZeloBar::AllSyncReported(bool& success, int& remaining) {
  std::vector<CDevCtlDoc*> docs;
  GetJdDocs(docs);
  remaining = static_cast<int>(docs.size());
  success = true;
  for (CDevCtlDoc* d : docs) {
    const CCommandEndStatus& r = d->m_cmdEndStatus;
    if (r.value1 == 0) {
      --remaining;
      continue;
    }
    if (r.value2 == 0) return 0;
    --remaining;
    if (r.value3 != 0) success = false;
  }
  ArmSyncTracking(0);
  return 1;
}

CZeloBar::LRESULT CZeloBar::OnJdSyncStarted(WPARAM wParam, LPARAM lParam) {
  RecordJdSyncStarted(static_cast<int>(wParam), static_cast<int>(lParam));
  bool success = false;
  int remaining = 0;
  if (AllSyncReported(success, remaining) == 1 && m_window) {
    if (success) {
      m_syncRetryCount = 0;
      m_window->post(kMsgSyncPhase, kDocTypeQv, 0);
    } else {
      m_window->post(kMsgSyncPhase, kDocTypeJd, 1);
    }
  }
  return 0;
}

}  // namespace pelmora
