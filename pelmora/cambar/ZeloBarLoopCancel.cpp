// The automatic loop's Cancel while its cameras download: every camera is told to stop at once
// and the loop ends by one deadline counted from the Cancel, naming the cameras whose download
// had not ended by then.
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

// The most the loop's Cancel takes while the cameras download: the cameras' stops and the wait
// for their downloads to end share this one deadline.
constexpr int kLoopCancelLimitMs = 30000;
// How soon a camera's stop, or the loop's end, is tried again while a camera command waits.
constexpr int kLoopCancelRetryMs = 20;
// When the cameras' stops start after the Cancel.
constexpr int kLoopCancelStopStartMs = 1;
// A camera's command time-out when the options give none.
constexpr int kLoopUsualCommandTimeoutMs = 30000;
constexpr int kCancelStringDownloadAborted = 4348;
constexpr int kCancelStepDownload = 5;
constexpr int kCancelStepStop = 9;

int CancelLeftMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, kLoopCancelLimitMs));
}

}  // namespace

void CZeloBar::StopLoopDownloads() {
  const uint64_t cancel = ++m_loopCancel;
  m_loopCancelDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLoopCancelLimitMs);
  // One stop per place in the plan's camera order. The heads of one camera share its camera
  // number and its one save, which downloads one head after the other (as the cameras that
  // share a number do): a stop of the one that saves ends that place's save, and with the stop
  // request set no other scene of it starts. A stop sent to a head that does not save would
  // only wait behind the one that does.
  std::vector<CDevCtlDoc*> cameras;
  for (const SceneParam& scene : m_downloadParam.scenes) {
    CDevCtlDoc* doc = scene.document;
    if (doc == nullptr) continue;
    const auto same = std::find_if(cameras.begin(), cameras.end(), [&](CDevCtlDoc* other) {
      return other == doc || (scene.cameraId >= 0 && other->GetDocType() == doc->GetDocType() &&
                              LoopCameraIdOf(other) == scene.cameraId);
    });
    if (same == cameras.end()) cameras.push_back(doc);
    else if (scene.status == kSceneSaving && !LoopDocSaving(*same)) *same = doc;
  }
  // A stop waits for its camera's answer and runs the window's messages meanwhile, so stops
  // started by timers of their own go out together: one camera that does not answer holds back
  // no other. (A timer of 0 ms would queue them as posted calls, each waiting for the one
  // before it to return.) A timer touches its document only while the bar still registers it:
  // a camera closed meanwhile is no longer there.
  for (CDevCtlDoc* doc : cameras)
    QTimer::singleShot(kLoopCancelStopStartMs, this, [this, doc, cancel] { StopLoopDownload(doc, cancel); });
  QTimer::singleShot(kLoopCancelLimitMs, this, [this, cancel] { EndCancelledLoop(cancel); });
}

int CZeloBar::LoopCameraIdOf(const CDevCtlDoc* doc) const {
  for (const SceneParam& scene : m_downloadParam.scenes)
    if (scene.document == doc) return scene.cameraId;
  return -1;
}

bool CZeloBar::LoopDocSaving(const CDevCtlDoc* doc) const {
  return std::any_of(m_downloadParam.scenes.begin(), m_downloadParam.scenes.end(),
                     [doc](const SceneParam& scene) { return scene.document == doc && scene.status == kSceneSaving; });
}

bool CZeloBar::IsOpenCameraDoc(const CDevCtlDoc* doc) {
  std::vector<CDevCtlDoc*> open;
  GetCameraDocs(open);
  return doc != nullptr && std::find(open.begin(), open.end(), doc) != open.end();
}

bool CZeloBar::LoopCancelPending(uint64_t cancel) const {
  return cancel == m_loopCancel && m_autoSequence && m_loopInterrupted && m_loopStep == kCancelStepDownload;
}

bool CZeloBar::CameraCommandWaits(const CDevCtlDoc& doc) const {
  switch (doc.GetDocType()) {
    case kDocTypeQv: return m_pV5Ctl && m_pV5Ctl->PendingCode() != 0;
    case kDocTypeWk: return m_pV6Ctl && m_pV6Ctl->PendingCode() != 0;
    case kDocTypeJd: return m_zeloCtl.PendingCode() != 0;
    case kDocTypeVoka: return m_pVokaCtl && m_pVokaCtl->PendingCode() != 0;
    default: return false;
  }
}

void CZeloBar::StopLoopDownload(CDevCtlDoc* doc, uint64_t cancel) {
  // Every camera of the Cancel is stopped, also once the loop has ended meanwhile (the end of
  // another camera's download may end it while this stop still waits for its controller), but
  // only while the camera is open and the program does not close its cameras: a camera that is
  // closing, gone or no longer saving has nothing to stop.
  if (cancel != m_loopCancel || m_closingAll || m_closeAllRequested || !IsOpenCameraDoc(doc)) return;
  if (!m_autoSequence && !LoopDocSaving(doc)) return;
  const int left = CancelLeftMs(m_loopCancelDeadline);
  if (left == 0) {
    Log("CZeloBar: the loop's Cancel could not stop " + doc->GetDisplayName() +
        ": another command of its controller waited until the Cancel's deadline");
    return;
  }
  // The camera's controller takes one command at a time: its stop follows the one waiting.
  if (CameraCommandWaits(*doc)) {
    QTimer::singleShot(kLoopCancelRetryMs, this, [this, doc, cancel] { StopLoopDownload(doc, cancel); });
    return;
  }
  ICameraChildFrame* frame = FrameOfDoc(doc);
  if (frame == nullptr) return;
  const int usual = Opt().cmdEndTimeoutMs > 0 ? Opt().cmdEndTimeoutMs : kLoopUsualCommandTimeoutMs;
  // The stop waits for the camera's answer no longer than the Cancel's deadline.
  doc->SetCommandTimeout(std::min(usual, left));
  ++m_loopStopsRunning;
  GuardFrameCall("StopLoopDownload", [frame] { frame->StopDownload(); });
  --m_loopStopsRunning;
  // The wait ran the window's messages: the camera may have closed meanwhile.
  if (IsOpenCameraDoc(doc)) doc->SetCommandTimeout(usual);
}

void CZeloBar::EndCancelledLoop(uint64_t cancel) {
  // A download that ended by itself meanwhile has ended its plan, and the loop ends by its
  // own next step.
  if (!LoopCancelPending(cancel) || !m_downloadParam.planActive) return;
  // A stop still waiting (for its camera or a window it opened) ends before the loop does.
  if (m_loopStopsRunning > 0) {
    QTimer::singleShot(kLoopCancelRetryMs, this, [this, cancel] { EndCancelledLoop(cancel); });
    return;
  }
  std::vector<std::string> saving;
  for (const SceneParam& scene : m_downloadParam.scenes)
    if (scene.status == kSceneSaving && IsOpenCameraDoc(scene.document) &&
        std::find(saving.begin(), saving.end(), scene.document->GetDisplayName()) == saving.end())
      saving.push_back(scene.document->GetDisplayName());
  std::string names;
  for (const std::string& name : saving) names += " " + name;
  Log("CZeloBar: the loop's downloads did not end within " + std::to_string(kLoopCancelLimitMs) +
      " ms of its Cancel; the loop ends without them:" + names);
  // The download's plan ends as every download's does (its disk watch, its lists, the JD
  // camera's live display, the loop's own plan back). The loop reports no download's errors
  // (its cameras' errors went to its logs as they came); the one-shot control shows them, as
  // at the end of its downloads, and puts the cameras' segments back.
  BeginPlanEnd();
  if (IsOneShot()) {
    RestoreSegments();
    ReportDownloadErrors();
  }
  ClearPlanReports();
  DeactivatePlan();
  ReleasePlanWindows();
  m_loopStep = kCancelStepStop;
  EndAutoLoop();
  if (!Opt().rCamSelEnable) LockCameraListOnly(true);
  m_failedDocNames.insert(m_failedDocNames.end(), saving.begin(), saving.end());
  ReportFailedDocs(kCancelStringDownloadAborted);
}

}  // namespace pelmora
