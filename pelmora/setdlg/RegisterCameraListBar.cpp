// Puts the camera list bar into the main frame: the bar factory, the document register hooks
// of the document manager, the main frame commands' row counts and ticks, and the camera
// documents' list host.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/MdiChild.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"

namespace pelmora {

namespace {

constexpr int kCamListAcqAddinKind = 107;

CamCtrlOptions CamListOptionsFromApp() {
  CamCtrlOptions o;
  if (CQuorvelApp* app = CQuorvelApp::Get()) {
    const AppOptions& a = app->options;
    o.basicMode = a.option.basicMode;
    o.itemToolBarSize = a.option.itemToolBarSize;
    o.frameRatePriority = a.option.frameRatePriority;
    o.baseCtrlX = a.camCtrl.baseCtrlX;
    o.basicHeight = a.camCtrl.basicHeight;
    o.chgSegDelayMs = a.zelo.chgSegDelay;
    o.acqAddinLoaded = !app->GetAddinTables(kCamListAcqAddinKind).empty();
  }
  return o;
}

// Runs the window's messages for `ms` milliseconds, asleep in the event loop between them.
void CamListPump(int ms) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (qint64 left = ms; left > 0; left = ms - timer.elapsed()) {
    wake.start(static_cast<int>(left));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

// The bar now in the main frame (null before it is made and after it is gone).
QPointer<CCamCtrl>& CamListCurrentBar() {
  static QPointer<CCamCtrl> bar;
  return bar;
}

}  // namespace

void AttachCameraListBar([[maybe_unused]] CMainFrame& frame) {
  CDocManager* manager = CDocManager::Get();
  if (!manager) return;
  manager->documentOpened = [](CDocument* document) {
    auto* doc = dynamic_cast<CLuvexDoc*>(document);
    // The sync display shows documents of the list; it is none of them (a row of its own would
    // be ticked and taken into the next sync display).
    if (doc && doc->GetDocType() == CThumbnailDoc::kDocType) return;
    if (CCamCtrl* bar = CamListCurrentBar(); bar && doc) bar->AddDocument(doc, 0);
  };
  manager->documentClosing = [](CDocument* document) {
    auto* doc = dynamic_cast<CLuvexDoc*>(document);
    if (CCamCtrl* bar = CamListCurrentBar(); bar && doc) {
      bar->RemoveSubRows(doc);
      bar->RemoveDocumentRow(doc, 0);
    }
  };
  manager->resortDocumentList = [](int mode) {
    if (CCamCtrl* bar = CamListCurrentBar()) bar->SortDocuments(mode);
  };
  if (auto* commands = dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands())) {
    commands->cameraRowCount = [] {
      CCamCtrl* bar = CamListCurrentBar();
      return bar ? bar->RowCount() : 0;
    };
    commands->checkedRowCount = [] {
      CCamCtrl* bar = CamListCurrentBar();
      return bar ? bar->CheckedCount() : 0;
    };
    commands->tickedDocuments = [] {
      std::vector<CLuvexDoc*> docs;
      if (CCamCtrl* bar = CamListCurrentBar()) bar->GetCheckedDocuments(docs);
      return docs;
    };
    commands->tickAllRows = [](bool tick) {
      if (CCamCtrl* bar = CamListCurrentBar()) bar->SetAllChecks(tick);
    };
  }
}

void RegisterCameraListBar() {
  controlBarFactories().cameraList = [](CMainFrame& frame) -> std::unique_ptr<CameraListBar> {
    CamCtrlHosts hosts;
    CMainFrame* framePtr = &frame;
    hosts.mainFrameBusy = [framePtr] { return framePtr->IsBusy(); };
    hosts.activateFrame = [](CLuvexDoc& doc) {
      // Forward as it stands: a tiled window stays tiled.
      if (auto* child = dynamic_cast<CMDIChildWnd*>(doc.GetViewFrame())) child->MDIActivate();
    };
    hosts.changeSegment = [](CDevCtlDoc& doc, int segment) {
      if (doc.GetCurrentSegment() == segment) return true;
      IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
      return bar && bar->SelectDocSegment(doc, segment, true) != 0;
    };
    hosts.segmentChanged = [](CDevCtlDoc& doc) {
      if (auto* frame = dynamic_cast<CDevCtrlChildFrame*>(doc.GetViewFrame())) frame->UpdateSegmentDisplay();
    };
    hosts.pumpMessages = CamListPump;
    hosts.setFrameRatePriority = [](int priority) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->settings.SetFrameRatePriority(priority);
    };
    hosts.showContextMenu = [](CLuvexDoc& doc, const QRect& rect) {
      if (QWidget* view = doc.GetLuvexView() ? doc.GetLuvexView()->GetWidget() : nullptr) {
        const QPoint local = view->mapFromGlobal(rect.bottomLeft());
        doc.ShowListContextMenu(local.x(), local.y());
      }
    };
    auto bar = std::make_unique<CCamCtrl2>(CamListOptionsFromApp(), std::move(hosts));
    bar->Create();
    CamListCurrentBar() = bar.get();
    CurrentDevDocHosts().cameraList = bar.get();
    // In basic mode the camera windows find their setting controls here first.
    CurrentDevFrameHosts().bars.basic = bar.get();
    return bar;
  };
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    AttachCameraListBar(frame);
  });
}

}  // namespace pelmora
