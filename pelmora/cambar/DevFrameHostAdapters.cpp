#include "pelmora/cambar/DevFrameHostAdapters.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QStatusBar>

#include <functional>
#include <utility>

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

// The automatic record loop's steps from Preview to Waiting Rec End.
constexpr int kFhaLoopStepPreview = 1;
constexpr int kFhaLoopStepWaitRecEnd = 4;

// Commands a frame posts after selecting its camera: they then serve that camera only.
constexpr int kFhaCmdDownload = 32824;
constexpr int kFhaCmdUsbSave = 33052;

// The main frame's label of the black-balance state.
constexpr const char* kFhaBlackBalanceLabel = "id2091";

// What this code has put in the frames' host slots.
struct FhaInstalled {
  std::unique_ptr<DevFrameBarAdapter> bar;
  std::unique_ptr<DevFrameMainAdapter> main;
  std::unique_ptr<MultiDlFrameLink> saveBar;
  QMetaObject::Connection barGone;
  QMetaObject::Connection frameClosing;
  QMetaObject::Connection frameGone;
};

FhaInstalled& FhaState() {
  static FhaInstalled state;
  return state;
}

}  // namespace

// ---- the control bar ----

DevFrameBarAdapter::DevFrameBarAdapter(CZeloBar& bar) : bar_(&bar) {}

CZeloBar* DevFrameBarAdapter::Bar() const { return bar_.data(); }

bool DevFrameBarAdapter::AreCameraDocsInState(const std::string& state, int kind) {
  return bar_ && bar_->AreAllCamerasInState(state, kind);
}

bool DevFrameBarAdapter::AnyCameraDocInState(const std::string& state) {
  // Connected or not: the bar's own question counts connected cameras only.
  for (CDevCtlDoc* doc : GetCameraDocs()) {
    if (doc && doc->IsState(state)) return true;
  }
  return false;
}

std::vector<CDevCtlDoc*> DevFrameBarAdapter::GetCameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  if (bar_) bar_->GetCameraDocs(docs);
  return docs;
}

int DevFrameBarAdapter::StopAll() { return bar_ ? bar_->StopAll() : 0; }

bool DevFrameBarAdapter::IsControlsLocked() { return bar_ && bar_->AreControlsLocked(); }

void DevFrameBarAdapter::UpdateDocLists(CDevCtlDoc* doc) {
  if (bar_) bar_->UpdateDocLists(doc);
}

void DevFrameBarAdapter::RearmLiveTimer() {
  // A paused live poll starts again with what was left of its interval; a running one is left.
  if (bar_) bar_->RearmLiveTimer();
}

void DevFrameBarAdapter::RefreshSegmentDisplay(CDevCtlDoc*) {
  if (bar_) bar_->RefreshSegmentDisplay();
}

bool DevFrameBarAdapter::GetCollectiveValueList(int item, std::vector<std::string>& list) {
  return bar_ && bar_->GetCollectiveValueList(item, list) != 0;
}

int DevFrameBarAdapter::ApplyToAllCameras(int item, const std::string& text, CDevCtlDoc* doc) {
  return bar_ && bar_->SetParamAll(item, text, doc) ? 1 : 0;
}

bool DevFrameBarAdapter::IsOneShotRunning() { return bar_ && bar_->IsOneShot(); }

bool DevFrameBarAdapter::IsAutoRecordLoopActive() { return bar_ && bar_->IsAutoLoopActive(); }

bool DevFrameBarAdapter::IsAutoRecordLoopInStartSteps() {
  if (!bar_ || !bar_->IsAutoLoopActive()) return false;
  const int step = bar_->LoopStep();
  return step >= kFhaLoopStepPreview && step <= kFhaLoopStepWaitRecEnd;
}

void DevFrameBarAdapter::PostLoopInterrupt() {
  if (bar_) bar_->PostStopAll();
}

int DevFrameBarAdapter::StartOneShot() { return bar_ ? bar_->StartOneShotControl() : 0; }

bool DevFrameBarAdapter::AskEditComments() { return bar_ && bar_->AskEditComments(); }

void DevFrameBarAdapter::ShowMultiCameraSettings(bool) {
  if (bar_) bar_->ShowCameraGrid();
}

void DevFrameBarAdapter::SelectCamera(CDevCtlDoc* doc) {
  selected_ = doc;
  if (bar_ && doc && bar_->Hosts().frame) bar_->Hosts().frame->SelectCameraRow(*doc);
}

void DevFrameBarAdapter::ActivateCamera(CDevCtlDoc* doc) {
  selected_ = nullptr;
  if (bar_) bar_->ShowDocFrame(doc, false);
}

CDevCtlDoc* DevFrameBarAdapter::TakeSelectedCamera() { return std::exchange(selected_, nullptr); }

void DevFrameBarAdapter::ScanSegments(CDevCtlDoc* doc) {
  if (bar_) bar_->SegmentScan(doc);
}

void DevFrameBarAdapter::ScanSegmentsOfAll() {
  if (bar_) bar_->SegmentScanAll(dynamic_cast<CDevCtlDoc*>(bar_->GetActiveDocument()));
}

bool DevFrameBarAdapter::IsSegmentScanOfAllRunning() { return bar_ && bar_->IsSegmentScanOfAllRunning(); }

void DevFrameBarAdapter::HideSegment(CDevCtlDoc* doc) {
  if (bar_) bar_->ForEachOtherSegment(doc);
}

void DevFrameBarAdapter::HideSegmentOfAll() {
  if (bar_) bar_->HideOtherSegments();
}

bool DevFrameBarAdapter::AllowsUsbSave() { return bar_ && bar_->AnyDocUsable(); }

void DevFrameBarAdapter::StartUsbSave() {
  if (bar_) bar_->OnUsbSave();
}

bool DevFrameBarAdapter::GetDownloadRange(int& beginBlock, int& beginFrame, int& endBlock, int& endFrame) {
  if (!bar_) return false;
  beginBlock = bar_->DlRangeBegin().block;
  beginFrame = bar_->DlRangeBegin().frame;
  endBlock = bar_->DlRangeEnd().block;
  endFrame = bar_->DlRangeEnd().frame;
  return true;
}

bool DevFrameBarAdapter::IsContDownloadDlgOpen() { return bar_ && bar_->AutoDownloadDlg() != nullptr; }

bool DevFrameBarAdapter::IsResyncAfterClose() { return bar_ && bar_->ResyncAfterClose(); }

QWidget* DevFrameBarAdapter::ContDownloadDlg() {
  return bar_ ? dynamic_cast<QWidget*>(bar_->AutoDownloadDlg()) : nullptr;
}

void DevFrameBarAdapter::OnBlackBalanceChanged(CDevCtlDoc* doc) {
  if (bar_) bar_->ForwardToBBCalcDlg(doc);
}

// ---- the main frame ----

DevFrameMainAdapter::DevFrameMainAdapter(CMainFrame& frame, DevFrameBarAdapter* bar) : frame_(&frame), bar_(bar) {}

QWidget* DevFrameMainAdapter::Window() { return frame_.data(); }

int DevFrameMainAdapter::BeginWaitCursor() { return frame_ ? frame_->BeginWaitCursor() : 0; }

int DevFrameMainAdapter::EndWaitCursor() { return frame_ ? frame_->EndWaitCursor() : 0; }

void DevFrameMainAdapter::EndAllWaitCursors() {
  if (frame_) frame_->EndAllWaitCursors();
}

bool DevFrameMainAdapter::IsDownloadListHidden() {
  // The download list is the bar's Auto Download dialog.
  CZeloBar* bar = bar_ ? bar_->Bar() : nullptr;
  auto* list = bar ? dynamic_cast<QWidget*>(bar->AutoDownloadDlg()) : nullptr;
  return list == nullptr || !list->isVisible();
}

void DevFrameMainAdapter::ShowMessageWindow(const std::string& text) {
  if (frame_) frame_->ShowMessage(text, nullptr);
}

void DevFrameMainAdapter::CloseMessageWindow() {
  if (frame_) frame_->CloseMessageWindow();
}

void DevFrameMainAdapter::ShowStatusText(const std::string& text) {
  if (frame_) frame_->ShowStatusText(text);
}

void DevFrameMainAdapter::PostCommand(int id) {
  if (!frame_) return;
  CDevCtlDoc* selected = bar_ ? bar_->TakeSelectedCamera() : nullptr;
  CZeloBar* bar = bar_ ? bar_->Bar() : nullptr;
  if (bar && selected && (id == kFhaCmdDownload || id == kFhaCmdUsbSave)) bar->SetSelectedCamera(selected);
  QPointer<CMainFrame> frame = frame_;
  QMetaObject::invokeMethod(
      frame.data(), [frame, id] {
        if (frame) emit frame->commandIssued(id);
      },
      Qt::QueuedConnection);
}

void DevFrameMainAdapter::ShowBlackBalanceState(const std::string& text) {
  if (!frame_) return;
  if (auto* label = frame_->findChild<QLabel*>(QString::fromLatin1(kFhaBlackBalanceLabel))) {
    label->setText(QString::fromStdString(text));
  }
}

void DevFrameMainAdapter::RefreshDisplayFor(CDevCtlDoc*) {
  // The frame's status panes follow the active window.
  if (frame_) frame_->UpdateStatusPanes();
}

void DevFrameMainAdapter::RemoveMenuEntry(int id) {
  if (!frame_) return;
  const QString name = QStringLiteral("id%1").arg(id);
  for (QMenu* menu : frame_->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) {
      if (action->objectName() == name) menu->removeAction(action);
    }
  }
}

// The main frame has no image-information display of its own: nothing to show there.
void DevFrameMainAdapter::SetImageInfo(const std::string&) {}

// The black-balance update window is the frame's BB/SensorGain window.
bool DevFrameMainAdapter::IsBlackBalanceWindowVisible() {
  ISensorGainWindow* window = frame_ ? frame_->SensorGainWindow() : nullptr;
  QWidget* widget = window ? window->Widget() : nullptr;
  return widget != nullptr && widget->isVisible();
}

void DevFrameMainAdapter::ShowBlackBalanceWindow(CDevCtlDoc* doc, bool show) {
  if (!frame_) return;
  ISensorGainWindow* window = frame_->SensorGainWindow();
  if (!show) {
    if (QWidget* widget = window ? window->Widget() : nullptr) widget->hide();
    return;
  }
  // Made for the document when absent (opening shows it), else bound to it and shown.
  if (window == nullptr) {
    frame_->OpenSensorGainWindow(doc);
    return;
  }
  window->SetDocument(doc);
  window->ShowInFront();
}

// The camera's block list changed: the document takes the new list (a camera reports its blocks
// after the mode change that ends a recording), and the main frame's slider shows its blocks
// while the document is the active one.
void DevFrameMainAdapter::RefreshBlockDisplay(CDevCtlDoc* doc) {
  if (!doc || !frame_) return;
  doc->RefreshBlockInfo();
  if (frame_->GetActiveDoc() == doc) frame_->SetSliderBlocks(doc->GetBlockList().kind, doc->GetBlockList());
}

void DevFrameMainAdapter::SetSliderBlocks(int kind, const SBILIST& blocks) {
  if (frame_) frame_->SetSliderBlocks(kind, blocks);
}

void DevFrameMainAdapter::SetSliderRangeText(const std::string& text) {
  if (frame_) frame_->SetSliderRangeText(text);
}

void DevFrameMainAdapter::SetPlayRange(const FramePos& first, const FramePos& last) {
  if (frame_) frame_->SetPlayRange(first.block, first.frame, last.block, last.frame);
}

namespace {

// An open dialog of a setting file that starts at the last file chosen with it and in a working
// folder, and keeps the chosen file's folder there (once `readable` takes the file). A file it
// does not take is still handed on: the load tells the user why it cannot read it.
std::string ChooseSettingFile(const char* filter, const char* ext, int folderIndex, std::string& lastFileName,
                              QWidget* parent, const std::function<bool(const std::string&)>& readable) {
  AppOptions* options = CDocManager::Get() ? CDocManager::Get()->Options() : nullptr;
  FileDialogRequest request;
  request.open = true;
  request.filter = filter;
  request.defaultExt = ext;
  request.fileName = lastFileName.empty() ? std::string("*.") + ext : lastFileName;
  request.fileMustExist = true;
  if (options) request.initialFolder = options->option.workingFolders[folderIndex];
  std::string chosen;
  if (!RunFileDialog(request, chosen, parent) || chosen.empty()) return {};
  if (!readable(chosen)) return chosen;
  const size_t slash = chosen.find_last_of('/');
  lastFileName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (options && slash != std::string::npos) options->option.workingFolders[folderIndex] = chosen.substr(0, slash + 1);
  return chosen;
}

}  // namespace

// The open dialog starts at the last used recording-setting file and folder (the folder is shared
// with saving); the folder is kept only once the chosen file reads as a recording-setting file.
std::string DevFrameMainAdapter::ChooseRecordSettingFile() {
  static std::string lastFileName;
  return ChooseSettingFile("Recording Parameter File (*.rec)|*.rec||", "rec", kRecParamFolder, lastFileName,
                           frame_.data(), [](const std::string& path) { return CRecParam().Load(path); });
}

// The camera parameter files that the camera window saves (offered first) and the recording
// parameter files, in the folder the window saves them in; the load tells a file it cannot read.
std::string DevFrameMainAdapter::ChooseCameraParamFile() {
  static std::string lastFileName;
  return ChooseSettingFile("Camera Parameter File (*.prm)|*.prm|Recording Parameter File (*.rec)|*.rec||", "prm",
                           kCameraParamFolder, lastFileName, frame_.data(), [](const std::string&) { return true; });
}

void DevFrameMainAdapter::EnableCameraList(bool enable) {
  // A camera window in VIEW keeps the rows: a click on one still brings its window forward.
  if (CameraListBar* list = frame_ ? frame_->CamCtrl() : nullptr) list->EnableSettingControls(enable);
}

// ---- installation ----

void ClearDevFrameHosts() {
  FhaInstalled& state = FhaState();
  QObject::disconnect(state.barGone);
  QObject::disconnect(state.frameClosing);
  QObject::disconnect(state.frameGone);
  DevFrameHosts& hosts = CurrentDevFrameHosts();
  if (state.bar && hosts.bar == state.bar.get()) hosts.bar = nullptr;
  if (state.main && hosts.main == state.main.get()) hosts.main = nullptr;
  DevFrameSaveHosts& saveHosts = CurrentDevFrameSaveHosts();
  if (state.saveBar && saveHosts.bar == state.saveBar.get()) saveHosts.bar = nullptr;
  state.main.reset();
  state.saveBar.reset();
  state.bar.reset();
}

void InstallDevFrameHosts(CMainFrame& frame) {
  ClearDevFrameHosts();
  FhaInstalled& state = FhaState();
  if (auto* bar = dynamic_cast<CZeloBar*>(frame.ZeloBar())) {
    state.bar = std::make_unique<DevFrameBarAdapter>(*bar);
    state.saveBar = std::make_unique<MultiDlFrameLink>(*bar);
    // The bar goes with the frame's windows: the frames then work as without a bar.
    state.barGone = QObject::connect(bar, &QObject::destroyed, [] {
      FhaInstalled& s = FhaState();
      if (CurrentDevFrameHosts().bar == s.bar.get()) CurrentDevFrameHosts().bar = nullptr;
      if (CurrentDevFrameSaveHosts().bar == s.saveBar.get()) CurrentDevFrameSaveHosts().bar = nullptr;
    });
    CurrentDevFrameHosts().bar = state.bar.get();
    CurrentDevFrameSaveHosts().bar = state.saveBar.get();
  }
  state.main = std::make_unique<DevFrameMainAdapter>(frame, state.bar.get());
  state.frameClosing = QObject::connect(&frame, &CMainFrame::frameClosing, [] { ClearDevFrameHosts(); });
  // A frame destroyed without closing (the program's end, a test) leaves no host behind.
  state.frameGone = QObject::connect(&frame, &QObject::destroyed, [] { ClearDevFrameHosts(); });
  CurrentDevFrameHosts().main = state.main.get();
}

void RegisterDevFrameHosts() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    InstallDevFrameHosts(frame);
  });
}

}  // namespace pelmora
