// The QV camera frame's hosts over the program's windows: the control bar (CZeloBar), the main
// frame with its playback tool bar, and the application. They look the windows up at each call,
// so they serve whatever main frame and bar the program has at the time. Where the program keeps
// no such service, a question is answered as if nothing else were running and a step is left
// out: the bar keeps no separate arm pre-check (its ArmAll prepares the waveform devices and
// asks the user itself), no hidden-segment state and no held live output;
// the main frame sets no PC-locked mark and its menus have no Memory Segment popup.

#include <QDockWidget>
#include <QMetaObject>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/ui/FileDlg2.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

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
    return bar && bar->IsControlsLocked();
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
  bool CanStartView() override {
    CZeloBar* bar = V5lBar();
    return bar && !bar->IsBusy();
  }
  int ViewAll() override {
    CZeloBar* bar = V5lBar();
    return bar && bar->V5Ctl() && bar->V5Ctl()->ViewAndWait(0) ? 1 : 0;
  }
  bool ArmPreCheck(std::string&) override { return true; }
  bool HasHiddenSegmentsForAutoChange() override { return false; }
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
  void SetVideoOutRouting(int node, bool on) override {
    if (CZeloBar* bar = V5lBar()) bar->SetQvVideoSelect(on ? 1 : 0, node);
  }
  void ShowCameraConfiguration(const std::vector<CDevCtlDoc*>& docs) override {
    if (CZeloBar* bar = V5lBar(); bar && !docs.empty()) bar->RunCameraConfiguration(docs, true);
  }
  void PostRefreshRequest(uintptr_t, intptr_t) override {}
  void ReportMessage(const std::string& text) override {
    if (CZeloBar* bar = V5lBar()) bar->AddWarning(text);
  }
  void ShowWarningWindow(bool show) override {
    if (CZeloBar* bar = V5lBar()) bar->ShowWarningDisp(show);
  }
  void RefreshCameraInfo() override {}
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
    CZeloBar* bar = V5lBar();
    if (!bar || !doc || !bar->Hosts().autoSeqLog) return;
    bar->Hosts().autoSeqLog(doc->GetDeviceText() + " " + doc->GetDisplayName() + " " + doc->m_strState);
  }
  int SegmentRowCount(CDevCtlDoc* doc) override {
    IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
    if (!list) return 0;
    if (doc) return list->CountSubRows(*doc);
    int rows = 0;
    for (CDevCtlDoc* each : GetV5Docs()) rows += each ? list->CountSubRows(*each) : 0;
    return rows;
  }
  void RemoveSegmentRows(CDevCtlDoc* doc) override {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList; list && doc) list->RemoveSubRows(*doc);
  }
  bool IsSegmentScanOfAllRunning() override { return false; }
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
  void SyncSplitDisplay(CDevCtlDoc*) override {}
  void PrepareCustomShutter(const std::vector<CDevCtlDoc*>&) override {}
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
    if (CToolBarjd* bar = PlaybackToolBar()) bar->SetSliderSubRange(first, last);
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
  int SelectorCount(int) override { return 2; }
  int SelectorIndex(int) override { return 0; }
  void EnableSelector(int controlId, bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableBlockSelector(controlId, enable);
  }
  void EnableControl(int controlId, bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableControl(controlId, enable);
  }
  bool TakePcLockedMark() override { return false; }
  bool IsSyncDisplayOn() override { return false; }
  bool IsArmConfirmationOn() override { return false; }
  bool IsClosingAll() override { return false; }
  void SetSegmentMenu(const std::vector<std::string>&) override {}
  void RefreshPanels(CDevCtlDoc*) override {}
  void RefreshButtonLock() override {}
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
  void ShowCurrentBlockText(CDevCtlDoc*) override {}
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
    if (dock && dock->widget()) QMetaObject::invokeMethod(dock->widget(), "EnableAll", Q_ARG(bool, false));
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
  // The program keeps no state colour table: every state takes the document's defaults.
  bool FindStateColors(const std::string&, ZeloV5StateColors&) override { return false; }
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

}  // namespace

void InstallZeloV5FrameHosts() {
  static ZeloV5FrameBarLink bar;
  static ZeloV5FrameMainLink main;
  static ZeloV5FrameAppLink app;
  ZeloV5FrameHosts& hosts = CurrentZeloV5FrameHosts();
  hosts.bar = &bar;
  hosts.main = &main;
  hosts.app = &app;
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
