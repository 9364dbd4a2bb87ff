// CZeloV5ChildFrame: the camera-mode change, activation and the play bar, VIEW / ARM and
// Trigger, and the live-output switch.

#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int kV5mParamPlayTriggerSelect = 3005;  // P_TSEL
constexpr int kV5mParamPlayFilter = 3037;         // P_CAM_FILTER
constexpr int kV5mParamRecFilter = 2037;          // R_CAM_FILTER
constexpr int kV5mControlViewArm = 1042;
constexpr int kV5mControlRecord = 1542;
constexpr int kV5mControlPlay = 1037;
constexpr int kV5mControlReverse = 1112;
constexpr int kV5mControlBlackBalance = 2090;
constexpr int kV5mControlSensorGain = 2089;
constexpr int kV5mIconViewIdle = 206;
constexpr int kV5mIconActive = 217;
constexpr int kV5mIconPlayIdle = 199;
constexpr int kV5mIconReverseIdle = 209;
constexpr int kV5mCommandSyncing = 32945;
constexpr int kV5mCommandHideSegmentAll = 32956;
constexpr int kV5mStringLiveOutput = 543;
constexpr int kV5mStringFailedRec = 224;
constexpr int kV5mStringAutoSegmentHide = 309;

// The play range of a document: the multi-camera range with several chips, else the bounds
// of its block list.
bool V5mPlayRange(CZeloV5Doc* doc, FramePos& first, FramePos& last) {
  if (doc->GetChipSelection().chips.size() > 1 && doc->GetPlayRangeBounds(first, last)) return true;
  return doc->GetBlockListBounds(first, last);
}

}  // namespace

// --- camera mode change ---

CZeloV5ChildFrame::LRESULT CZeloV5ChildFrame::OnCameraModeChanged(WPARAM, LPARAM) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return 0;
  IZeloV5FrameBar* bar = V5Bar();
  IZeloV5FrameMain* main = V5Main();
  AppOptions& options = V5Options();
  // 1-2.
  doc->RefreshCameraState();
  NoteCameraModeStep();
  ApplyStateColors(doc, doc->m_strState);
  if (!(doc->IsSetUpComplete() && doc->IsCameraConnected())) {
    // 4.
    if (bar) {
      bar->UpdateDocLists(doc);
      bar->UpdateDocumentState(doc);
    }
    if (doc->m_bAeAreaDlgShown) doc->DestroyAEAreaDialog();
    return 0;
  }
  // 3a-b.
  if (!doc->IsStateWait()) {
    doc->m_nCurSegment = doc->GetCurrentSegment();
    doc->RefreshSegmentTable();
  }
  const bool readyOrView = doc->IsStateReady() || doc->IsStateView();
  if (doc->m_bAeAreaDlgShown) doc->SetAEAreaDialogValue(readyOrView ? 1 : 0);
  m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
  // 3c-d.
  const bool camSelOff = options.zelo.rCamSelDisabled;
  if (doc->IsStateReady() || doc->IsStateError()) {
    doc->UpdatePlayTriggerMode(doc->GetParamText(kV5mParamPlayTriggerSelect));
    doc->RefreshBlockInfo();
    doc->m_strPlayFilter = doc->GetParamText(kV5mParamPlayFilter);
    doc->ReleaseOperationWait();
    if (camSelOff && bar && !bar->IsAutoRecordLoopRunning()) {
      IDevFrameBar* devBar = CurrentDevFrameHosts().bar;
      if (!devBar || devBar->AreCameraDocsInState("READY", -1)) bar->EnableMainBar(true);
    }
    doc->OnPlayStopped();
    EndWait();
  } else if (doc->IsStateView()) {
    EndWait();
  } else if (doc->IsStateArm()) {
    if (bar) bar->CompleteArmStep(doc);
    doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
    if (bar) bar->UpdateDocStates(doc);
    EndWait();
    m_bArmSeen = 1;
    doc->SetCommandEndStatus(CCommandEndStatus{});
    if (camSelOff && bar) bar->EnableMainBar(false);
    IDevFrameMain* devMain = V5DevMain();
    EnableCommandWindow(0, devMain ? devMain->Window() : nullptr, false);
  } else if (doc->IsStateRec()) {
    if (camSelOff && bar) bar->EnableMainBar(false);
  } else if (doc->IsStatePlay()) {
    EndWait();
    doc->RefreshPlayPosition();
  } else if (doc->IsStateLoop()) {
    EndWait();
  } else if (doc->IsStateSaveMenu()) {
    doc->SetCommandEndStatus(CCommandEndStatus{});
  }
  // 3e.
  if (bar && bar->IsAutoRecordLoopRunning()) bar->LogModeChanged(doc);
  // 3f.
  const bool hasView = !doc->Views().empty();
  // The slider is the active window's: a camera behind it keeps its recording to itself, and its
  // window shows it when it comes to the front.
  IZeloV5FrameMain* slider = doc->IsActiveInFrame() ? main : nullptr;
  if (hasView) {
    if (readyOrView) {
      if (slider) slider->SetSliderBlocks(doc, 0);
      RefreshMainImageInfo();
    }
    EnableSegmentControl(readyOrView);
    if (slider) slider->EnablePlayToolBar(readyOrView);
    if (doc->GetFrameDisplayMode() == 2) {
      if (IDevFrameMain* devMain = V5DevMain()) devMain->RefreshBlockDisplay(doc);
      if (slider) slider->SetSliderBlocks(doc, 2);
    } else {
      doc->infoText = doc->GetEventFrameText();
      if (main) main->ShowCurrentBlockText(doc);
    }
  }
  if (!hasView) {
    if (bar) {
      bar->UpdateDocLists(doc);
      bar->UpdateDocumentState(doc);
      bar->FollowState(doc);
    }
    return 0;
  }
  // 3g.
  if (readyOrView) {
    const FramePos current = doc->GetCurrentPos();
    FramePos rangeFirst, rangeLast;
    V5mPlayRange(doc, rangeFirst, rangeLast);
    FramePos first, last;
    doc->GetBlockListBounds(first, last);
    if (main) {
      main->SetButtonIcon(kV5mControlViewArm, kV5mIconViewIdle);
      main->SetButtonIcon(kV5mControlRecord, kV5mIconActive);
    }
    ShowPlayButtonIcon(0);
    if (slider) {
      slider->SetSliderRange(first, last);
      slider->SetSliderMarks(rangeFirst, rangeLast);
      slider->SetSliderPos(current);
      if (m_bControlsDisabled) {
        slider->SetSliderReference(current, rangeLast, current);
        m_bControlsDisabled = 0;
      }
    }
    if (!m_errorTexts.empty()) ShowCameraErrors("DrpError");
  }
  // 3h.
  if (doc->IsStateView()) {
    DisableCameraControls();
    if (main) main->SetButtonIcon(kV5mControlViewArm, kV5mIconActive);
  } else if (doc->IsStatePlay()) {
    ShowPlayButtonIcon(1);
  } else if (doc->IsStateLoop()) {
    ShowPlayButtonIcon(2);
  }
  // 3i.
  if (bar) {
    bar->UpdateDocumentState(doc);
    bar->UpdateDocLists(doc);
  }
  if (slider) {
    slider->EnableSlider(true);
    slider->SetFrameEditsReadOnly(!readyOrView);
  }
  if (!doc->IsStateWait()) m_bDetailLocked = 0;
  RefreshCameraControls();
  if (bar) bar->FollowState(doc);
  RefreshDetailSettings();
  const bool recordSide = doc->IsStateView() || doc->IsStateRec() || doc->IsStateArm() ||
                          (doc->IsStateReady() && doc->IsMemoryEmpty());
  const std::string filter = recordSide ? doc->GetParamText(kV5mParamRecFilter) : doc->GetPlayColourFilterText();
  doc->titleSuffix = doc->SetColorModeCaption(filter);
  doc->UpdateTitle();
  UpdateToolButtons();
  return 0;
}

// --- activation ---

void CZeloV5ChildFrame::OnMDIActivate(bool activate) {
  BeginWait();
  OnFrameActivate(activate, nullptr);
  EndWait();
}

void CZeloV5ChildFrame::OnFrameActivate(bool activate, QWidget* other) {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  IZeloV5FrameMain* main = V5Main();
  if (activate && doc && bar) bar->UpdateDocStates(doc);
  CDevCtrlChildFrame::OnMDIActivate(activate);
  bool enable = false;
  if (!activate || (doc && !doc->IsCameraConnected())) {
    if (main) {
      main->SetButtonIcon(kV5mControlPlay, kV5mIconPlayIdle);
      main->SetButtonIcon(kV5mControlReverse, kV5mIconReverseIdle);
    }
  } else if (doc) {
    OnV5Message(kMsgCameraModeChanged, doc->m_nNode, 0);
    if (main) main->RefreshPanels(doc);
    enable = doc->IsStateReady();
  }
  if (main) {
    main->EnableButton(kV5mControlBlackBalance, enable);
    main->EnableSlider(enable);
  }
  RefreshCameraControls();
  ShowCameraPanelMessage(activate ? 1 : 0);
  if (main) {
    main->RefreshButtonLock();
    // QV cameras have no image intensifier.
    if (activate || !IsFrameOfSameKind(other)) main->ClearIIToolBar();
  }
  if (doc && doc->m_bAeAreaDlgShown) {
    if (activate) doc->ShowAEAreaDialogAgain();
    else doc->HideAEAreaDialog();
  }
}

void CZeloV5ChildFrame::UpdatePlaybackBar(bool enable) {
  // The common activation enables the play bar for a document whose file is open, which a
  // camera document never has: activated with its camera connected, the window takes the play
  // bar and the live image (with several cameras in VIEW, the one in front shows its own).
  CZeloV5Doc* doc = GetV5Doc();
  if (!enable && doc && doc->IsActiveInFrame() && doc->IsCameraConnected()) enable = true;
  // With several windows side by side each shows its camera live: a camera showing its sensor
  // keeps the live picture when its window goes behind another.
  const bool sensorShown = doc && (doc->IsStateView() || doc->IsStateArm() || doc->IsStateRec());
  UpdatePlayBar(enable, !enable && sensorShown);
}

void CZeloV5ChildFrame::UpdatePlayBar(bool enable, bool keepLive) {
  CZeloV5Doc* doc = GetV5Doc();
  const bool connected = doc && doc->IsCameraConnected();
  CDevCtrlChildFrame::UpdatePlaybackBar(connected && enable);
  if (!doc) return;
  IZeloV5FrameBar* bar = V5Bar();
  IZeloV5FrameMain* main = V5Main();
  AppOptions& options = V5Options();
  if (enable) {
    FramePos first, last;
    if (V5mPlayRange(doc, first, last) && main) main->SetSliderMarks(first, last);
    SwitchLiveOutput(!(bar && bar->IsLiveOutputHeld()), false);
    if (main && main->IsSyncDisplayOn()) {
      if (IDevFrameMain* devMain = V5DevMain()) devMain->PostCommand(kV5mCommandSyncing);
    }
    if (!(main && main->IsClosingAll())) doc->UpdateWarningDisplay();
  } else if (!keepLive) {
    doc->SetPkvdLive(false, false);
  }
  if (options.option.warningDispEnable && bar) bar->ShowWarningWindow(enable);
  BuildSegmentMenu();
}

bool CZeloV5ChildFrame::UpdateToolButtons() {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameMain* main = V5Main();
  // The slider and the buttons are the window in front's.
  if (doc && doc->IsActiveInFrame() && !doc->Views().empty() && main) {
    IZeloV5FrameBar* bar = V5Bar();
    const bool enable = doc->IsStateReady() && !(bar && bar->IsLocked());
    main->EnableSlider(enable);
    main->EnableButton(kV5mControlBlackBalance, enable);
    main->EnableButton(kV5mControlSensorGain, false);
  }
  return true;
}

// --- VIEW / ARM and Trigger ---

void CZeloV5ChildFrame::OnViewArm() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  QWidget* button = PlayBarControl(kV5mControlViewArm);
  EnableCommandWindow(1, button, true);
  bool started = false;
  if (doc->IsStateReady() || doc->IsStateError()) started = StartView();
  else if (doc->IsStateView()) started = StartArm();
  // A step that started ends its wait cursor with the camera's mode change.
  if (!started) EndWait();
}

void CZeloV5ChildFrame::OnTrigger() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  QWidget* button = PlayBarControl(CToolBarjd::IDC_JUMP_TRIGGER);
  EnableCommandWindow(1, button, true);
  if (doc->IsStateArm()) {
    if (IZeloV5FrameBar* bar = V5Bar()) bar->RecAll();
    if (button) button->setEnabled(true);
    return;
  }
  if (doc->IsStateReady()) {
    const FramePos current = doc->GetCurrentPos();
    doc->SetCurrentFramePosition(FramePos{current.block, doc->GetBlockList().GetTriggerFrame(current.block)});
  }
  EnableCommandWindow(0, button, true);
}

bool CZeloV5ChildFrame::StartView() {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  if (!doc || !bar || !bar->CanStartView() || !bar->WarnJdViewStopped()) return false;
  DisableCameraControls();
  m_bDetailLocked = 1;
  doc->SetPkvdLive(true, false, 1);
  const int result = bar->ViewAll();
  if (result == 0) m_bDetailLocked = 0;
  doc->NoteViewRequest(true);
  return result != 0;
}

bool CZeloV5ChildFrame::StartArm() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return false;
  IZeloV5FrameBar* bar = V5Bar();
  IZeloV5FrameMain* main = V5Main();
  DisableCameraControls();
  m_bDetailLocked = 1;
  if (!CDevCtrlChildFrame::StartArm()) {
    m_bDetailLocked = 0;
    return false;
  }
  if (!bar) {
    m_bDetailLocked = 0;
    return false;
  }
  std::string warning;
  if (main && main->IsArmConfirmationOn() && !bar->ArmPreCheck(warning)) {
    pw::messageBox(warning, {}, pw::MB_OK, this);
  }
  if (bar->HasHiddenSegmentsForAutoChange()) {
    pw::messageBox(Text(kV5mStringAutoSegmentHide,
                        "While set for an Automatic segment change, items list hide the segment."),
                   {}, pw::MB_OK, this);
    OnCmdMsg(kV5mCommandHideSegmentAll, nullptr);
  }
  const int result = bar->ArmAll();
  if (result == 1) return true;
  m_bDetailLocked = 0;
  if (result == 2) pw::messageBox(Text(kV5mStringFailedRec, "Failed Rec Command"), {}, pw::MB_OK, this);
  return false;
}

// --- live output ---

int CZeloV5ChildFrame::SwitchLiveOutput(int value) { return SwitchLiveOutput(value != 0, false); }

int CZeloV5ChildFrame::SwitchLiveOutput(bool switchOutput, bool redraw) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc || !doc->IsSetUpComplete()) return 0;
  BeginWait();
  if (switchOutput) {
    IZeloV5FrameBar* bar = V5Bar();
    IDevFrameMain* devMain = V5DevMain();
    AppOptions& options = V5Options();
    QWidget* window = devMain ? devMain->Window() : nullptr;
    EnableCommandWindow(1, window, true);
    if (devMain) {
      devMain->ShowMessageWindow(Fill(Text(kV5mStringLiveOutput, "A Live/VideoOut is changed to\n %s and it is inside."),
                                      doc->GetDisplayName()));
    }
    if (CurrentZeloV5FrameHosts().videoRouting && options.zelo.videoOut == 0 && bar) {
      bar->SetVideoOutRouting(*doc, false);
    }
    if (doc->IsSplitDisplayCamera() && doc->GetChipSelection().chips.size() == 1) {
      const int32_t head = static_cast<int32_t>(std::strtol(doc->GetHeadNumberLabel().c_str(), nullptr, 10));
      doc->SetChipSelection(1, {head});
      doc->WaitLiveFrames(static_cast<uint32_t>(std::max(options.zelo.qv5LiveThrowTime, 0)),
                          options.zelo.qv5LiveThrowFrame);
    }
    doc->SetVideoOutput(true);
    if (bar) bar->SetVideoOutRouting(*doc, true);
    doc->SetPkvdLive(true, false, 1);
    EnableCommandWindow(0, window, true);
    if (devMain) devMain->CloseMessageWindow();
  }
  if (redraw) doc->UpdateAllViews(nullptr);
  EndWait();
  return 1;
}

}  // namespace pelmora
