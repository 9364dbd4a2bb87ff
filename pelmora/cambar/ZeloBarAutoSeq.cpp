// The automatic record loop: the step handler that carries every camera through Preview, Arm,
// the record trigger, the end of recording and the download, and either counts the cycle or, in
// one-shot control, converts each downloaded recording; and the end of every camera's recording.
#include <QTimer>

#include <string>
#include <vector>

#include "pelmora/cambar/AutoSeqStepLine.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kSeqStepPreview = 1, kSeqStepArm = 2, kSeqStepTrigger = 3, kSeqStepRecEnd = 4;
constexpr int kSeqStepDownload = 5, kSeqStepConvert = 6, kSeqStepConvertOne = 7, kSeqStepRestart = 8;
constexpr int kSeqStepStop = 9;
constexpr int kSeqAllGenerations = -1;
// How long a step waits before it is tried again while a camera command of the bar still waits.
constexpr int kSeqBusyRetryMs = 20;

constexpr int kSeqStringPleaseWait = 63;
constexpr int kSeqStringPreview = 624, kSeqStringArm = 625, kSeqStringTrigger = 626, kSeqStringRecEnd = 627;
constexpr int kSeqStringDownloading = 628, kSeqStringConverting = 989;
constexpr int kSeqStringRecordingDone = 59396;
// What the waveform add-ins are told when every camera has ended its recording.
constexpr int kSeqAcqRecordingsEnded = 20;

// The automatic-sequence log's step types.
enum SeqLogKind { kSeqLogView = 3, kSeqLogArm = 4, kSeqLogRecEnd = 5, kSeqLogTrigger = 6, kSeqLogSave = 7,
                  kSeqLogSaveEnd = 8 };

const char* SeqLogText(SeqLogKind kind) {
  switch (kind) {
    case kSeqLogView: return "All View";
    case kSeqLogArm: return "All Arm";
    case kSeqLogRecEnd: return "RecEnd Waiting... ";
    case kSeqLogTrigger: return "Trigger Input Waiting... ";
    case kSeqLogSave: return "Save Start";
    case kSeqLogSaveEnd: return "Save End";
  }
  return "";
}

std::string SeqStamp() {
  std::string text;
  ulvo::GetLocalTimeStamp(text);
  return text;
}

}  // namespace

int CZeloBar::OneShotRotation(int angle, bool mirror1, bool mirror2) {
  if (mirror1 != mirror2) {
    if (angle == 90) return 270;
    if (angle == 270) return 90;
  }
  return angle;
}

CZeloBar::LRESULT CZeloBar::OnAutoSequence(WPARAM step, LPARAM) {
  if (!m_autoSequence && !m_jdViewBeforeArm) return 0;
  if (m_loopInterrupted && !IsOneShotWaiting()) {
    m_loopStep = kSeqStepStop;
    EndAutoLoop();
    return 0;
  }
  if (step < kSeqStepPreview || step > kSeqStepStop) return 0;
  // The wait of a camera command pumps the window's messages, so the mode reports that the
  // command brings (and the step they post) arrive while it still waits: a step run now would
  // have its own commands refused by the busy controller, or would run inside the step whose
  // command waits (a recording started there is armed over when that step goes on to the next
  // camera), and the loop would wait for a report that never comes. The step runs once the
  // waiting command and the step that sent it have ended, unless the loop has moved on
  // meanwhile (the cameras report each mode more than once, and a later step or the loop's end
  // makes the held one stale). The conversion of one recording posts itself once per
  // recording: its copies are no repeated reports and each one runs.
  const auto waits = [](const CDraloCtl* ctl) { return ctl != nullptr && ctl->PendingCode() != 0; };
  if (m_loopStepsRunning > 0 || waits(m_pV5Ctl.get()) || waits(m_pV6Ctl.get())) {
    QTimer::singleShot(kSeqBusyRetryMs, this, [this, step, heldAt = m_loopStep] {
      const bool repeated = static_cast<int>(step) == heldAt && step != kSeqStepConvertOne;
      if (!repeated && m_loopStep == heldAt) OnAutoSequence(step, 0);
    });
    return 0;
  }

  // One count of the main window's wait cursor for the step, given back on every exit.
  struct WaitCursor {
    IZeloBarFrame* frame;
    explicit WaitCursor(IZeloBarFrame* f) : frame(f) { if (frame) frame->BeginWaitCursor(); }
    ~WaitCursor() { if (frame) frame->EndWaitCursor(); }
  } waitCursor(m_hosts.frame);
  struct Running {
    int& steps;
    explicit Running(int& s) : steps(s) { ++steps; }
    ~Running() { --steps; }
  } running(m_loopStepsRunning);

  const ZeloBarOptions options = Opt();
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  auto log = [&](SeqLogKind kind, bool withResult, bool ok) {
    if (oneShot || !m_hosts.autoSeqLog) return;
    m_hosts.autoSeqLog(SeqStamp() + " : " + AutoSeqStepLine(kind, !withResult || ok));
  };
  auto pause = [&] {
    if (options.autoSeqDelayMs > 0) PumpFor(static_cast<uint32_t>(options.autoSeqDelayMs));
  };
  auto post = [&](int next) {
    if (m_window) m_window->post(kMsgAutoSequence, static_cast<WPARAM>(next), 0);
  };
  auto releaseCameraList = [&] {
    if (!options.rCamSelEnable) LockCameraListOnly(true);
  };

  std::string text;
  m_loopStep = static_cast<int>(step);
  switch (step) {
    case kSeqStepPreview:
      pause();
      if (oneShot && !m_oneShotTriggerSet) SetOneShotTriggers(true);
      if (AllDocsInState("VIEW", kSeqAllGenerations)) {
        post(kSeqStepArm);
      } else {
        // The View's wait runs the camera reports that were already on their way; the cameras
        // have left READY only once a report says so (step 2 follows on VIEW).
        m_loopLeftReady = !AllDocsInState("READY", kSeqAllGenerations);
        const bool viewed = ViewAll();
        log(kSeqLogView, true, viewed);
        // The loop waits for VIEW on: the user learns which camera did not take it, and why the
        // loop waits.
        if (!viewed) NoteCamerasNotIn("VIEW", std::string(SeqLogText(kSeqLogView)) + " Error");
      }
      text = LoadString(kSeqStringPreview);
      break;
    case kSeqStepArm:
      if (m_loopInterrupted) {
        StopAll();
        releaseCameraList();
        post(kSeqStepStop);
        break;
      }
      pause();
      m_jdViewBeforeArm = 0;
      ArmAll();
      log(kSeqLogArm, true, true);
      text = LoadString(kSeqStringArm);
      break;
    case kSeqStepTrigger:
      if (m_loopInterrupted) {
        // The next mode report moves the loop on.
        StopAll();
        releaseCameraList();
        break;
      }
      log(kSeqLogTrigger, false, true);
      if (options.autoSeqAutoTrig) RecAll();
      text = LoadString(kSeqStringTrigger);
      break;
    case kSeqStepRecEnd:
      log(kSeqLogRecEnd, false, true);
      text = RecEndWaitText();
      break;
    case kSeqStepDownload: {
      if (m_loopInterrupted) {
        post(kSeqStepStop);
        break;
      }
      if (oneShot) {
        DeleteTumbleVoxFiles();
        ApplyTumbleVoxSaving();
      }
      if (m_pAutoSeqDlg) m_pAutoSeqDlg->SetStepText(LoadString(kSeqStringPleaseWait));
      pause();
      const bool started = (loopStartAutoDownload ? loopStartAutoDownload() : StartAutoDownload()) != 0;
      log(kSeqLogSave, true, started);
      if (started) {
        text = LoadString(kSeqStringDownloading);
      } else {
        // Nothing would end the wait for the download's end: the cycle stops as if the user had
        // interrupted it, and the window says why.
        text = std::string(SeqLogText(kSeqLogSave)) + " Error";
        Log("CZeloBar::OnAutoSequence: the loop's download could not start; the loop stops");
        PostLoopInterrupt();
        post(kSeqStepStop);
      }
      break;
    }
    case kSeqStepConvert:
      if (oneShot) {
        CollectOneShotConversions();
        text = LoadString(kSeqStringConverting);
      } else {
        log(kSeqLogSaveEnd, false, true);
        if (CountLoopCycle()) StartAutoSequence();
      }
      break;
    case kSeqStepConvertOne:
      if (m_tumbleVoxIndex < m_tumbleVoxParams.size()) {
        const CTumbleVoxParam entry = m_tumbleVoxParams[m_tumbleVoxIndex];
        text = LoadString(kSeqStringConverting) + " ( " + entry.displayName + " )";
        if (m_pAutoSeqDlg) m_pAutoSeqDlg->SetStepText(text);  // shown while the conversion runs
        ConvertOneShotEntry(entry);
        ++m_tumbleVoxIndex;
        post(kSeqStepConvertOne);
      } else {
        m_tumbleVoxIndex = 0;
        post(kSeqStepRestart);
      }
      break;
    case kSeqStepRestart:
      LockCameraControls(false, false);
      post(kSeqStepPreview);
      break;
    case kSeqStepStop:
      EndAutoLoop();
      releaseCameraList();
      break;
    default:
      break;
  }
  if (!text.empty() && m_pAutoSeqDlg) m_pAutoSeqDlg->SetStepText(text);
  return 0;
}

void CZeloBar::NoteCamerasNotIn(const std::string& state, const std::string& text) {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected() || doc->IsState(state)) continue;
    Log("CZeloBar: automatic loop: " + doc->GetDisplayName() + " " + text);
    AddLoopNotice(doc, text);
  }
}

void CZeloBar::ConvertOneShotEntry(const CTumbleVoxParam& entry) {
  const int angle = OneShotRotation(entry.rotation, entry.flip1 != 0, entry.flip2 != 0);
  std::unique_ptr<IOneShotRecording> recording = openOneShotRecording ? openOneShotRecording(entry, angle) : nullptr;
  if (!recording) {
    Log("CZeloBar: the one-shot recording " + entry.tempFile + " could not be opened; it is not converted");
    return;
  }
  const int bits = entry.GetBitCount();
  const bool mono = bits == 8;
  recording->SetConversion(entry.text6, entry.quality, bits, mono ? 1 : 3, mono ? "BW" : "RGB", mono);
  if (!recording->Convert()) Log("CZeloBar: the one-shot recording " + entry.tempFile + " could not be converted");
  recording->Close();
}

CZeloBar::LRESULT CZeloBar::OnLoopMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return message == kMsgRecordingsEnded ? OnRecordingsEnded(wParam, lParam) : OnAutoSequence(wParam, lParam);
}

std::string CZeloBar::RecEndWaitText() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::string waiting;
  for (CDevCtlDoc* d : docs) {
    const CCommandEndStatus& r = d->m_cmdEndWatch;
    if (d->IsCameraConnected() && r.value1 != 0 && (r.value2 == 0 || r.value3 == 0))
      waiting += (waiting.empty() ? "" : ", ") + d->GetDisplayName();
  }
  const std::string text = LoadString(kSeqStringRecEnd);
  return waiting.empty() ? text : text + " ( " + waiting + " )";
}

void CZeloBar::ShowRecEndWait() {
  if (m_loopStep == kSeqStepRecEnd && m_pAutoSeqDlg) m_pAutoSeqDlg->SetStepText(RecEndWaitText());
}

CZeloBar::LRESULT CZeloBar::OnRecordingsEnded(WPARAM, LPARAM) {
  if (NotifyAcq(kSeqAcqRecordingsEnded)) {
    std::vector<CDevCtlDoc*> docs;
    GetCameraDocs(docs);
    CollectWaveforms(docs);
  }
  // Every count of the main window's wait cursor ends with the recordings.
  if (endAllWaitCursors) {
    endAllWaitCursors();
    m_waitCursorDepth = 0;
  } else {
    while (m_waitCursorDepth > 0) EndBarWaitCursor();
  }
  TakeRecordingsAsDownloadRanges();
  const ZeloBarOptions options = Opt();
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  const bool autoDownloadAllowed = options.autoDownload && CheckAutoDownloadModes();
  if (options.humanErrorGuard && !autoDownloadAllowed && !oneShot && !m_autoSequence)
    platform::window::messageBox(LoadString(kSeqStringRecordingDone), {},
                                 platform::window::MB_OK | platform::window::MB_ICONINFORMATION, BoxOwner());
  if (m_autoSequence) {
    if (m_window) m_window->post(kMsgAutoSequence, kSeqStepDownload, 0);
  } else if (autoDownloadAllowed && !(m_hosts.frame && m_hosts.frame->IsAutoView())) {
    if (autoDownloadAfterRecording)
      autoDownloadAfterRecording();
    else
      AutoDownloadAfterRecording();
  }
  m_armStarted = 0;
  return 0;
}

}  // namespace pelmora
