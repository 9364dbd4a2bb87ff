// The program's bar: the main frame and the application as the bar's hosts, the real
// controllers, and the factory in the main frame's control-bar slots.
#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>

#include "common/BlockList.h"
#include "common/CameraModels.h"
#include "common/ui/CustomMsgDlg.h"
#include "pelmora/cambar/CameraServerRegistry.h"
#include "pelmora/cambar/DevDocBarAdapter.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/AppSettings.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StateDispDlg.h"
#include "platform/com/activation.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

// What the lock of the camera controls switches: " Frame Rate" and " Frame Size" of the camera
// list bar and of the floating parameter list; with all of them also the camera list (1019)
// and the bar's Close, Close All, FileOpen and CamSet buttons.
constexpr int kLockedPriorityButtons[] = {1580, 1579};
constexpr int kLockedCameraListControls[] = {1019, 57602, 32871, 57601, 32823};

class MainFrameHost : public IZeloBarFrame {
 public:
  void BeginWaitCursor() override {
    if (CMainFrame* f = GetMainFrame()) f->BeginWaitCursor();
  }
  void EndWaitCursor() override {
    if (CMainFrame* f = GetMainFrame()) f->EndWaitCursor();
  }
  CLuvexDoc* GetActiveDocument() override {
    CMainFrame* f = GetMainFrame();
    return f ? f->GetActiveDoc() : nullptr;
  }
  bool GetCameraListDocuments(std::vector<CDevCtlDoc*>& out) override {
    CMainFrame* f = GetMainFrame();
    return f && f->CamCtrl() && f->CamCtrl()->GetDocuments(out);
  }
  void SetRecordingAlarm(bool on) override {
    if (CMainFrame* f = GetMainFrame())
      if (CStateDispDlg* state = f->StateDisplay()) state->SetAlarm(on);
  }
  bool IsLockNoticePending() const override { return lockNotice_; }
  void SetLockNoticePending(bool pending) override { lockNotice_ = pending; }
  void ShowStateMessage(const std::string& text) override {
    if (CMainFrame* f = GetMainFrame()) f->ShowMessage(text, f);
  }
  void CloseStateMessage() override {
    if (CMainFrame* f = GetMainFrame()) f->CloseMessageWindow();
  }
  void ShowStatusText(const std::string& text) override {
    if (CMainFrame* f = GetMainFrame()) f->ShowStatusText(text);
  }
  void UpdateTitle(bool showLock) override {
    if (CMainFrame* f = GetMainFrame()) f->UpdateTitle(showLock);
  }
  void EnableCameraControls(bool enable, bool all) override {
    CMainFrame* f = GetMainFrame();
    if (f == nullptr || f->CamCtrl() == nullptr) return;
    if (all) f->CamCtrl()->setEnabled(enable);
    if (enable) f->setFocus();
  }
  void LockCameraControls(bool enable, bool all) override {
    CMainFrame* f = GetMainFrame();
    if (f == nullptr) return;
    QWidget* cameraList = f->CamCtrl();
    QDockWidget* dock = f->BarDock(kBarParamListFloating);
    QWidget* paramList = dock ? dock->widget() : nullptr;
    const auto enableControl = [enable](QWidget* bar, int id) {
      if (QWidget* control = bar ? bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr)
        control->setEnabled(enable);
    };
    for (QWidget* bar : {cameraList, paramList})
      for (int id : kLockedPriorityButtons) enableControl(bar, id);
    if (all) {
      for (int id : kLockedCameraListControls) enableControl(cameraList, id);
      // A camera window may have disabled the camera list bar as a whole (in VIEW, ARM or REC);
      // the list and its buttons come back with it.
      if (enable && cameraList) cameraList->setEnabled(true);
    }
    if (paramList) paramList->setEnabled(enable);
    if (enable) {
      f->setFocus();
      f->update();
    }
  }
  void EnableCameraList(bool enable) override {
    CMainFrame* f = GetMainFrame();
    if (f && f->CamCtrl()) f->CamCtrl()->setEnabled(enable);
  }
  void EnableCameraListAndFocus(bool enable) override {
    EnableCameraList(enable);
    CMainFrame* f = GetMainFrame();
    if (f && enable) {
      f->setFocus();
      f->update();
    }
  }
  void SelectCameraRow(CDevCtlDoc& doc) override {
    CMainFrame* f = GetMainFrame();
    if (f && f->CamCtrl()) f->CamCtrl()->SelectDocumentRow(doc);
  }
  bool IsAutoView() const override {
    CMainFrame* f = GetMainFrame();
    auto* bar = f ? dynamic_cast<CZeloBar*>(f->ZeloBar()) : nullptr;
    return bar != nullptr && bar->IsAutoViewOn();
  }
  void ShowCurrentFrame(int block, int32_t frame) override {
    if (CMainFrame* f = GetMainFrame()) f->SetSliderPos(block, frame);
  }
  void ShowStateDisplay(int code, bool anyDocument) override {
    if (CMainFrame* f = GetMainFrame()) f->UpdateStateDisplay(code, anyDocument);
  }

 private:
  bool lockNotice_ = false;
};

// The camera controls of the main frame's bars, found by their ids ("id<number>"): the camera
// list bar, the docked (first) and floating (second) parameter lists and the playback tool bar.
class MainFrameCameraBars : public ICameraControlBars {
 public:
  void ResetComboList(CameraControlBar bar, int controlId) override {
    if (auto* combo = qobject_cast<QComboBox*>(Control(bar, controlId))) combo->clear();
  }
  void SetCheck(CameraControlBar bar, int controlId, bool checked) override {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(bar, controlId))) button->setChecked(checked);
  }
  void SetControlText(CameraControlBar bar, int controlId, const std::string& text) override {
    QWidget* control = Control(bar, controlId);
    const QString value = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(value);
  }
  CDevCtlDoc* SelectedCameraDoc() override {
    CMainFrame* f = GetMainFrame();
    return f && f->CamCtrl() ? dynamic_cast<CDevCtlDoc*>(f->CamCtrl()->GetSelectedDocument()) : nullptr;
  }

 private:
  static QWidget* Control(CameraControlBar bar, int controlId) {
    CMainFrame* f = GetMainFrame();
    if (f == nullptr) return nullptr;
    QWidget* owner = nullptr;
    switch (bar) {
      case CameraControlBar::CameraList: owner = f->CamCtrl(); break;
      case CameraControlBar::PlaybackTool: owner = f->ToolBar(); break;
      case CameraControlBar::ParamList:
      case CameraControlBar::ParamList2: {
        QDockWidget* dock = f->BarDock(bar == CameraControlBar::ParamList ? kBarParamListDocked : kBarParamListFloating);
        owner = dock ? dock->widget() : nullptr;
        break;
      }
    }
    return owner ? owner->findChild<QWidget*>(QStringLiteral("id%1").arg(controlId)) : nullptr;
  }
};

constexpr int kAcqAddinKind = 107;

ZeloBarOptions ReadBarOptions() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app ? BarOptionsFrom(app->options) : ZeloBarOptions{};
}

}  // namespace

ZeloBarOptions BarOptionsFrom(AppOptions& a) {
  ZeloBarOptions o;
  o.connectJdType = a.option.connectJdType;
  o.autoSequence = a.zelo.autoSeq;
  o.chgSegRetry = a.program.chgSegRetry;
  o.chgSegDelayMs = a.program.chgSegDelay;
  o.livePollIntervalMs = a.program.appLivePolingTimer;
  o.lensCtlTimeoutMs = a.zelo.lensCtlTimeout;
  o.lensCtlRetryCount = a.zelo.lensCtlRetryCount;
  o.lensControlCommand = a.zelo.lensCtlCmdLine;
  o.liveEnable = a.liveEnableStored;
  // The live-display switch of the running program (the Options dialog turns it off), not
  // LIVE_ENABLE as stored.
  o.applicationLive = a.liveDisplay;
  o.liveOffDelayMs = a.zelo.liveOffDelay;
  o.pkvdDownloadRange = a.option.pkvdDownloadRange;
  o.autoSeqCount = static_cast<uint64_t>(a.zelo.autoSeqCount);
  o.tumbleVoxEnable = a.tumbleVox.enable;
  o.rCamSelEnable = a.zelo.rCamSelDisabled ? 0 : 1;
  o.warningTimelyDisp = a.option.warningTimelyDisp;
  o.warningDispRect = WindowRect{a.option.warningDispPositionX, a.option.warningDispPositionY,
                                 a.option.warningDispSizeX, a.option.warningDispSizeY};
  o.warningDispCount = a.option.warningDispCount;
  o.multiDownloadCount = a.option.multiDlCnt;
  o.enableIISensor = a.debug.enableIISensor;
  o.autoDownload = a.zelo.autoDload;
  o.itemToolBarSize = a.option.itemToolBarSize;
  o.connectDelayMs = a.connectDelayTime;
  o.invalidDloadRangeBeg = a.zelo.invalidDloadRangeBeg;
  o.invalidDloadRangeEnd = a.zelo.invalidDloadRangeEnd;
  const CAppSettings settings(a);
  o.downloadRangeBegin = settings.GetDownloadRangeBegin();
  o.downloadRangeEnd = settings.GetDownloadRangeEnd();
  o.autoDownloadRangeBegin = settings.GetAutoDownloadRangeBegin();
  o.autoDownloadRangeEnd = settings.GetAutoDownloadRangeEnd();
  o.bbTimeoutMs = a.option.bbTimeout;
  o.cmdEndTimeoutMs = a.zelo.cmdEndTimeout;
  o.inqAllQvTimeoutMs = a.zelo.inqAllQvTimeout;
  o.inqAllJdTimeoutMs = a.zelo.inqAllJdTimeout;
  o.updtDrvTimeoutMs = a.attention.updtDrvTimeout;
  o.syncModeTimeoutMs = a.attention.syncModeTimeout;
  o.lowLightTimeoutMs = a.attention.lowLightTimeout;
  o.defaultTimeoutMs = a.attention.defaultTimeout;
  o.tumbleVoxFolder = a.tumbleVox.saveFolder;
  o.tumbleVoxConvType = a.tumbleVox.convType;
  o.tumbleVoxQuality = a.tumbleVox.quality;
  o.qvSyncSignal = a.zelo.qvSyncSignal;
  o.qvSyncSignalText = a.GetQvSyncSignalText();
  o.qvSyncTime = a.zelo.qvSyncTime;
  o.qvWFrame = a.zelo.qvWFrame;
  o.qvExpTiming = a.option.qvExpTiming;
  o.timeStamp = a.option.timeStamp;
  o.warnCommentEdit = a.option.warnCommentEdit;
  o.frameDisp = a.option.frameDisp;
  o.downloadPrefix = a.option.dloadPrefix;
  o.jdSyncSignal = a.zelo.jdSyncSignal;
  o.jdIrigUse = a.zelo.jdIrigUse;
  o.chgIrigBoxMaster = a.zelo.chgIrigBoxMaster;
  o.qvSyncTimeEstView = a.zelo.qvSyncTimeEstView;
  o.sinkRetry = a.zelo.sinkRetry;
  o.connectParamSet = a.option.connectParamSet;
  o.videoOut = a.zelo.videoOut;
  o.viewDelayMs = a.zelo.viewDelay;
  o.syncDelayMs = a.zelo.syncDelay;
  o.connectLStopCount = a.zelo.connectLstopCount;
  o.warningDispEnable = a.option.warningDispEnable;
  o.jdExpTiming = a.option.jdExpTiming;
  o.qvWFrmSel = a.zelo.qvWFrmSel;
  o.autoSeqDelayMs = a.zelo.autoSeqDelay;
  o.autoSeqAutoTrig = a.debug.autoSeqAutoTrig;
  o.humanErrorGuard = a.option.imgProtect || (CQuorvelApp::Get() && CQuorvelApp::Get()->humanErrorEnable) ? 1 : 0;
  o.connectOsd = a.osd;
  o.warningDisp = a.option.warningDisp;
  // --- download start: K74a ---
  o.downloadDisplayType = a.program.dlDispType;
  o.downloadMarginMb = a.zelo.dloadMargin;
  o.fileSystemMarginMb = a.zelo.fileSystemMrgn;
  o.compRatio = a.conversion.compRatio;
  // --- end of download start: K74a ---
  return o;
}

void RegisterCameraBar() {
  shellServices().cameraServers = MakeCameraServersCheck();
  controlBarFactories().multiCamera = [](CMainFrame& frame) -> std::unique_ptr<MultiCameraBar> {
    // A camera server or control this machine has not registered (or whose registered library
    // is gone) is registered from the library beside the program.
    namespace com = platform::com;
    com::ensureServerRegistered(kZeloAx3Clsid, "ZeloAx3.so");
    com::ensureServerRegistered("ZeloV6.ZeloV6Ctrl", "ZeloV6.so");
    com::ensureServerRegistered("ZeloV5.ZeloV5Ctrl", "ZeloV5.so");
    com::ensureServerRegistered(kVokaifProgId, "voka_ctrl.so");
    static MainFrameHost host;
    static MainFrameCameraBars cameraBars;
    ZeloBarHosts hosts;
    hosts.frame = &host;
    hosts.cameraBars = &cameraBars;
    hosts.options = ReadBarOptions;
    hosts.frameOf = [](CDevCtlDoc& doc) -> ICameraChildFrame* {
      return dynamic_cast<ICameraChildFrame*>(doc.GetViewFrame());
    };
    hosts.openDocuments = [] {
      CDocManager* manager = CDocManager::Get();
      return manager ? manager->AllDocuments() : std::vector<CLuvexDoc*>();
    };
    hosts.saveDownloadPrefix = [](const std::string& prefix) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.option.dloadPrefix = prefix;
    };
    hosts.setWarningDispEnable = [](bool shown) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.option.warningDispEnable = shown ? 1 : 0;
    };
    hosts.saveWarningDispRect = [](const WindowRect& r) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) {
        auto& o = app->options.option;
        // The options keep no negative place or size.
        o.warningDispPositionX = std::max(0, r.x), o.warningDispPositionY = std::max(0, r.y);
        o.warningDispSizeX = std::max(0, r.width), o.warningDispSizeY = std::max(0, r.height);
      }
    };
    hosts.log = [](const std::string& line) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->WriteErrorLog("CAMERA", "CZeloBar", line);
    };
    hosts.acqAddinTables = [] {
      CQuorvelApp* app = CQuorvelApp::Get();
      return app ? app->GetAddinTables(kAcqAddinKind) : std::vector<void*>();
    };
    hosts.customMessage = [owner = &frame](const std::string& title, const std::string& text, int mode,
                                   const std::string& first, const std::string& second) {
      CCustomMsgDlg dialog(owner, title, text, mode, first, second);
      return dialog.DoModal();
    };
    // One notice at a time: a newer one takes the place of one still open.
    hosts.customNotice = [owner = &frame, open = std::make_shared<QPointer<CCustomMsgDlg>>()](
                             const std::string& title, const std::string& text) {
      if (*open) (*open)->close();
      auto* notice = new CCustomMsgDlg(owner, std::string(), std::string(), 1);
      notice->setAttribute(Qt::WA_DeleteOnClose);
      if (!notice->CreateModeless(title, text, 1, "OK")) {
        delete notice;
        return;
      }
      // The automatic loop shows its notices while it keeps the main window disabled.
      platform::window::keepEnabledUnderDisabledOwner(notice);
      *open = notice;
      notice->show();
      notice->raise();
    };
    hosts.enableMainWindow = [owner = &frame](bool enable) { owner->setEnabled(enable); };
    hosts.switchFrameCounterToFrames = [] {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.option.frameDisp = 0;
    };
    hosts.saveAutoConnectList = [](const std::vector<AutoConnectItems>& cameras) {
      CQuorvelApp* app = CQuorvelApp::Get();
      if (app == nullptr) return false;
      app->autoConnect.entries.clear();
      for (const AutoConnectItems& items : cameras) {
        CConnectParam entry;
        for (size_t i = 0; i < items.size(); ++i) entry.SetItem(static_cast<int>(i), items[i]);
        app->autoConnect.entries.push_back(entry);
      }
      return !app->autoConnect.entries.empty() && app->autoConnect.Save(app->options.autoSeqFile);
    };
    hosts.rememberDownloadFolder = [](const std::string& path) {
      if (CQuorvelApp* app = CQuorvelApp::Get())
        RememberDownloadFolder(path, app->options.option.saveSelectFolderPath != 0);
    };
    // The add-ins' folder and the acquisition device list lie below the folder the program
    // started from, the one the add-ins were loaded from.
    hosts.programFolder = [] {
      CQuorvelApp* app = CQuorvelApp::Get();
      return app != nullptr ? app->Config().programFolder : std::string();
    };
    if (const auto& extend = shellServices().extendCameraBarHosts) extend(hosts);
    auto bar = std::make_unique<CZeloBar>(std::move(hosts), DefaultZeloBarControllers(), &frame);
    bar->autoConnectList = [] {
      std::vector<AutoConnectItems> list;
      if (CQuorvelApp* app = CQuorvelApp::Get()) {
        for (const CConnectParam& entry : app->autoConnect.entries) {
          AutoConnectItems items;
          for (size_t i = 0; i < items.size(); ++i) items[i] = entry.items[i];
          list.push_back(items);
        }
      }
      return list;
    };
    bar->addAcqConfigButton = [owner = &frame] {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->settings.AddAcquisitionLayout();
      if (CameraListBar* list = owner->CamCtrl()) list->TakeAcquisitionLayout();
    };
    bar->currentIoSignals = [](CIoParamEx& out) {
      CQuorvelApp* app = CQuorvelApp::Get();
      if (app == nullptr) return false;
      out = app->options.ioSignal.GetIoParam(-1);
      return true;
    };
    bar->endAllWaitCursors = [] {
      if (CMainFrame* f = GetMainFrame()) f->EndAllWaitCursors();
    };
    bar->showIIToolBar = [](bool show) {
      if (CMainFrame* f = GetMainFrame()) f->ShowIIToolBar(show);
    };
    // The frame's BB/SensorGain window: one already open is brought up as it is.
    bar->openSensorGainWindow = [owner = &frame](CDevCtlDoc& doc) {
      if (ISensorGainWindow* open = owner->SensorGainWindow())
        open->ShowInFront();
      else
        owner->OpenSensorGainWindow(&doc);
    };
    bar->closeSensorGainWindow = [owner = &frame] { owner->CloseSensorGainWindow(); };
    bar->sortCameraList = [](int mode) {
      if (CDocManager* manager = CDocManager::Get(); manager && manager->resortDocumentList)
        manager->resortDocumentList(mode);
    };
    bar->enableSystemClose = [](bool enable) {
      if (CMainFrame* f = GetMainFrame()) CMainFrame::EnableSystemClose(f, enable);
    };
    bar->setViewArmIcon = [](int icon) {
      if (CToolBarjd* toolBar = PlaybackToolBar()) toolBar->SetControlIcon(CToolBarjd::IDC_VIEW_ARM, icon);
    };
    // --- usb save and loop: N3 ---
    bar->openWaveDocument = [](const std::string& path) {
      if (CQuorvelApp* app = CQuorvelApp::Get(); app && !path.empty()) app->OpenDocumentFile(path);
    };
    bar->storeSceneRange = [](bool autoDownload, double begin, double end) {
      CQuorvelApp* app = CQuorvelApp::Get();
      if (app == nullptr) return;
      CAppSettings settings(app->options);
      if (autoDownload) {
        settings.SetAutoDownloadRangeBegin(begin);
        settings.SetAutoDownloadRangeEnd(end);
        return;
      }
      settings.SetDownloadRangeBegin(begin);
      settings.SetDownloadRangeEnd(end);
      app->options.zelo.invalidDloadRangeBeg = 0;
      app->options.zelo.invalidDloadRangeEnd = 0;
    };
    bar->showRangeDisplay = [](const FramePos& begin, const FramePos& end) {
      if (CToolBarjd* toolBar = PlaybackToolBar()) toolBar->SetRangeDisplay(begin, end);
    };
    // --- end of usb save and loop: N3 ---
    // --- download start: K74a ---
    bar->segmentRowsOf = [](CDevCtlDoc& doc) {
      std::vector<CZeloBar::SegmentRow> rows;
      CMainFrame* f = GetMainFrame();
      std::vector<std::pair<int, SBILIST>> listed;
      if (f == nullptr || f->CamCtrl() == nullptr || !f->CamCtrl()->GetSegmentRows(doc, listed)) return rows;
      for (auto& [segment, blocks] : listed) {
        CZeloBar::SegmentRow row;
        row.segment = segment;
        row.blocks = std::move(blocks);
        rows.push_back(std::move(row));
      }
      return rows;
    };
    bar->diskWatcher = [](bool resume) {
      CMainFrame* f = GetMainFrame();
      if (f == nullptr) return;
      if (resume) {
        f->ResumeDiskCheck();
      } else {
        f->StopDiskCheck();
      }
    };
    bar->saveOptions = [] {
      CQuorvelApp* app = CQuorvelApp::Get();
      std::string error;
      if (app && !app->options.WriteOptions({}, &error))
        app->WriteErrorLog("CAMERA", "CZeloBar", "the options could not be saved after a download: " + error);
    };
    bar->showUnopenedFiles = [](const std::string& title) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->ShowOpenFailures(title);
    };
    // --- end of download start: K74a ---
    // The head kinds of the head information (P1V1, B1S4, ...) by their model names.
    bar->headKindText = [](const std::string& code) { return ModelNameFromCode(code); };
    bar->setLiveSwitch = [](bool on) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->options.liveDisplay = on;
    };
    bar->showParamControlBar = [](bool show) {
      if (CMainFrame* f = GetMainFrame()) f->ShowFloatingParamList(show);
    };
    if (bar->Create() != 0) return nullptr;
    // The camera documents reach the bar (notices, download plan, segment change, setting
    // checks) through their host slot from now until the bar goes.
    InstallDevDocControlBar(*bar);
    return bar;
  };
}

}  // namespace pelmora
