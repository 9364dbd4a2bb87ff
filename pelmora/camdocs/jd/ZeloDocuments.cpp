// The JD camera document's template ("ZELO", index 6: CZeloDoc, CZeloChildFrame, CZeloView) and
// the JD camera frame's hosts over the program's windows: the control bar (CZeloBar), the main
// frame with its playback tool bar, and the application's options. The hosts look the windows
// up at each call, so they serve whatever main frame and bar the program has at the time.

#include "pelmora/camdocs/jd/ZeloDocuments.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {

namespace {

CZeloBar* ZdBar() {
  CMainFrame* main = DocMainFrame();
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

// The control bar's JD services. The bar answers as having nothing to note where it keeps no
// such state yet.
class ZeloFrameBarLink : public IZeloFrameBar {
 public:
  CDevCtlDoc* GetNodeDoc(int node) override {
    CZeloBar* bar = ZdBar();
    return bar ? bar->FindJdDoc(node) : nullptr;
  }
  void UpdateDocStates() override {
    if (CZeloBar* bar = ZdBar()) bar->UpdateDocStates(nullptr);
  }
  void UpdateDocLists(CDevCtlDoc* doc) override {
    if (CZeloBar* bar = ZdBar()) bar->UpdateDocLists(doc);
  }
  void UpdateDocumentState(CDevCtlDoc* doc) override {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList; list && doc) list->UpdateDocumentState(*doc);
  }
  bool IsDownloading() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->IsPlanActive();
  }
  bool IsAutoSequenceRunning() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->IsAutoSequence();
  }
  void EnableMainWindow(bool enable) override {
    CZeloBar* bar = ZdBar();
    if (bar && bar->Hosts().frame) bar->Hosts().frame->EnableCameraControls(enable, true);
  }
  void NoteArm() override {}
  // The camera's row in the bar's grid and the bar's follow-up of the camera's new mode (which
  // moves the automatic loop on and starts the recordings' end steps).
  void NoteDocState(CDevCtlDoc* doc) override {
    CZeloBar* bar = ZdBar();
    if (!bar) return;
    bar->UpdateGridCamera(doc);
    bar->OnCameraModeChanged(doc);
  }
  void RefreshSegmentPanels() override {
    if (CZeloBar* bar = ZdBar()) bar->UpdateAllDocLists();
  }
  void ReportDownloadStep(CDevCtlDoc* doc, int code) override {
    CZeloBar* bar = ZdBar();
    if (!bar) return;
    CMultiDloadMsg* report = bar->MakeMultiDloadMsg(doc, code);
    if (!bar->Window().post(cambar::kMsgMultiDownload, reinterpret_cast<platform::window::WPARAM>(report), 0)) {
      delete report;
    }
  }
  // The report itself moves the bar's download on.
  void ContinueDownloadLoop() override {}
  // The bar decides whether VIEW may start now.
  bool CanStartView() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->CheckViewStart();
  }
  // VIEW and ARM go to every connected camera of every generation, as from any camera window.
  int ViewAll() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->ViewAll() ? 1 : 0;
  }
  int ArmAll() override {
    CZeloBar* bar = ZdBar();
    return bar ? bar->ArmAll() : 0;
  }
  int RecAll() override {
    CZeloBar* bar = ZdBar();
    return bar ? bar->RecAll() : 0;
  }
  void SetVideoOut(int node) override {
    if (CZeloBar* bar = ZdBar()) bar->SetJdVideoSelect(1, node);
  }
  void SetLiveMode(int) override {
    if (CZeloBar* bar = ZdBar()) bar->SetJdLiveAutoStart(true);
  }
  bool WarnJdViewStopped() override {
    CZeloBar* bar = ZdBar();
    return !bar || bar->WarnJdViewStopped();
  }
  // ARM's check while automatic download is on: every QV camera in a mode that downloads by
  // itself, else the report of the cameras that do not.
  bool AreSettingsConsistent() override {
    CZeloBar* bar = ZdBar();
    std::string report;
    return !bar || bar->CheckArmAutoDownload(report);
  }
  std::string GetInconsistencyText() override {
    CZeloBar* bar = ZdBar();
    std::string report;
    if (bar) bar->CheckArmAutoDownload(report);
    return report;
  }
  // A camera records with an automatic segment change (a loop method or auto view LOOP).
  bool IsAutoSegmentChange() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->AnyLoopMode();
  }
  bool AnyDocHasII() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->AnyDocHasII();
  }
  // The rows a camera has in the camera list: its own row and the segment rows under it (the
  // frame's rules count both: Hide Segment is offered from two rows on, Hide Segment of all
  // cameras while there are more rows than cameras).
  int SegmentRowCount(CDevCtlDoc* doc) override {
    IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
    if (!list) return 0;
    if (doc) return 1 + list->CountSubRows(*doc);
    int rows = 0;
    if (CZeloBar* bar = ZdBar()) {
      std::vector<CDevCtlDoc*> docs;
      bar->GetCameraDocs(docs);
      for (CDevCtlDoc* each : docs) rows += each ? 1 + list->CountSubRows(*each) : 0;
    }
    return rows;
  }
  void RemoveSegmentRows(CDevCtlDoc* doc) override {
    if (doc) doc->ClearItemList();
  }
  void LogModeChanged(CDevCtlDoc* doc) override {
    CZeloBar* bar = ZdBar();
    if (!bar || !doc || !bar->Hosts().autoSeqLog) return;
    bar->Hosts().autoSeqLog(doc->GetDeviceText() + " " + doc->GetDisplayName() + " " + doc->m_strState);
  }
};

// The main frame and its playback tool bar.
class ZeloFrameMainLink : public IZeloFrameMain {
 public:
  void SetSliderPos(const FramePos& pos) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderPos(pos.block, pos.frame);
  }
  void SetSliderRange(const FramePos& first, const FramePos& last) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderRange(first.block, first.frame, last.block, last.frame);
  }
  void SetSliderSubRange(const FramePos& first, const FramePos& last) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->SetSliderSubRange(first, last);
  }
  void SetSliderBlocks(int kind, CDevCtlDoc* doc) override {
    if (CMainFrame* main = DocMainFrame(); main && doc) main->SetSliderBlocks(kind, doc->GetBlockList());
  }
  void SetSliderTimeText(const std::string& text) override {
    if (CMainFrame* main = DocMainFrame()) main->SetSliderTimeText(text);
  }
  void EnableSlider(bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableSlider(enable);
  }
  void SetCurrentPosition(const FramePos& pos) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->ShowCurrentPos(pos);
  }
  void UpdateCounterDisplay() override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->RefreshEdits();
  }
  void SetButtonIcon(int controlId, int iconId) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->SetControlIcon(controlId, iconId);
  }
  void EnableButton(int controlId, bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableControl(controlId, enable);
  }
  void SetPlayStateDisplay(int state) override {
    CMainFrame* main = DocMainFrame();
    if (CLuvexDoc* doc = main ? main->GetActiveDoc() : nullptr) doc->ShowPlayStateIcon(state);
  }
  void EnableSegmentControls(bool enable) override {
    if (CToolBarjd* bar = PlaybackToolBar()) bar->EnableBlockCombos(enable);
  }
  void SetFrameEditsReadOnly(bool readOnly) override {
    if (CToolBarjd* bar = PlaybackToolBar()) {
      for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME})
        bar->SetItemReadOnly(id, readOnly);
    }
  }
  void SetFrameValues(const FramePos& start, const FramePos& end, const FramePos& current) override {
    if (CMainFrame* main = DocMainFrame()) {
      main->lastStartFrame = start.frame;
      main->lastEndFrame = end.frame;
      main->lastCurrentFrame = current.frame;
    }
  }
  void RefreshTimeBase(CDevCtlDoc* doc) override {
    if (CMainFrame* main = DocMainFrame(); main && doc)
      main->SetToolBarDocNumber(doc->GetFrameDisplayMode() == 1 ? doc->GetFrameRate() : 0);
  }
  // The program has no camera window yet.
  void RefreshCameraWindow() override {}
  void ShowControlBars() override {
    if (CMainFrame* main = DocMainFrame()) {
      main->ShowIIToolBar(true);
      main->SaveBarState();
    }
  }
  bool IsSyncOnAttach() override { return false; }
  int AutoSegmentChangeMode() override { return 0; }
  bool IsLocked() override {
    CZeloBar* bar = ZdBar();
    return bar && bar->AreControlsLocked();
  }
  // The main frame checks the cameras' recording settings before ARM while automatic download
  // is on (AUTODLOAD).
  bool IsSettingConsistencyCheckOn() override {
    const AppOptions* options = DocOptions();
    return options != nullptr && options->zelo.autoDload != 0;
  }
  void EnableCameraListControl(int controlId, bool enable) override {
    CMainFrame* main = DocMainFrame();
    CameraListBar* list = main ? main->CamCtrl() : nullptr;
    if (QWidget* control = list ? list->findChild<QWidget*>(QStringLiteral("id%1").arg(controlId)) : nullptr)
      control->setEnabled(enable);
  }
};

class ZeloFrameAppLink : public IZeloFrameApp {
 public:
  // The options' colours of the camera states (section COLOR); a state without a row keeps the
  // document's defaults.
  bool FindStateColors(const std::string& state, ZeloStateColors& colors) override {
    AppOptions* options = DocOptions();
    std::array<ColorRef, 5> set{};
    if (!options || !GetTypeColours(options->modeColors, state, set)) return false;
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = set[i];
    return true;
  }
  bool IsLiveOn() override {
    AppOptions* options = DocOptions();
    return !options || options->liveDisplay;
  }
};

// The control bar's agreement checks of the parameter panels.
class ZeloPanelBarLink : public IZeloPanelBar {
 public:
  void CheckParamConsistency(CDevCtlDoc* doc, int item) override {
    if (CZeloBar* bar = ZdBar()) bar->CheckParamConsistency(doc, item);
  }
  void CheckSameSettings(std::vector<CDevCtlDoc*>& docs) override { CZeloBar::CheckSameSettings(docs); }
};

}  // namespace

// The JD document reads the program's options through ZeloDocOptions: they are read afresh at
// each access (the options sheet and the frames' priority buttons change them while documents
// are open), and the two the document changes go back into the program's options.
void RefreshZeloDocOptions() {
  ZeloDocOptions& doc = CurrentZeloDocOptions();
  doc.load = [](ZeloDocOptions& read) {
    AppOptions* options = DocOptions();
    if (!options) return;
    read.frameRatePriority = options->option.frameRatePriority;
    read.enableIISensor = options->debug.enableIISensor;
    read.connectJdType = options->option.connectJdType;
    read.pkvdDownloadRange = options->option.pkvdDownloadRange;
    read.lowLightJd = options->zelo.lowLightJd;
  };
  doc.store = [](const ZeloDocOptions& changed) {
    if (AppOptions* target = DocOptions()) {
      target->zelo.lowLightJd = changed.lowLightJd;
      target->option.pkvdDownloadRange = changed.pkvdDownloadRange;
    }
  };
  doc.load(doc);
}

DocKind ZeloDocKind() {
  DocKind kind;
  kind.createDocument = [] {
    RefreshZeloDocOptions();
    return std::make_unique<CZeloDoc>();
  };
  kind.createFrame = [] { return new CZeloChildFrame(); };
  kind.createView = [] { return new CZeloView(); };
  return kind;
}

// The JD documents' live view over the program: the options file's live settings, the bar's
// live-ignore flag and camera-list entries, the camera list's row of a document that took its
// camera, and the document's window scrolled home.
void InstallZeloLiveHosts() {
  ZeloLiveHosts& live = CurrentZeloLiveHosts();
  live.options = [] {
    ZeloLiveOptions read;
    if (AppOptions* options = DocOptions()) {
      read.liveView = options->liveDisplay;
      read.liveOnDelayMs = options->zelo.liveOnDelay;
      read.liveOffDelayMs = options->zelo.liveOffDelay;
      read.kelvLiveEventCount = options->zelo.kelvLiveEventCount;
      read.rCamSelEnb = options->zelo.rCamSelDisabled ? 0 : 1;
      read.livePollingRate = options->zelo.livePolingRateJd;
      read.readyStopDelayMs = options->readyStopDelay;
      read.hideRingPix1 = options->debug.hideRingPixNum1;
      read.hideRingPix2 = options->debug.hideRingPixNum2;
      read.hideRingPix4 = options->debug.hideRingPixNum4;
      read.showEventMark = options->program.dspEvtMk;
      read.centreMarkColour = static_cast<uint32_t>(options->option.dispCenterMark);
    }
    return read;
  };
  live.setLiveIgnore = [](bool on) {
    if (CZeloBar* bar = ZdBar()) bar->SetJdLiveIgnore(on);
  };
  live.refreshCameraEntry = [](CZeloDoc& doc) {
    if (CZeloBar* bar = ZdBar()) bar->UpdateDocLists(&doc);
  };
  live.scrollViewHome = [](CZeloDoc& doc) {
    if (CLuvexView* view = doc.GetLuvexView()) view->SetScrollPosition(0, 0, true);
  };
  live.registerDocument = [](CZeloDoc& doc) {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(doc);
  };
  live.controlsLocked = [] {
    CZeloBar* bar = ZdBar();
    return bar && bar->AreControlsLocked();
  };
}

void InstallZeloFrameHosts() {
  InstallZeloLiveHosts();
  static ZeloFrameBarLink bar;
  static ZeloFrameMainLink main;
  static ZeloFrameAppLink app;
  static ZeloPanelBarLink panelBar;
  CurrentZeloPanelHosts().bar = &panelBar;
  ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
  hosts.bar = &bar;
  hosts.main = &main;
  hosts.app = &app;
  hosts.readOptions = [] {
    ZeloFrameOptions read;
    if (AppOptions* options = DocOptions()) {
      read.livePollingRate = options->zelo.livePolingRateJd;
      read.videoSel = options->videoSelect;
      read.videoOut = options->zelo.videoOut;
      read.initLiveRedraw = options->debug.initLiveRedraw;
      read.camSelEnable = options->zelo.rCamSelDisabled ? 0 : 1;
    }
    return read;
  };
  // While the bar's automatic sequence runs, the bar decides before each camera's download
  // whether it fits its destination (and stops the sequence when it does not).
  ZeloDownloadHosts& downloads = CurrentZeloDownloadHosts();
  downloads.isAutoSequenceRunning = [] {
    CZeloBar* bar = ZdBar();
    return bar && bar->IsAutoSequence();
  };
  downloads.checkDestination = [](CZeloDoc& doc) {
    CZeloBar* bar = ZdBar();
    return bar == nullptr || bar->CheckAutoDownloadSpace(&doc) != 0;
  };
}

bool RegisterZeloDocuments(CDocManager& manager) {
  InstallZeloFrameHosts();
  return manager.SetDocumentKind(kTmplZelo, ZeloDocKind());
}

}  // namespace pelmora
