// CDevCtrlChildFrame: playback, step, jump, Stop and the fast run of the camera (or, with the
// document's tick-master flag off, the base frame's playback of the frames on the computer),
// VIEW and ARM by key, and the position and rate displays of the playback tool bar.

#include <QAbstractButton>
#include <QThread>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

constexpr int kDevFrameIconLoopMenu = 1106;
constexpr int kDevFrameIconPlay = 199;
constexpr int kDevFrameIconPlaying = 215;
constexpr int kDevFrameIconLoop = 1349;
// The fast run waits for the camera to report the "FF/FR" play mode.
constexpr int kDevFrameFastRunRounds = 201;
constexpr int kDevFrameFastRunPollMs = 10;

QAbstractButton* PlaybackStepButton(CToolBarjd* bar, int id) {
  return bar ? qobject_cast<QAbstractButton*>(bar->Control(id)) : nullptr;
}

}  // namespace

CToolBarjd* CDevCtrlChildFrame::PlayBar() const { return PlaybackToolBar(); }

QWidget* CDevCtrlChildFrame::PlayBarControl(int id) const {
  CToolBarjd* bar = PlayBar();
  return bar ? bar->Control(id) : nullptr;
}

void CDevCtrlChildFrame::LockPlaybackControls(bool enable) {
  CToolBarjd* bar = PlayBar();
  if (bar == nullptr) return;
  for (int id : {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START, CToolBarjd::IDC_BLOCK_END})
    bar->EnableBlockSelector(id, enable);
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME})
    bar->EnableControl(id, enable);
  bar->SetSliderEnable(enable);
}

void CDevCtrlChildFrame::RunBaseCommand(int id) {
  auto it = m_baseHandlers.find(id);
  if (it != m_baseHandlers.end() && it->second) it->second(id);
}

// --- displays ---

void CDevCtrlChildFrame::ShowCurrentPosition(CDevCtlDoc* doc) {
  if (!doc || doc->Views().empty() || !doc->ShowsImage()) return;
  if (CToolBarjd* bar = PlayBar()) bar->ShowCurrentPos(doc->GetCurrentPos());
}

void CDevCtrlChildFrame::OnPlayTick(CLuvexDoc* document, double rate) {
  auto* doc = dynamic_cast<CDevCtlDoc*>(document);
  ShowCurrentPosition(doc);
  if (doc && !doc->m_bTickMaster) CLuvexChildFrame::PlayTickUpdate(document, rate);
  // The camera plays: its waveform follows the position the camera shows.
  if (doc && doc->m_bTickMaster) {
    if (IDevDocWaveView* wave = doc->GetWaveView()) {
      const FramePos pos = doc->GetCurrentPos();
      const double seconds = doc->PositionTime(pos) / 1000.0;
      SendToUi([wave, pos, seconds] { wave->MoveToPosition(pos, seconds, false); });
    }
  }
}

void CDevCtrlChildFrame::PlayTickUpdate(CLuvexDoc* document, double timeMs) {
  if (dynamic_cast<CDevCtlDoc*>(document)) {
    OnPlayTick(document, timeMs);
    return;
  }
  CLuvexChildFrame::PlayTickUpdate(document, timeMs);
}

FramePos CDevCtrlChildFrame::SeekToPosition(const FramePos& pos, CLuvexDoc* document) {
  auto* doc = dynamic_cast<CDevCtlDoc*>(document);
  if (!doc) return pos;
  const SBILIST& list = doc->GetBlockList();
  FramePos clamped = pos;
  if (list.HasBlocks()) {
    const SBIITEM* block = list.FindBlock(pos.block);
    if (!block) clamped.block = list.FindBlock(doc->GetFirstPos().block) ? doc->GetFirstPos().block : pos.block;
    clamped.frame = list.ClampToBlock(clamped.block, pos.frame);
  }
  doc->SyncWaveView(clamped);
  doc->SetCurrentPos(clamped);
  return clamped;
}

FramePos CDevCtrlChildFrame::ShowFrameAt(CLuvexDoc* document, const FramePos& pos) {
  if (dynamic_cast<CDevCtlDoc*>(document)) return SeekToPosition(pos, document);
  return CLuvexChildFrame::ShowFrameAt(document, pos);
}

bool CDevCtrlChildFrame::IsRangeZoomLocked() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return true;
  const int kind = doc->m_nDocType;
  if (kind == 1 || kind == 5 || kind == 6) return doc->IsStatePlay() || doc->IsStateLoop() || doc->m_bSyncOn;
  return doc->m_bSyncOn || !doc->ShowsImage();
}

void CDevCtrlChildFrame::ShowPlayRate() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  const std::string rate = doc->GetPlayRateText();
  if (CToolBarjd* bar = PlayBar()) {
    bar->SetControlText(1023, rate);
    bar->SelectRateText(rate);
  }
  doc->ApplyPlayRateText(rate);
}

void CDevCtrlChildFrame::UpdateRateDisplay() {
  CDevCtlDoc* doc = GetDevDoc();
  CToolBarjd* bar = PlayBar();
  const CDocManager* manager = CDocManager::Get();
  if (!doc || !bar || !manager || manager->ActiveDocument() != doc) return;
  bar->SetDocNumber(doc->GetFrameDisplayMode() != 0 ? doc->GetFrameRate() : 0);
  bar->RefreshEdits();
}

void CDevCtrlChildFrame::SplitExposureTexts(const std::string& text, std::string& frequency,
                                            std::string& interval) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos || blank == 0 || blank + 1 >= text.size()) return;
  const std::string second = text.substr(blank + 1);
  if (second.find(' ') != std::string::npos) return;
  frequency = text.substr(0, blank);
  interval = second;
}

void CDevCtrlChildFrame::GetMultiExposureTexts(std::string& frequency, std::string& interval) {
  if (CDevCtlDoc* doc = GetDevDoc()) SplitExposureTexts(doc->GetMultiExposure(), frequency, interval);
}

void CDevCtrlChildFrame::GetPlayMultiExposureTexts(std::string& frequency, std::string& interval) {
  if (CDevCtlDoc* doc = GetDevDoc()) SplitExposureTexts(doc->GetPlayMultiExposure(), frequency, interval);
}

void CDevCtrlChildFrame::ShowPlayButtonIcon(int type) {
  CToolBarjd* bar = PlayBar();
  if (!bar) return;
  CDevCtlDoc* doc = GetDevDoc();
  int icon = kDevFrameIconPlay;
  if (type == 0) icon = doc && !doc->m_bTickMaster && doc->IsCameraLooping() ? kDevFrameIconLoopMenu : kDevFrameIconPlay;
  else if (type == 1) icon = kDevFrameIconPlaying;
  else if (type == 2) icon = kDevFrameIconLoop;
  bar->SetControlIcon(CToolBarjd::IDC_PLAY, icon);
}

// --- playback ---

bool CDevCtrlChildFrame::StartCameraPlayback(int, bool loop) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return false;
  int result = 0;
  if (doc->IsStateReady() && !loop) {
    if (doc->SetPlayRateText(doc->GetPlayRateText())) result = doc->PlayAndWait();
    ShowCurrentPosition(doc);
  } else if (doc->IsStatePlay() || loop) {
    doc->SetPlayRateText(doc->GetPlayRateText());
    result = doc->LoopPlayAndWait();
    ShowCurrentPosition(doc);
  }
  doc->SetPlayRequested(false);
  return result != 0;
}

void CDevCtrlChildFrame::OnPlayback() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(CToolBarjd::IDC_PLAY);
    return;
  }
  doc->SetPkvdLive(true, false);
  bool longPress = false;
  if (CToolBarjd* bar = PlayBar()) {
    longPress = bar->IsLongPressed(CToolBarjd::IDC_PLAY);
    bar->ClearLongPress(CToolBarjd::IDC_PLAY);
  }
  doc->OnBeforePlay();
  QWidget* button = PlayBarControl(CToolBarjd::IDC_PLAY);
  EnableCommandWindow(1, button, true);
  const bool ok = StartCameraPlayback(0, doc->IsStatePlay() || longPress);
  EnableCommandWindow(0, ok ? nullptr : button, !ok);
}

void CDevCtrlChildFrame::OnLoopPlayback() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(32982);
    return;
  }
  if (CToolBarjd* bar = PlayBar()) bar->SetControlIcon(CToolBarjd::IDC_PLAY, kDevFrameIconLoopMenu);
  doc->SetPkvdLive(true, false);
  doc->OnBeforePlay();
  QWidget* button = PlayBarControl(CToolBarjd::IDC_PLAY);
  EnableCommandWindow(1, button, true);
  const bool ok = StartCameraPlayback(0, true);
  EnableCommandWindow(0, ok ? nullptr : button, !ok);
}

void CDevCtrlChildFrame::OnPlaybackKey() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(1965);
    return;
  }
  doc->SetPkvdLive(true, false);
  if (doc->IsStatePlay() || doc->IsStateLoop()) {
    OnStopCommand();
    if (QWidget* button = PlayBarControl(CToolBarjd::IDC_PLAY)) button->setEnabled(true);
    return;
  }
  doc->OnBeforePlay();
  QWidget* button = PlayBarControl(CToolBarjd::IDC_PLAY);
  EnableCommandWindow(1, button, true);
  const bool ok = StartCameraPlayback(0, false);
  EnableCommandWindow(0, ok ? nullptr : button, !ok);
}

void CDevCtrlChildFrame::OnLoopPlaybackKey() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(33178);
    return;
  }
  if (doc->IsStateLoop()) OnStopCommand();
  else OnLoopPlayback();
}

FramePos CDevCtrlChildFrame::StepCameraPosition(CDevCtlDoc* doc, int direction) {
  const SBILIST& list = doc->GetBlockList();
  FramePos pos = doc->GetCurrentPos();
  if (list.kind == SBILIST::kBurst || !list.HasBlocks() || !list.FindBlock(pos.block)) {
    pos.frame += direction;
    return pos;
  }
  int64_t index = 0;
  if (!list.PosToIndex(pos.block, pos.frame, index)) return pos;
  int16_t block = pos.block;
  int32_t frame = pos.frame;
  if (list.IndexToPos(index + direction, block, frame)) pos = FramePos{block, frame};
  return pos;
}

void CDevCtrlChildFrame::OnStepForward() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || !doc->savedRateText.empty() || m_bJumpPending) return;
  if (doc->IsStateReady() && !doc->m_bTickMaster) {
    RunBaseCommand(CToolBarjd::IDC_STEP_FORWARD);
    return;
  }
  QWidget* button = PlayBarControl(CToolBarjd::IDC_STEP_FORWARD);
  EnableCommandWindow(1, button, true);
  if (doc->IsStatePlay() || doc->IsStateLoop()) {
    StepPlayRate(false);
  } else if (doc->IsStateReady()) {
    const FramePos pos = StepCameraPosition(doc, 1);
    if (CToolBarjd* bar = PlayBar()) bar->ShowCurrentPos(pos);
    GotoCameraPos(pos, doc);
  }
  EnableCommandWindow(0, button, true);
}

void CDevCtrlChildFrame::OnStepBackward() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || !doc->savedRateText.empty() || m_bJumpPending) return;
  if (doc->IsStateReady() && !doc->m_bTickMaster) {
    RunBaseCommand(CToolBarjd::IDC_STEP_BACK);
    return;
  }
  QWidget* button = PlayBarControl(CToolBarjd::IDC_STEP_BACK);
  EnableCommandWindow(1, button, true);
  if (doc->IsStatePlay() || doc->IsStateLoop()) {
    StepPlayRate(true);
  } else if (doc->IsStateReady()) {
    const FramePos pos = StepCameraPosition(doc, -1);
    if (CToolBarjd* bar = PlayBar()) bar->ShowCurrentPos(pos);
    GotoCameraPos(pos, doc);
  }
  EnableCommandWindow(0, button, true);
}

bool CDevCtrlChildFrame::StepPlayRate(bool backward) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return false;
  std::vector<std::string> choices;
  if (!doc->GetPlayRateChoices(choices) || choices.empty()) return false;
  const std::string current = doc->GetPlayRateText();
  size_t index = choices.size() - 1;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == current) {
      index = i;
      break;
    }
  }
  if (backward ? index == 0 : index + 1 >= choices.size()) return false;
  index = backward ? index - 1 : index + 1;
  const int result = doc->SetPlayRateText(choices[index]);
  if (result) {
    doc->SelectPlayRateFromBar(static_cast<int>(index));
    ShowPlayRate();
    PostFrameMessage(kMsgCameraModeChanged, doc->m_nNode, doc->GetBlockPositionCode());
  }
  ShowCurrentPosition(doc);
  return result != 0;
}

void CDevCtrlChildFrame::OnJumpToTriggerKey() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc || m_bJumpPending) return;
  QWidget* button = PlayBarControl(CToolBarjd::IDC_JUMP_TRIGGER);
  EnableCommandWindow(1, button, true);
  const FramePos current = doc->GetCurrentPos();
  const FramePos pos{current.block, doc->GetBlockList().GetTriggerFrame(current.block)};
  GotoCameraPos(pos, doc);
  EnableCommandWindow(0, button, true);
}

// --- Stop ---

void CDevCtrlChildFrame::OnStopCommand() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  bool afterStop = false;
  if (doc->IsStatePlay() || doc->IsStateLoop() || doc->IsPlayActive()) {
    if (doc->m_bTickMaster) afterStop = true;
    else RunBaseCommand(CToolBarjd::IDC_STOP);
  }
  QWidget* button = PlayBarControl(CToolBarjd::IDC_STOP);
  EnableCommandWindow(1, button, true);
  doc->SetPlayRequested(false);
  EnableDetailControl(false);
  bool wasReady = false;
  const bool anyActive = bar ? bar->AnyCameraDocInState("VIEW") || bar->AnyCameraDocInState("ARM") ||
                                   bar->AnyCameraDocInState("REC")
                             : doc->IsStateView() || doc->IsStateArm() || doc->IsStateRec();
  if (anyActive) {
    if (bar && bar->IsOneShotRunning() && bar->IsAutoRecordLoopInStartSteps()) bar->PostLoopInterrupt();
    else if (bar) bar->StopAll();
    else doc->StopAndWait();
  } else {
    wasReady = doc->IsStateReady();
    doc->StopAndWait();
  }
  // The camera played: the document winds its playback up (graph panes, live image) once the
  // cameras have stopped.
  if (afterStop) doc->OnPlayStopped();
  EnableDetailControl(true);
  EnableCommandWindow(0, button, wasReady);
  if (main) main->EndAllWaitCursors();
}

// --- fast run ---

void CDevCtrlChildFrame::OnFastRunStart(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(id);
    return;
  }
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  m_bFfFrReady = 0;
  m_bFfFrStop = 0;
  if (main) main->BeginWaitCursor();
  doc->savedRateText = doc->GetPlayRateTextCopy();
  CToolBarjd* bar = PlayBar();
  QAbstractButton* back = PlaybackStepButton(bar, CToolBarjd::IDC_STEP_BACK);
  QAbstractButton* forward = PlaybackStepButton(bar, CToolBarjd::IDC_STEP_FORWARD);
  AppOptions* options = DocOptions();
  const std::string step = options ? options->program.stepPlayRate : std::string();
  std::string rate;
  if (back && back->isDown()) rate = "-" + step;
  else if (forward && forward->isDown()) rate = step;
  if (doc->IsStatePlay() || doc->IsStateLoop()) {
    if (back) back->setDown(false);
    if (forward) forward->setDown(false);
  }
  if (!doc->SetPlayRateText(rate)) doc->ResetPlayRate();
  ShowPlayRate();
  doc->SetPlayMode("FF/FR");
  if (main) main->BeginWaitCursor();
  if (!doc->PlayAndWait() && main) main->EndWaitCursor();
  ShowCurrentPosition(doc);
  doc->SetPlayRequested(false);
  if (m_bFfFrStop) {
    EndFastRun();
    return;
  }
  for (int round = 0; round < kDevFrameFastRunRounds; ++round) {
    if (doc->IsStatePlay()) break;
    if (doc->WaitPlayMode("FF/FR")) continue;
    doc->RefreshStateText();
    QThread::msleep(kDevFrameFastRunPollMs);
  }
  m_bFfFrReady = 1;
  // The button may have been released while the camera was being waited for.
  if (m_bFfFrStop) EndFastRun();
}

void CDevCtrlChildFrame::OnFastRunEnd(int id) {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (!doc->m_bTickMaster) {
    RunBaseCommand(id);
    return;
  }
  if (m_bFfFrReady) EndFastRun();
  m_bFfFrStop = 1;
}

void CDevCtrlChildFrame::EndFastRun() {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  CToolBarjd* bar = PlayBar();
  for (int id : {CToolBarjd::IDC_STEP_BACK, CToolBarjd::IDC_STEP_FORWARD}) {
    if (QAbstractButton* button = PlaybackStepButton(bar, id); button && button->isDown()) button->setDown(false);
  }
  if (doc && !doc->savedRateText.empty()) {
    WaitSameCameraReady();
    if (main) main->BeginWaitCursor();
    const std::string saved = doc->savedRateText;
    doc->savedRateText.clear();
    doc->SetPlayMode("RANGE");
    doc->SetPlayRateText(saved);
    ShowPlayRate();
    ShowCurrentPosition(doc);
    if (main) main->EndWaitCursor();
  }
  if (main) main->EndWaitCursor();
  m_bFfFrReady = 0;
}

// --- VIEW and ARM by key ---

void CDevCtrlChildFrame::OnArmKey() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (QWidget* button = PlayBarControl(CToolBarjd::IDC_VIEW_ARM)) button->setEnabled(false);
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (main) main->BeginWaitCursor();
  // The state before the command decides: a successful ARM leaves VIEW and keeps the cursor.
  const bool wasView = doc->IsStateView();
  const bool ok = wasView && StartArm();
  if ((!wasView || !ok) && main) main->EndWaitCursor();
}

void CDevCtrlChildFrame::OnViewKey() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return;
  if (QWidget* button = PlayBarControl(CToolBarjd::IDC_VIEW_ARM)) button->setEnabled(false);
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (main) main->BeginWaitCursor();
  if (doc->IsStateReady() || doc->IsStateError()) {
    if (!StartView() && main) main->EndWaitCursor();
  } else if (main) {
    main->EndWaitCursor();
  }
}

bool CDevCtrlChildFrame::StartView() { return false; }

bool CDevCtrlChildFrame::StartArm() {
  CDevCtlDoc* doc = GetDevDoc();
  if (!doc) return false;
  AppOptions* options = DocOptions();
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  const bool oneShot = bar && bar->IsOneShotRunning();
  const bool loop = bar && bar->IsAutoRecordLoopActive();
  if (bar && bar->AskEditComments()) return false;
  if (options && options->option.imgProtect && !options->zelo.autoDload && !oneShot && !loop &&
      !doc->IsMemoryEmpty() && doc->IsSegmentUnsaved()) {
    const int answer = platform::window::messageBox(
        "The data of the memory disappears when recording begins.\nPlease click the CANCEL button, and save "
        "data when you are not preserving the data.\nPlease begin recording clicking OK if data has been "
        "preserved.",
        {}, platform::window::MB_OKCANCEL, this);
    if (answer != platform::window::IDOK) {
      if (bar) bar->StopAll();
      return false;
    }
  }
  return true;
}

int CDevCtrlChildFrame::WaitSameCameraReady() { return 0; }

}  // namespace pelmora
