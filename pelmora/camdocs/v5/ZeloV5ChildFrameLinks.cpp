// The QV camera frame's and document's hosts over the program's windows: the control bar
// (CZeloBar), the main frame with its menus and playback tool bar, and the application. They
// look the windows up at each call, so they serve whatever main frame and bar the program has at
// the time. Where the program keeps no such service, a question is answered as if nothing else
// were running and a step is left out: the bar keeps no held live output.

#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QAbstractButton>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/FileDlg2.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5DocSettingHosts.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace {

constexpr platform::window::UINT kV5lMsgBarRefresh = platform::window::WM_APP + 0x12;
// The camera windows' menu, its "&Control" popup and, in it, the Memory Segment popup.
constexpr int kV5lCameraMenu = 126;
constexpr int kV5lControlPopup = 2;
constexpr int kV5lSegmentPopup = 21;
constexpr int kV5lStringMemorySegment = 512;


CZeloBar* V5lBar() {
  CMainFrame* main = DocMainFrame();
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

class ZeloV5FrameBarLink : public IZeloV5FrameBar {
 public:
  void UpdateDocStates(CDevCtlDoc* doc) override {
    if (CZeloBar* bar = V5lBar()) bar->UpdateDocStates(doc);
  }
  int EvaluateDocState(CDevCtlDoc* doc) override {
    CZeloBar* bar = V5lBar();
    return bar && doc ? bar->ComputeListIconState(doc->m_nStatusCode, doc) : (doc ? doc->m_nStatusCode : 0);
  }
  void UpdateDocLists(CDevCtlDoc* doc) override {
    if (CZeloBar* bar = V5lBar()) bar->UpdateDocLists(doc);
  }
  void UpdateDocumentState(CDevCtlDoc* doc) override {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList; list && doc) list->UpdateDocumentState(*doc);
  }
  bool IsLocked() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->AreControlsLocked();
  }
  std::vector<CDevCtlDoc*> GetV5Docs() override {
    std::vector<CDevCtlDoc*> docs;
    if (CZeloBar* bar = V5lBar()) bar->GetQvDocs(docs);
    return docs;
  }
  std::vector<CDevCtlDoc*> GetV6Docs() override {
    std::vector<CDevCtlDoc*> docs;
    if (CZeloBar* bar = V5lBar()) bar->GetWkDocs(docs);
    return docs;
  }
  // The bar decides whether VIEW may start now.
  bool CanStartView() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->CheckViewStart();
  }
  // VIEW goes to the cameras of every generation, the WK cameras of the V6 controller too.
  int ViewAll() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->ViewAll() ? 1 : 0;
  }
  // With automatic download on, every QV camera must be in a mode that can download by itself.
  bool ArmPreCheck(std::string& warning) override {
    CZeloBar* bar = V5lBar();
    return !bar || bar->CheckArmAutoDownload(warning);
  }
  // A camera records with an automatic segment change (a loop method or auto view LOOP).
  bool HasHiddenSegmentsForAutoChange() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->AnyLoopMode();
  }
  // The connected JD cameras all have their camera heads: else VIEW does not go out.
  bool WarnJdViewStopped() override {
    CZeloBar* bar = V5lBar();
    return !bar || bar->WarnJdViewStopped();
  }
  int ArmAll() override {
    CZeloBar* bar = V5lBar();
    return bar ? bar->ArmAll() : 0;
  }
  int RecAll() override {
    CZeloBar* bar = V5lBar();
    return bar ? bar->RecAll() : 0;
  }
  int WaitSameCameraReady(CDevCtlDoc* doc) override {
    CZeloBar* bar = V5lBar();
    return bar ? bar->WaitQvGroupReady(doc) : 1;
  }
  bool IsWarningShown(int number, int32_t flags) override {
    CZeloBar* bar = V5lBar();
    return !bar || bar->FilterWarning(number, flags);
  }
  bool IsLiveOutputHeld() override { return false; }
  void SetVideoOutRouting(const CDevCtlDoc& doc, bool on) override {
    if (CZeloBar* bar = V5lBar()) bar->SetVideoSelectFor(doc, on ? 1 : 0);
  }
  void ShowCameraConfiguration(const std::vector<CDevCtlDoc*>& docs) override {
    if (CZeloBar* bar = V5lBar(); bar && !docs.empty()) bar->ConfigureCameras(docs, true);
  }
  void PostRefreshRequest(uintptr_t wParam, intptr_t lParam) override {
    if (CZeloBar* bar = V5lBar()) bar->Window().post(kV5lMsgBarRefresh, wParam, lParam);
  }
  void ReportMessage(const std::string& text) override {
    if (CZeloBar* bar = V5lBar()) bar->AddWarning(text);
  }
  void ShowWarningWindow(bool show) override {
    if (CZeloBar* bar = V5lBar()) bar->ShowWarningDisp(show);
  }
  // The camera's heads changed (G_CAMINFO): the bar's lists and their frame sizes follow.
  void RefreshCameraInfo() override {
    if (CZeloBar* bar = V5lBar()) {
      bar->RefreshFrameSizeTexts();
      bar->UpdateAllDocLists();
    }
  }
  // The bar's follow-up of the camera's new mode: it moves the automatic loop on once every
  // camera has reached the next mode and starts the recordings' end steps.
  void FollowState(CDevCtlDoc* doc) override {
    if (CZeloBar* bar = V5lBar()) bar->OnCameraModeChanged(doc);
  }
  // The main frame's camera bar, and the main frame's focus when it comes back.
  void EnableMainBar(bool enable) override {
    CZeloBar* bar = V5lBar();
    if (bar && bar->Hosts().frame) bar->Hosts().frame->EnableCameraControls(enable, true);
  }
  // The bar keeps no arm step of its own: its follow-up of the ARM report (FollowState) is what
  // moves the arm on once every camera is armed.
  void CompleteArmStep(CDevCtlDoc*) override {}
  bool IsAutoRecordLoopRunning() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->IsAutoSequence();
  }
  void LogModeChanged(CDevCtlDoc* doc) override {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->LogModeChanged(doc);
  }
  int SegmentRowCount(CDevCtlDoc* doc) override {
    IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
    if (!list) return 0;
    if (doc) return list->CountSubRows(*doc);
    int rows = 0;
    if (CZeloBar* bar = V5lBar()) {
      std::vector<CDevCtlDoc*> docs;
      bar->GetCameraDocs(docs);
      for (CDevCtlDoc* each : docs) rows += each ? list->CountSubRows(*each) : 0;
    }
    return rows;
  }
  void RemoveSegmentRows(CDevCtlDoc* doc) override {
    if (doc) doc->ClearItemList();
  }
  bool IsSegmentScanOfAllRunning() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->IsSegmentScanOfAllRunning();
  }
  void RefreshSplitComposer(CDevCtlDoc* doc) override {
    CZeloBar* bar = V5lBar();
    if (!bar || !doc) return;
    CTormavexJdTbl heads;
    doc->BuildChannelTable(heads);
    heads.RenameAll(bar->CameraTable2());
    bar->UpdateLayoutBitmap(doc->m_tableEntry.devType, doc->m_tableEntry.cid, doc->GetDeviceVersionText(),
                            doc->GetChipSelection(), heads);
  }
  void RedrawCameraHeads(CDevCtlDoc* doc) override {
    if (doc) doc->UpdateAllViews(nullptr);
  }
  // A head of a split-display camera shows its one chip: the other heads of that camera (the
  // same model code and CID) show their own chip again and redraw.
  void SyncSplitDisplay(CDevCtlDoc* doc) override {
    CZeloBar* bar = V5lBar();
    if (!bar || !doc) return;
    const auto upper = [](const std::string& text) { return QString::fromStdString(text).toUpper(); };
    const QString model = upper(doc->GetModelCodeText()), cid = upper(doc->GetCidText());
    for (CDevCtlDoc* each : GetV5Docs()) {
      auto* other = dynamic_cast<CZeloV5Doc*>(each);
      if (!other || other == doc || upper(other->GetModelCodeText()) != model || upper(other->GetCidText()) != cid)
        continue;
      if (other->GetChipSelection().chips.size() <= 1) continue;
      other->SetChipSelection(1, {static_cast<int32_t>(std::strtol(other->GetHeadNumberLabel().c_str(), nullptr, 10))});
      other->UpdateAllViews(nullptr);
    }
  }
  // The custom shutter dialog reads each camera's current shutter list: the documents read it
  // afresh before it opens.
  void PrepareCustomShutter(const std::vector<CDevCtlDoc*>& docs) override {
    for (CDevCtlDoc* doc : docs)
      if (doc) doc->RefreshShutterInfo();
  }
};

class ZeloV5FrameMainLink : public IZeloV5FrameMain {
 public:
  void ResetSlider() override {
    if (CMainFrame* main = DocMainFrame()) {
      main->SetSliderRange(0, 0, 0, 0);
      main->SetSliderPos(0, 0);
    }
  }
  void SetSliderRange(const FramePos& first, const FramePos& last) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderRange(first.block, first.frame, last.block, last.frame);
  }
  void SetSliderMarks(const FramePos& first, const FramePos& last) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderMarks(first, last);
  }
  void SetSliderPos(const FramePos& pos) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderPos(pos.block, pos.frame);
  }
  void EnableSlider(bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableSlider(enable);
  }
  void SetButtonIcon(int controlId, int iconId) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->SetControlIcon(controlId, iconId);
  }
  void EnableButton(int controlId, bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableControl(controlId, enable);
  }
  void SetFrameEditsReadOnly(bool readOnly) override {
    if (CToolBarjd* bar = PlaybackToolBar()) {
      for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME})
        bar->SetItemReadOnly(id, readOnly);
    }
  }
  int SelectorIndex(int controlId) override {
    CToolBarjd* bar = PlaybackToolBar();
    auto* combo = bar ? qobject_cast<QComboBox*>(bar->Control(controlId)) : nullptr;
    return combo ? combo->currentIndex() : -1;
  }
  // The bar marks a refused command of a PC-locked camera once until the frame has told it.
  bool TakePcLockedMark() override {
    CZeloBar* bar = V5lBar();
    IZeloBarFrame* frame = bar ? bar->Hosts().frame : nullptr;
    if (!frame || !frame->IsLockNoticePending()) return false;
    frame->SetLockNoticePending(false);
    return true;
  }
  // The sync display of several documents is open.
  bool IsSyncDisplayOn() override {
    CDocManager* manager = CDocManager::Get();
    CDocTemplate* thumbnails = manager ? manager->GetTemplate(kTmplThumbnail) : nullptr;
    return thumbnails && !thumbnails->Documents().empty();
  }
  // ARM is checked against the automatic download while AUTODLOAD is on.
  bool IsArmConfirmationOn() override {
    const AppOptions* options = DocOptions();
    return options != nullptr && options->zelo.autoDload != 0;
  }
  bool IsClosingAll() override {
    CDocManager* manager = CDocManager::Get();
    return manager && manager->closingAll != 0;
  }
  // The "&Control" menu of the camera window's menu: its item 21, the Memory Segment popup,
  // offers the camera's partitions (ids 32928 on), or is greyed without any.
  void SetSegmentMenu(const std::vector<std::string>& texts) override {
    CMainFrame* main = DocMainFrame();
    if (!main || main->CurrentMenuId() != kV5lCameraMenu) return;
    const QList<QAction*> popups = main->menuBar()->actions();
    QMenu* control = popups.size() > kV5lControlPopup ? popups[kV5lControlPopup]->menu() : nullptr;
    const QList<QAction*> items = control ? control->actions() : QList<QAction*>();
    QMenu* segments = items.size() > kV5lSegmentPopup ? items[kV5lSegmentPopup]->menu() : nullptr;
    if (!segments) return;
    segments->menuAction()->setText(QString::fromStdString(LoadString(kV5lStringMemorySegment)));
    segments->menuAction()->setEnabled(!texts.empty());
    const QList<QAction*> choices = segments->actions();
    for (int i = 0; i < choices.size(); ++i) {
      const bool shown = i < static_cast<int>(texts.size());
      if (shown) choices[i]->setText(QString::fromStdString(texts[static_cast<size_t>(i)]));
      choices[i]->setVisible(shown);
    }
  }
  // The main frame's panes follow the active camera window.
  void RefreshPanels(CDevCtlDoc*) override {
    if (CMainFrame* main = DocMainFrame()) main->UpdateStatusPanes();
  }
  // The camera buttons of the main frame's camera list follow the bar's lock.
  void RefreshButtonLock() override {
    CMainFrame* main = DocMainFrame();
    CZeloBar* bar = V5lBar();
    if (main && main->CamCtrl()) main->CamCtrl()->setEnabled(!(bar && bar->AreControlsLocked()));
  }
  void SetSliderBlocks(CDevCtlDoc* doc, int) override {
    if (CMainFrame* main = DocMainFrame(); main && doc) main->SetSliderBlocks(doc->GetBlockList().kind, doc->GetBlockList());
  }
  void SetSliderReference(const FramePos& current, const FramePos& end, const FramePos&) override {
    if (CMainFrame* main = DocMainFrame()) {
      main->lastCurrentFrame = current.frame;
      main->lastEndFrame = end.frame;
    }
  }
  void EnablePlayToolBar(bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableBlockCombos(enable);
  }
  // The block selectors show the block of the document's current position.
  void ShowCurrentBlockText(CDevCtlDoc* doc) override {
    CToolBarjd* bar = PlaybackToolBar();
    if (!bar || !doc || doc->GetBlockList().GetCount() < 2) return;
    bar->ShowCurrentPos(doc->GetCurrentPos());
  }
  bool IsMeasurementActive(CDevCtlDoc* doc) override { return doc && doc->IsMeasuring(); }
  void JumpToPosition(const FramePos& pos) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->GoToPos(pos);
  }
  std::string SelectorText(int controlId) override {
    CToolBarjd* bar = PlaybackToolBar();
    return bar ? bar->GetControlText(controlId) : std::string();
  }
  int32_t KeptFrame(int controlId) override {
    CMainFrame* main = DocMainFrame();
    if (!main) return 0;
    if (controlId == 1234) return main->lastStartFrame;
    if (controlId == 1235) return main->lastEndFrame;
    return main->lastCurrentFrame;
  }
  void MoveSelectorPosition(int controlId, const std::string& blockText, const std::string& frameText) override {
    CToolBarjd* bar = PlaybackToolBar();
    if (!bar) return;
    const FramePos pos{static_cast<int16_t>(std::strtol(blockText.c_str(), nullptr, 10) - 1),
                       static_cast<int32_t>(std::strtol(frameText.c_str(), nullptr, 10))};
    if (controlId == 1234) bar->SetRangeStart(pos);
    else if (controlId == 1235) bar->SetRangeEnd(pos);
    else bar->GoToPos(pos);
  }
  // The image-intensifier bar has nothing to show for a QV camera: its inputs go off and its
  // recorded values read "---".
  void ClearIIToolBar() override {
    CMainFrame* main = DocMainFrame();
    QDockWidget* dock = main ? main->BarDock(kBarImageIntensifier) : nullptr;
    if (!dock || !dock->widget()) return;
    if (!QMetaObject::invokeMethod(dock->widget(), "EnableAll", Q_ARG(bool, false)))
      ulvo::DebugOutput("CZeloV5ChildFrame::ClearIIToolBar --->> the image-intensifier bar refused EnableAll\n");
  }
  std::string ChooseRecordSettingSaveFile(const std::string& folder) override {
    CFileDlg2 dialog(false, "rec", "*.rec", kOfnOverwritePrompt, "Recording Parameter File (*.rec)|*.rec||",
                     DocMainFrame());
    dialog.initialDir = folder;
    return dialog.DoModal() == platform::window::IDOK ? dialog.GetPathName() : std::string();
  }
};

class ZeloV5FrameAppLink : public IZeloV5FrameApp {
 public:
  // The application's colours of the camera modes (section COLOR); a state without an entry
  // takes the document's defaults.
  bool FindStateColors(const std::string& state, ZeloV5StateColors& colors) override {
    const CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->FindStateColors(state, colors);
  }
  bool FindHeadDisplayNumber(CDevCtlDoc&, const std::string&, int&) override { return false; }
};

// The picture the bar composes of a camera's chips (its layout display), copied: the bar
// replaces or drops its own when the camera's layout changes, while the view keeps drawing it.
std::shared_ptr<platform::gdi::Bitmap> V5lComposedChips(CZeloV5Doc& doc) {
  CZeloBar* bar = V5lBar();
  platform::gdi::Bitmap* composed =
      bar ? bar->GetLayoutBitmapHandle(doc.m_tableEntry.devType, doc.m_tableEntry.cid) : nullptr;
  if (composed == nullptr) return nullptr;
  if (platform::gdi::BitmapObserver* drawing = composed->observer()) drawing->bitmapRead(composed);
  return std::make_shared<platform::gdi::Bitmap>(platform::gdi::Dib(composed->dib()));
}

bool V5lComposedChipsSize(CZeloV5Doc& doc, int& width, int& height) {
  CZeloBar* bar = V5lBar();
  const platform::gdi::Bitmap* composed =
      bar ? bar->GetLayoutBitmapHandle(doc.m_tableEntry.devType, doc.m_tableEntry.cid) : nullptr;
  if (composed == nullptr) return false;
  width = composed->width();
  height = composed->height();
  return true;
}

// The play tool bar's command buttons that a position change disabled, to be enabled again.
std::vector<QPointer<QAbstractButton>>& V5lHeldPlayButtons() {
  static std::vector<QPointer<QAbstractButton>> held;
  return held;
}

void V5lHoldPlayToolBar(bool restore) {
  std::vector<QPointer<QAbstractButton>>& held = V5lHeldPlayButtons();
  if (restore) {
    for (const QPointer<QAbstractButton>& button : held)
      if (button) button->setEnabled(true);
    held.clear();
    return;
  }
  CToolBarjd* bar = PlaybackToolBar();
  if (!bar) return;
  for (QAbstractButton* button : bar->CommandButtons()) {
    if (!button->isEnabled()) continue;
    button->setEnabled(false);
    held.emplace_back(button);
  }
}

// The QV document's hosts over the bar, the main frame and the camera list.
void InstallZeloV5DocLinks() {
  ZeloV5DocHosts& doc = CurrentZeloV5DocHosts();
  doc.cameraDocuments = [](std::vector<CDevCtlDoc*>& out) {
    if (CZeloBar* bar = V5lBar()) bar->GetCameraDocs(out);
  };
  doc.hideWarningWindow = [] {
    if (CZeloBar* bar = V5lBar()) bar->ShowWarningDisp(false);
  };
  doc.runBusy = [](const std::string& text, const std::function<int()>& job) {
    CZeloBar* bar = V5lBar();
    if (bar == nullptr) return job();
    CZeloBusyDlg dialog(text, *bar);
    return dialog.RunJob(job);
  };
  doc.sendFrameMessage = [](CZeloV5Doc& target, platform::window::UINT message, platform::window::WPARAM wParam,
                            platform::window::LPARAM lParam) {
    if (auto* frame = dynamic_cast<CZeloV5ChildFrame*>(target.GetViewFrame())) frame->OnV5Message(message, wParam, lParam);
  };
  doc.postMainWindow = [](platform::window::UINT message, platform::window::WPARAM wParam, platform::window::LPARAM lParam) {
    CDocManager* manager = CDocManager::Get();
    if (auto* commands = manager ? dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands()) : nullptr)
      commands->PostToMainWindow(message, wParam, lParam);
  };
  doc.playToolBar = V5lHoldPlayToolBar;
  doc.showSliderPosition = [](const FramePos& pos) {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderPos(pos.block, pos.frame);
  };
  doc.refreshActiveCameraEntry = [] {
    CZeloBar* bar = V5lBar();
    CMainFrame* main = DocMainFrame();
    auto* active = main ? dynamic_cast<CDevCtlDoc*>(main->GetActiveDoc()) : nullptr;
    if (bar && active) bar->UpdateDocLists(active);
  };
  doc.refreshCameraEntry = [](CZeloV5Doc& camera) {
    if (CZeloBar* bar = V5lBar()) bar->UpdateDocLists(&camera);
  };

  ZeloV5SettingHosts& setting = CurrentZeloV5SettingHosts();
  setting.mainFrameLocked = [] {
    CZeloBar* bar = V5lBar();
    return bar && bar->AreControlsLocked();
  };
  setting.showWarning = [](const std::string& line) {
    if (CZeloBar* bar = V5lBar()) bar->AddWarning(line);
  };
  setting.barStatusCode = [](CZeloV5Doc& camera) {
    CZeloBar* bar = V5lBar();
    return bar ? bar->ComputeListIconState(camera.m_nStatusCode, &camera) : camera.m_nStatusCode;
  };
  setting.refreshListRow = [](CZeloV5Doc& camera) {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(camera);
  };
  setting.redrawCameraToolBar = [] {
    CMainFrame* main = DocMainFrame();
    if (main && main->CamCtrl()) main->CamCtrl()->update();
  };
}

}  // namespace

void InstallZeloV5FrameHosts() {
  static ZeloV5FrameBarLink bar;
  static ZeloV5FrameMainLink main;
  static ZeloV5FrameAppLink app;
  ZeloV5FrameHosts& hosts = CurrentZeloV5FrameHosts();
  hosts.bar = &bar;
  hosts.main = &main;
  hosts.app = &app;
  InstallZeloV5DocLinks();
  CZeloV5View::MultiChipBitmapHook() = V5lComposedChips;
  CurrentZeloV5DocHosts().combinedImageSize = V5lComposedChipsSize;
  // While the bar's automatic sequence runs, the bar decides before each camera's download
  // whether it fits its destination (and stops the sequence when it does not).
  CurrentZeloV5DocHosts().isSyncDownload = [] {
    CZeloBar* bar = V5lBar();
    return bar && bar->IsAutoSequence();
  };
  CurrentZeloV5DocHosts().syncDownloadAccepts = [](CZeloV5Doc& doc) {
    CZeloBar* bar = V5lBar();
    return bar == nullptr || bar->CheckAutoDownloadSpace(&doc) != 0;
  };
}

}  // namespace pelmora
