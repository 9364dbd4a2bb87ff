// CZeloChildFrame: what the frame does when the control bar connects, attaches, detaches and
// releases its camera, when it becomes or stops being the active window, when the live output
// switches, and the operator's VIEW / ARM, Trigger and play requests, which go to the bar.

#include <QWidget>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kZaStringSettingParameters = 12;
constexpr int kZaStringFailedRec = 224;
constexpr int kZaStringAutoSegmentHide = 309;
constexpr int kZaStringLiveOutput = 543;
constexpr int kZaStringLiveStartFailed = 617;
constexpr int kZaCommandSyncing = 32945;
constexpr int kZaCommandHideSegmentAll = 32956;
constexpr int kZaIconPlayIdle = 199;
constexpr int kZaIconReverseIdle = 209;
constexpr int kZaControlPlay = 1037;
constexpr int kZaControlReverse = 1112;
constexpr int kZaControlViewArm = 1042;
constexpr int kZaControlTrigger = 1044;
constexpr int kZaControlSensorGain = 2089;
constexpr int kZaControlBlackBalance = 2090;
constexpr int kZaLiveModeView = 4;
constexpr int kZaModeView = 5;
constexpr int kZaDocKindConnected = 1;
constexpr int kZaDocKindDetached = 5;

// A string-table text with one "%s" (and one "%d") filled in.
std::string ZaFormat(const std::string& format, const std::string& text, int number = 0) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += text;
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      out += std::to_string(number);
      ++i;
    } else if (format[i] == '%' && i + 2 < format.size() && format[i + 1] == 'l' && format[i + 2] == 'd') {
      out += std::to_string(number);
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

IZeloFrameBar* ZaBar() { return CurrentZeloFrameHosts().bar; }
IZeloFrameMain* ZaMain() { return CurrentZeloFrameHosts().main; }
IDevFrameMain* ZaDevMain() { return CurrentDevFrameHosts().main; }

void ZaEnableButton(int id, bool enable) {
  if (IZeloFrameMain* main = ZaMain()) main->EnableButton(id, enable);
}

}  // namespace

// --- the control bar's calls ---

void CZeloChildFrame::OnCameraConnected() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  doc->UpdateCameraMode(doc->GetModeValue());
  if (!doc->IsCameraConnected()) return;
  doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
  doc->SetDocKind(kZaDocKindConnected);
  if (IZeloFrameBar* bar = ZaBar()) bar->UpdateDocStates();
}

void CZeloChildFrame::OnCameraDetached() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  doc->CancelWait();
  doc->m_strState = "Detached";
  StoreStateColors(doc, doc->m_strState);
  doc->SetDocKind(kZaDocKindDetached);
  if (IZeloFrameBar* bar = ZaBar()) {
    bar->UpdateDocStates();
    bar->UpdateDocLists(doc);
  }
  doc->m_bCameraAttached = 0;
  // The window in front gives up the bar with its camera: no span, blocks or slider of a
  // recording that can no longer be played stay on it.
  if (doc->IsActiveInFrame()) CDevCtrlChildFrame::UpdatePlaybackBar(false);
}

void CZeloChildFrame::OnCameraAttached(CDevCtlDoc* devDoc) {
  auto* doc = dynamic_cast<CZeloDoc*>(devDoc);
  if (!doc) return;
  IZeloFrameBar* bar = ZaBar();
  IZeloFrameMain* main = ZaMain();
  IDevFrameMain* devMain = ZaDevMain();
  const ZeloFrameOptions options = CurrentZeloFrameOptions();
  // 1. A fresh slider, the document, its mode and the camera's notifications.
  if (main) {
    main->SetSliderRange(FramePos{}, FramePos{});
    main->SetSliderSubRange(FramePos{}, FramePos{});
  }
  m_pLastDoc = doc;
  doc->UpdateCameraMode(doc->GetModeValue());
  doc->SetNotifyEnable(true);
  // 2.
  if (devMain)
    devMain->ShowMessageWindow(
        ZaFormat(LoadFrameString(kZaStringSettingParameters, "Setting parameters to '%s' ..."), doc->GetDisplayName()));
  // 3. The settings the document keeps.
  doc->InitCustomShutter();
  doc->IsCustomShutterValid();
  doc->RefreshCachedSettings();
  // 4. Low light off.
  if (!doc->GetLowLightRateText().empty() && doc->SetLowLightText("OFF") != 1) {
    pw::messageBox("LowLight Failed.", {}, pw::MB_OK, this);
  }
  // 5. The live polling rate.
  const bool pollingSet = doc->SetLiveInterval(options.livePollingRate) == 1;
  if (!pollingSet) {
    pw::messageBox(ZaFormat("SetLivePolingRate Failed.(%ld)\n", {}, options.livePollingRate), {}, pw::MB_OK, this);
  }
  // 6. Colour filters, trigger mode, blocks.
  doc->RefreshColourFilters();
  doc->triggerMode = static_cast<int16_t>(CZeloDoc::ParseTriggerMode(doc->GetPlayTriggerSelectText()));
  doc->GetBlockCount();
  doc->RefreshBlockInfo();
  // 7. The live stream.
  IZeloFrameApp* app = CurrentZeloFrameHosts().app;
  bool markConnected = true;
  if (!app || app->IsLiveOn()) {
    if (doc->SetLiveStream(true) != 1) {
      pw::messageBox(
          ZaFormat(LoadFrameString(kZaStringLiveStartFailed, "The start of the camera live failed.\n[%s]\n\n[%d]"),
                   doc->GetDisplayName(), doc->m_nNode),
          {}, pw::MB_OK, this);
    } else {
      // Sent and confirmed: the control refuses the camera's next command as busy while a set
      // is still unanswered.
      doc->SetLiveSettings(doc->GetLiveAreaText(-1));
      if (options.initLiveRedraw != 0) doc->SetLive(true, 0, 1);
    }
  } else {
    doc->CreateLiveBitmap();
    PostFrameMessage(kMsgLiveImage, 0, -1);
    markConnected = pollingSet;
  }
  // 8. A connected camera whose memory is not saved.
  if (markConnected) {
    doc->LoadMessageText(CDevCtlDoc::kStringUnsaved);
    doc->SetDocKind(kZaDocKindConnected);
    if (bar) bar->UpdateDocStates();
  }
  // 9. Segments, recording state, the attached flag and the I.I. tool bar.
  m_nSegmentCount = doc->GetSegmentCount();
  m_bCamBusy = doc->IsMemoryEmpty() ? 1 : 0;
  doc->m_bPrevMemoryEmpty = m_bCamBusy;
  doc->NoteMemoryReport();  // just read: no report an earlier switch awaited is waited for any more
  doc->m_nCurSegment = doc->GetCurrentSegment();
  m_errorTexts.clear();
  m_bDrpErrorShown = 0;
  doc->m_bCameraAttached = 1;
  if (bar) {
    bar->UpdateDocLists(doc);
    if (bar->AnyDocHasII() && main) main->ShowControlBars();
  }
}

int CZeloChildFrame::InitCameraFrame() {
  OnCameraAttached(GetDevDoc());
  // A window that was already the active one when its camera connected took its activation
  // while detached, with the camera controls off and empty: they come on now, with the live
  // output, and show the camera's choices and settings; the playback bar takes the camera's
  // mode and the recording in its memory.
  if (IsActiveDoc() && IsAttached()) {
    EnableCameraControls(true);
    RefreshCameraControls();
    if (CZeloDoc* doc = GetZeloDoc()) ShowActiveModeChange(doc);
  }
  return 1;
}

void CZeloChildFrame::OnCameraReleased() {
  CZeloDoc* doc = GetZeloDoc();
  IZeloFrameBar* bar = ZaBar();
  IZeloFrameMain* main = ZaMain();
  m_bCamBusy = 1;
  // The slider is the window's in front; behind, it may be a file's.
  if (main && IsActiveDoc()) {
    main->SetSliderRange(FramePos{}, FramePos{});
    main->SetSliderSubRange(FramePos{}, FramePos{});
  }
  EnableCameraControls(false);
  if (doc) {
    doc->CancelWait();
    doc->UpdateCameraMode(CZeloDoc::kModeDetached);
    doc->SetDocKind(kZaDocKindDetached);
    if (bar) {
      bar->UpdateDocumentState(doc);
      bar->UpdateDocLists(doc);
    }
  }
  if (bar) bar->EnableMainWindow(true);
  EndWait();
  if (IDevFrameMain* devMain = ZaDevMain()) devMain->CloseMessageWindow();
}

int CZeloChildFrame::DetachCamera() {
  OnCameraReleased();
  return 1;
}

bool CZeloChildFrame::WaitCameraReady(CDevCtlDoc* devDoc) {
  auto* doc = dynamic_cast<CZeloDoc*>(devDoc);
  return doc && doc->WaitUntilReadySleeping();
}

int CZeloChildFrame::WaitSameCameraReady() { return WaitCameraReady(GetDevDoc()) ? 1 : 0; }

// --- activation ---

void CZeloChildFrame::OnMDIActivate(bool activate) { OnFrameActivate(activate, nullptr); }

void CZeloChildFrame::OnFrameActivate(bool activate, QWidget* activated) {
  IZeloFrameBar* bar = ZaBar();
  IZeloFrameMain* main = ZaMain();
  // 1.
  if (activate && bar) bar->UpdateDocStates();
  // 2. The common activation (the document's active flag) and the camera controls.
  CDevCtrlChildFrame::OnMDIActivate(activate);
  CZeloDoc* doc = GetZeloDoc();
  EnableCameraControls(activate && IsAttached());
  // 3. The mode handling of the newly active camera, under a wait cursor.
  BeginWait();
  if (!activate || (doc && !doc->IsCameraConnected())) {
    if (main) {
      main->SetButtonIcon(kZaControlPlay, kZaIconPlayIdle);
      main->SetButtonIcon(kZaControlReverse, kZaIconReverseIdle);
    }
  } else if (doc) {
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    zeloframe::PackEvent(kMsgCameraModeChanged, ZeloFrameEvent{doc->m_nNode, 0, doc->GetCameraMode()}, wParam, lParam);
    // Sent, not posted: the whole mode handling runs before the activation goes on.
    OnZeloMessage(kMsgCameraModeChanged, wParam, lParam);
    if (main) {
      main->RefreshCameraWindow();
      main->EnableCameraListControl(kZaControlBlackBalance, false);
      main->EnableCameraListControl(kZaControlSensorGain, false);
    }
  }
  EndWait();
  // 4.
  RefreshCameraControls();
  // 5. The I.I. tool bar belongs to the active JD camera.
  if (activate) {
    SetIIModeIcon(0);
    if (!doc || !doc->IsCameraConnected() || !doc->IsRecSettingAvailable()) EnableIIControls(false);
  } else if (!dynamic_cast<CZeloChildFrame*>(activated)) {
    EnableIIControls(false);
    SetIIModeIcon(0);
  }
}

void CZeloChildFrame::UpdatePlaybackBar(bool enable) {
  // The common activation fills the play bar only for a document whose file is open, which a
  // camera document never has: the window in front with its camera connected takes the bar, and
  // the camera's mode handling that follows sets the slider and the edits for its state.
  CZeloDoc* doc = GetZeloDoc();
  if (!enable && doc && doc->IsActiveInFrame() && doc->IsCameraConnected()) enable = true;
  CDevCtrlChildFrame::UpdatePlaybackBar(enable);
}

void CZeloChildFrame::EnableCameraControls(bool enable) {
  CZeloDoc* doc = GetZeloDoc();
  const bool connected = doc && doc->IsCameraConnected();
  if (enable && connected) {
    EnableFrameCameraControls(true);
  } else if (enable || IsActiveDoc()) {
    // The window in front without its camera (not connected, not attached, or just released):
    // the camera list goes off with the frame's controls.
    DisableCameraControls();
  } else {
    // A window going behind, or one behind whose camera is released: the camera list belongs
    // to the window in front, which may be a file's.
    EnableFrameCameraControls(false);
  }
  if (enable) {
    IZeloFrameBar* bar = ZaBar();
    SwitchLiveOutput(!(bar && bar->IsDownloading()), false);
    IZeloFrameMain* main = ZaMain();
    IDevFrameMain* devMain = ZaDevMain();
    if (main && devMain && main->IsSyncOnAttach()) devMain->PostCommand(kZaCommandSyncing);
  } else if (doc) {
    doc->SetLive(false, 0, 1);
  }
  BuildSegmentMenu();
  if (enable && doc) EnableAEMenus(doc->HasAeSettingAgain());
}

// --- live output ---

int CZeloChildFrame::SwitchLiveOutput(int value) { return SwitchLiveOutput(value != 0, false); }

int CZeloChildFrame::SwitchLiveOutput(bool switchOutput, bool redraw) {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc || !IsAttached()) return 0;
  if (switchOutput) {
    IZeloFrameBar* bar = ZaBar();
    IDevFrameMain* devMain = ZaDevMain();
    QWidget* window = devMain ? devMain->Window() : nullptr;
    EnableCommandWindow(1, window, true);
    if (devMain) {
      devMain->ShowMessageWindow(
          ZaFormat(LoadFrameString(kZaStringLiveOutput, "A Live/VideoOut is changed to\n %s and it is inside."),
                   doc->GetDisplayName()));
    }
    const ZeloFrameOptions options = CurrentZeloFrameOptions();
    if (options.videoSel != 0 && options.videoOut == 0 && bar) bar->SetVideoOut(doc->m_nNode);
    doc->SetVideoOutput(true);
    if (bar) bar->SetLiveMode(kZaLiveModeView);
    if (doc->SetLive(true, 0, 1) != 1) doc->SetVideoOutFlag(true);
    RecheckLiveOutput(doc);
    EnableCommandWindow(0, window, true);
    if (devMain) devMain->CloseMessageWindow();
  }
  if (redraw) doc->UpdateAllViews(nullptr);
  return 1;
}

void CZeloChildFrame::RecheckLiveOutput(CDevCtlDoc* devDoc) {
  auto* doc = dynamic_cast<CZeloDoc*>(devDoc);
  if (!doc || !doc->IsStateReady()) return;
  const std::string type = doc->GetModelCodeText();
  const bool unit = type.size() >= 4 && type[3] == '5' && (type[2] == 'p' || type[2] == 'q' || type[2] == 'u');
  if (!unit) doc->SetCameraPos(doc->GetCurrentPos());
}

// --- the operator's requests ---

void CZeloChildFrame::OnViewArm() {
  CZeloDoc* doc = GetZeloDoc();
  ZaEnableButton(kZaControlViewArm, false);
  BeginWait();
  bool accepted = false;
  if (doc && doc->IsStateReady()) {
    accepted = StartView();
  } else if (doc && doc->IsStateView()) {
    accepted = StartArm();
  }
  // An accepted request leaves the level to the camera's next mode change.
  if (!accepted) EndWait();
}

void CZeloChildFrame::OnTrigger() {
  CZeloDoc* doc = GetZeloDoc();
  ZaEnableButton(kZaControlTrigger, false);
  BeginWait();
  if (doc && doc->IsStateArm()) {
    if (IZeloFrameBar* bar = ZaBar()) bar->RecAll();
    ZaEnableButton(kZaControlTrigger, true);
    return;
  }
  if (doc && doc->IsStateReady()) PlayFromPosition(GetTriggerPosition(doc), doc);
  ZaEnableButton(kZaControlTrigger, true);
  EndWait();
}

FramePos CZeloChildFrame::GetTriggerPosition(CDevCtlDoc* doc) const {
  // The trigger frame (frame 0) of the current block, inside the recorded frames.
  FramePos pos{doc->GetCurrentPos().block, 0};
  const FramePos first = doc->GetFirstPos();
  const FramePos last = doc->GetLastPos();
  if (pos.frame < first.frame) pos.frame = first.frame;
  if (pos.frame > last.frame) pos.frame = last.frame;
  return pos;
}

void CZeloChildFrame::PlayFromPosition(const FramePos& pos, CDevCtlDoc* devDoc) {
  auto* doc = dynamic_cast<CZeloDoc*>(devDoc);
  if (!doc) return;
  m_bJumpPending = 1;
  const int result = doc->SetCurrentPosFrom(pos);
  IZeloFrameApp* app = CurrentZeloFrameHosts().app;
  if (result == 1 && app && !app->IsLiveOn()) PostFrameMessage(kMsgLiveImage, 0, -1);
}

void CZeloChildFrame::GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc) { PlayFromPosition(pos, doc); }

bool CZeloChildFrame::StartView() {
  CZeloDoc* doc = GetZeloDoc();
  IZeloFrameBar* bar = ZaBar();
  if (!doc || (bar && (!bar->CanStartView() || !bar->WarnJdViewStopped()))) return false;
  ResetPlaybackDisplay();
  m_bViewStarted = 1;
  // The settings confirmed before VIEW goes out: a mode command that follows an unanswered set
  // is refused as busy, and the first press would do nothing.
  doc->SetLiveSettings(doc->GetLiveAreaText(kZaModeView));
  const int answer = bar ? bar->ViewAll() : doc->ViewAndWait();
  doc->NoteModeStep(32);
  return answer != 0;
}

bool CZeloChildFrame::StartArm() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return false;
  // 1. The base confirmation.
  if (!CDevCtrlChildFrame::StartArm()) return false;
  IZeloFrameBar* bar = ZaBar();
  IZeloFrameMain* main = ZaMain();
  // 2. Recording settings that do not agree are told, and the ARM goes on.
  if (main && main->IsSettingConsistencyCheckOn() && bar && !bar->AreSettingsConsistent()) {
    pw::messageBox(bar->GetInconsistencyText(), {}, pw::MB_OK, this);
  }
  // 3. An automatic segment change hides the other segments first.
  if (bar && bar->IsAutoSegmentChange()) {
    pw::messageBox(LoadFrameString(kZaStringAutoSegmentHide,
                                   "While set for an Automatic segment change, items list hide the segment."),
                   {}, pw::MB_OK, this);
    OnCmdMsg(kZaCommandHideSegmentAll, nullptr);
  }
  // 4.
  const int answer = bar ? bar->ArmAll() : doc->ArmAndWait();
  bool armed = false;
  if (answer == 1) {
    ResetPlaybackDisplay();
    armed = true;
  } else if (answer == 2) {
    pw::messageBox(LoadFrameString(kZaStringFailedRec, "Failed Rec Command"), {}, pw::MB_OK, this);
  }
  // 5. The active camera's live stream, whatever the ARM gave.
  if (IsActiveDoc()) doc->SetLiveStream(true);
  return armed;
}

}  // namespace pelmora
