#pragma once
// Recording stand-ins of the control bar, the main frame and the application as a camera child
// frame's saves, warnings and commands reach them, and a camera window (frame, view and fake
// document) built on them for the life of a test.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevCtrlView.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/MultiDloadMsg.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::testing {

// A report the frame posted to the bar's queue.
struct PostedReport {
  CDevCtlDoc* doc = nullptr;
  int kind = 0;
  int node = 0;
  int value = 0;
};

class FakeSaveBar : public IDevFrameSaveBar {
 public:
  std::vector<std::string> events;  // in order: "result:5", "error:<text>", "finish", ...
  std::vector<PostedReport> reports;
  std::vector<std::string> warnings;
  SceneParam* scene = nullptr;
  bool running = true, multi = false, autoDownloading = false, stopping = false;
  bool anyPending = false, cameraPending = false, dlgHasScenes = false, anySaving = false, hidden = false;
  int planCameras = 1, place = 1;
  IDownloadProgressOwner* listWindow = nullptr;

  CMultiDloadMsg* CreateDloadMsg(CDevCtlDoc* doc, int kind) override { return new CMultiDloadMsg{doc, kind, 0, 0}; }
  bool PostDloadMsg(CMultiDloadMsg* message) override {
    std::unique_ptr<CMultiDloadMsg> owned(message);
    reports.push_back({message->document, message->kind, message->node, message->value});
    return true;
  }
  SceneParam* FindDownloadEntry(CDevCtlDoc*) override { return scene; }
  void SetDownloadResult(int result, CDevCtlDoc*) override { events.push_back("result:" + std::to_string(result)); }
  void ShowDownloadError(CDevCtlDoc*, const std::string& text) override { events.push_back("error:" + text); }
  void ShowErrorListLine(const std::string& heading, const std::string& line) override {
    events.push_back("abort:" + heading + "|" + line);
  }
  void FinishDownload(CDevCtlDoc*) override { events.push_back("finish"); }
  void MarkEntryDone(CDevCtlDoc*) override { events.push_back("done"); }
  bool AnyEntryPending() override { return anyPending; }
  bool CameraHasPendingEntry(CDevCtlDoc*) override { return cameraPending; }
  void StartNextCamera() override { events.push_back("next"); }
  bool IsDownloadRunning() override { return running; }
  bool IsMultiCameraDownload() override { return multi; }
  bool IsAutoDownloading() override { return autoDownloading; }
  bool IsStoppingAutoLoop() override { return stopping; }
  int PlanCameraCount() override { return planCameras; }
  int PlaceInPlan(CDevCtlDoc*) override { return place; }
  void EnableContDownloadDlg(bool enable) override { events.push_back(enable ? "contOn" : "contOff"); }
  bool ContDownloadDlgHasScenes() override { return dlgHasScenes; }
  bool AnySceneSaving() override { return anySaving; }
  IDownloadProgressOwner* DownloadListWindow() override { return listWindow; }
  void DetachProgressWindow(CPkvdDloadDlg*) override {}
  void MarkListEntryFailed(CDevCtlDoc*) override { events.push_back("listFailed"); }
  void RequestDownloadStop() override { events.push_back("stopRequest"); }
  void Refresh() override {}
  void EnableControlsAfterCancel() override { events.push_back("enableControls"); }
  void SetOpenedRecDoc(CLuvexDoc*) override { events.push_back("lastDownloaded"); }
  void ShowWarning(const std::string& line) override { warnings.push_back(line); }
  bool IsBarHidden() override { return hidden; }
  void ShowWarningLogInFront() override { events.push_back("warningsInFront"); }
  void RunBlackBalanceCalc(CDevCtlDoc*) override { events.push_back("blackBalance"); }
  std::string WaveDataExtension() override { return "vwf"; }
  bool IsInWaveformGroup(CDevCtlDoc*) override { return false; }

  bool Has(const std::string& event) const {
    for (const std::string& e : events)
      if (e == event) return true;
    return false;
  }
  std::string Find(const std::string& prefix) const {
    for (const std::string& e : events)
      if (e.rfind(prefix, 0) == 0) return e.substr(prefix.size());
    return std::string();
  }
};

class FakeSaveApp : public IDevFrameSaveApp {
 public:
  AppOptions options;
  bool diskFull = false;
  bool allowsMore = true;
  std::vector<std::string> opened;
  std::string chosenPath;  // the save dialog's answer (empty: cancelled)
  std::string paramFolder;
  std::string askedFolder;

  AppOptions& Options() override { return options; }
  bool IsDiskFullSignalled(const std::string&) override { return diskFull; }
  bool AllowsOneMoreDocument() override { return allowsMore; }
  CLuvexDoc* OpenSavedFile(const std::string& path, int type) override {
    opened.push_back(path + "|" + std::to_string(type));
    return nullptr;
  }
  std::string ChooseParamFileToSave(const std::string& startFolder) override {
    askedFolder = startFolder;
    return chosenPath;
  }
  std::string ParamFileFolder() override { return paramFolder; }
  void SetParamFileFolder(const std::string& folder) override { paramFolder = folder; }
  CConvParam convParam;
  std::unique_ptr<ContFCParams> jobs[2];
  std::vector<std::string> jobEvents;  // "clear:<slot>", "set:<slot>"
  const CConvParam& ConversionParams() override { return convParam; }
  void SetAutoConvertJob(int index, std::unique_ptr<ContFCParams> job) override {
    jobEvents.push_back((job ? "set:" : "clear:") + std::to_string(index));
    jobs[index] = std::move(job);
  }
};

class FakeFrameBar : public IDevFrameBar {
 public:
  std::vector<CDevCtlDoc*> docs;
  bool oneShot = false, loop = false, locked = false, scanRunning = false;
  std::vector<std::string> events;

  bool AreCameraDocsInState(const std::string&, int) override { return false; }
  bool AnyCameraDocInState(const std::string&) override { return false; }
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return docs; }
  int StopAll() override { return 1; }
  bool IsControlsLocked() override { return locked; }
  void UpdateDocLists(CDevCtlDoc*) override { events.push_back("docLists"); }
  void RearmLiveTimer() override {}
  void RefreshSegmentDisplay(CDevCtlDoc*) override {}
  bool GetCollectiveValueList(int, std::vector<std::string>&) override { return false; }
  int ApplyToAllCameras(int, const std::string&, CDevCtlDoc*) override { return 0; }
  bool IsOneShotRunning() override { return oneShot; }
  bool IsAutoRecordLoopActive() override { return loop; }
  bool IsAutoRecordLoopInStartSteps() override { return false; }
  void PostLoopInterrupt() override {}
  int StartOneShot() override { return 0; }
  bool AskEditComments() override { return false; }
  void ShowMultiCameraSettings(bool) override {}
  void SelectCamera(CDevCtlDoc*) override {}
  void ActivateCamera(CDevCtlDoc*) override {}
  void ScanSegments(CDevCtlDoc*) override {}
  void ScanSegmentsOfAll() override { events.push_back("scanAll"); }
  bool IsSegmentScanOfAllRunning() override { return scanRunning; }
  void HideSegment(CDevCtlDoc*) override {}
  void HideSegmentOfAll() override {}
  bool AllowsUsbSave() override { return false; }
  void StartUsbSave() override {}
  bool GetDownloadRange(int&, int&, int&, int&) override { return false; }
  bool IsContDownloadDlgOpen() override { return false; }
  bool IsResyncAfterClose() override { return resyncAfterClose; }
  bool resyncAfterClose = false;
  QWidget* ContDownloadDlg() override { return nullptr; }
};

class FakeFrameMain : public IDevFrameMain {
 public:
  QWidget window;
  int waitCursors = 0;  // begun minus ended
  std::vector<std::string> events;

  QWidget* Window() override { return &window; }
  int BeginWaitCursor() override { return ++waitCursors; }
  int EndWaitCursor() override { return --waitCursors; }
  void EndAllWaitCursors() override { waitCursors = 0; }
  bool IsDownloadListHidden() override { return true; }
  void ShowMessageWindow(const std::string& text) override { events.push_back("show:" + text); }
  void CloseMessageWindow() override { events.push_back("close"); }
  void PostCommand(int) override {}
  void ShowBlackBalanceState(const std::string&) override {}
  void RefreshDisplayFor(CDevCtlDoc*) override {}
  void RemoveMenuEntry(int) override {}
  void SetImageInfo(const std::string&) override {}
  bool IsBlackBalanceWindowVisible() override { return false; }
  void ShowBlackBalanceWindow(CDevCtlDoc*, bool) override {}
  std::string ChooseRecordSettingFile() override { return std::string(); }
  std::string ChooseCameraParamFile() override { return {}; }
  void ShowStatusText(const std::string&) override {}
  void RefreshBlockDisplay(CDevCtlDoc*) override {}
  void EnableCameraList(bool) override {}
  void SetSliderBlocks(int, const SBILIST&) override {}
  void SetSliderRangeText(const std::string&) override {}
  void SetPlayRange(const FramePos&, const FramePos&) override {}
};

// A camera document that records the operations the save code calls.
class SaveFakeDoc : public FakeCamDoc {
 public:
  int readyCalls = 0;
  int segments = 1;
  int currentSegment = 1;
  int GetSegmentCount() override { return segments; }
  int GetCurrentSegment() override { return currentSegment; }
  int ReadyAndWait() override {
    ++readyCalls;
    return 1;
  }
  int redraws = 0;  // RedrawAfterDisplayChange calls
  void RedrawAfterDisplayChange() override { ++redraws; }
};

// One camera window on the stand-ins above: frame, camera view and document.
template <typename Frame = CDevCtrlChildFrame>
class CameraWindow {
 public:
  CameraWindow() {
    CurrentDevFrameHosts() = DevFrameHosts{&frameBar, &main, {}};
    CurrentDevFrameSaveHosts() = DevFrameSaveHosts{&bar, &app};
    doc = std::make_unique<SaveFakeDoc>();
    doc->m_tableEntry.name = "cam1";
    doc->m_nNode = 1;
    doc->m_strState = "READY";
    doc->SetConnected(true);
    frame = new Frame();
    view = new CDevCtrlView();
    doc->AddView(view);
    frame->setWidget(view);
    frame->SetActiveView(view);
  }
  ~CameraWindow() {
    delete frame;
    doc.reset();
    CurrentDevFrameHosts() = DevFrameHosts{};
    CurrentDevFrameSaveHosts() = DevFrameSaveHosts{};
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  RecordingHosts docHosts;
  FakeSaveBar bar;
  FakeSaveApp app;
  FakeFrameBar frameBar;
  FakeFrameMain main;
  std::unique_ptr<SaveFakeDoc> doc;
  Frame* frame = nullptr;
  CDevCtrlView* view = nullptr;
};

}  // namespace pelmora::testing
