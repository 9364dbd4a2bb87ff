#include "pelmora/syncdisplay/SyncDisplay.h"

#include <QMdiArea>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/MdiChild.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/DocumentFrame.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/syncdisplay/ThmbLayoutSetDlg.h"
#include "pelmora/syncdisplay/ThumbnailChildFrame.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "pelmora/syncdisplay/ThumbnailView.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace pg = platform::gdi;

namespace {

// A view smaller than this has not been laid out yet.
constexpr int kMinAreaWidth = 160;
constexpr int kMinAreaHeight = 120;

// The play buttons of the playback bar of the manager's main frame (none without a bar).
class BarPlayButtons : public ISyncPlayButtons {
 public:
  explicit BarPlayButtons(CDocManager& manager) : manager_(manager) {}
  void Lock() override {
    if (depth_++ > 0) return;
    IDocumentFrame* frame = manager_.Frame();
    bar_ = frame ? dynamic_cast<CToolBarjd*>(frame->ToolBar()) : nullptr;
    if (bar_) states_ = bar_->LockPlayButtons();
  }
  void Unlock() override {
    if (depth_ == 0 || --depth_ > 0) return;
    if (bar_) bar_->RestorePlayButtons(states_);
    bar_ = nullptr;
    states_.clear();
  }

 private:
  CDocManager& manager_;
  int depth_ = 0;
  QPointer<CToolBarjd> bar_;
  std::vector<std::pair<int, bool>> states_;
};

// The program's error log "PelmoraError.log" (the debug output where no program runs).
class ProgramErrorLog : public ISyncErrorLog {
 public:
  void Write(const std::string& text) override {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->WriteErrorLog("CAMERA", "CThumbnailDoc", text);
    else ulvo::DebugOutput("CThumbnailDoc: %s\n", text.c_str());
  }
};

// The windows of the main window's area as they lay before the sync display opened: each
// maximised or at its own place and size, and the one in front.
class WindowLayout {
 public:
  explicit WindowLayout(QMdiArea* area) {
    if (!area) return;
    active_ = area->activeSubWindow();
    for (QMdiSubWindow* window : area->subWindowList()) {
      windows_.push_back(Window{window, window->isMaximized(), window->isMinimized(),
                                window->isMaximized() || window->isMinimized() ? window->normalGeometry()
                                                                               : window->geometry()});
    }
  }
  // Puts the windows still open back; the window brought up is `front` (the one in front
  // before, when null or gone).
  void Restore(QMdiSubWindow* front) const {
    for (const Window& w : windows_) {
      if (!w.window || w.window == front) continue;
      Put(w);
    }
    QMdiSubWindow* target = front ? front : active_.data();
    for (const Window& w : windows_) {
      if (w.window && w.window == target) Put(w);
    }
    if (target) ActivateSubWindow(target);
  }

 private:
  struct Window {
    QPointer<QMdiSubWindow> window;
    bool maximized = false;
    bool minimized = false;
    QRect normal;
  };
  static void Put(const Window& w) {
    if (w.maximized) {
      w.window->showMaximized();
      return;
    }
    if (w.minimized) {
      w.window->showMinimized();
      return;
    }
    if (w.window->isMaximized() || w.window->isMinimized()) w.window->showNormal();
    if (w.normal.isValid()) w.window->setGeometry(w.normal);
  }

  QPointer<QMdiSubWindow> active_;
  std::vector<Window> windows_;
};

}  // namespace

DocKind ThumbnailKind(CDocManager& manager) { return ThumbnailKind(manager, std::make_shared<ProgramErrorLog>()); }

DocKind ThumbnailKind(CDocManager& manager, std::shared_ptr<ISyncErrorLog> errorLog) {
  DocKind kind;
  CDocManager* m = &manager;
  kind.createDocument = [m, errorLog] {
    auto doc = std::make_unique<CThumbnailDoc>(std::make_unique<BarPlayButtons>(*m), errorLog);
    // The members' waveforms take the application's channel line colours in turn.
    doc->waveColour = [](int index) -> pg::COLORREF {
      const CQuorvelApp* app = CQuorvelApp::Get();
      return app ? static_cast<pg::COLORREF>(app->GetWaveColour(index)) : pg::RGB(255, 0, 0);
    };
    return doc;
  };
  kind.createFrame = [] { return new CThumbnailChildFrame(); };
  kind.createView = [] { return new CThumbnailView(); };
  return kind;
}

CThumbnailDoc* OpenedSyncDisplay(CDocManager& manager) {
  CDocTemplate* docTemplate = manager.GetTemplate(kTmplThumbnail);
  return docTemplate ? dynamic_cast<CThumbnailDoc*>(docTemplate->GetFirstDocument()) : nullptr;
}

CThumbnailDoc* OpenSyncDisplay(CDocManager& manager, const SyncGrid& grid, const std::vector<CLuvexDoc*>& documents) {
  CDocTemplate* docTemplate = manager.GetTemplate(kTmplThumbnail);
  if (!docTemplate || documents.empty()) return nullptr;
  CLuvexDoc* active = manager.ActiveDocument();
  QMdiSubWindow* activeWindow = active ? active->GetViewFrame() : nullptr;
  const QSize activeSize = activeWindow ? activeWindow->size() : QSize();
  auto layout = std::make_shared<WindowLayout>(manager.MdiArea());
  auto* doc = dynamic_cast<CThumbnailDoc*>(docTemplate->OpenDocumentFile(std::string(), true));
  if (!doc) return nullptr;
  CLuvexChildFrame* frame = doc->GetViewFrame();
  if (frame && activeSize.isValid() && !frame->isMaximized()) frame->resize(activeSize);
  if (frame && frame->layout()) frame->layout()->activate();
  // The grid fills the sync display's own view, as large as the window it replaces.
  pg::RECT area{0, 0, 640, 480};
  for (CLuvexView* view : {doc->GetLuvexView(), active ? active->GetLuvexView() : nullptr}) {
    if (!view) continue;
    const QSize client = view->viewport()->size();
    if (client.width() < kMinAreaWidth || client.height() < kMinAreaHeight) continue;
    area = pg::RECT{0, 0, client.width(), client.height()};
    break;
  }
  // The members' windows come back as they lay when the sync display ends.
  doc->restoreLayout = [layout](CLuvexDoc* front) {
    layout->Restore(front ? front->GetViewFrame() : nullptr);
  };
  doc->SetGrid(grid.columns, grid.rows);
  doc->SetArea(area);
  doc->busy.store(false);
  doc->Setup(active, documents);
  doc->busy.store(true);
  doc->CreatePlayThread();
  doc->UpdateAllViews(nullptr);
  if (frame && manager.MdiArea()) {
    if (manager.MdiArea()->activeSubWindow() == frame) frame->OnMDIActivate(true);
    else ActivateSubWindow(frame);
  }
  doc->busy.store(false);
  return doc;
}

CThumbnailDoc* CQuorvelApp::OpenThumbnailDoc(int columns, int rows, const std::vector<CLuvexDoc*>& sources) {
  CDocManager* manager = CDocManager::Get();
  return manager ? OpenSyncDisplay(*manager, SyncGrid{columns, rows}, sources) : nullptr;
}

bool EndSyncDisplay(CDocManager& manager) {
  CThumbnailDoc* doc = OpenedSyncDisplay(manager);
  if (!doc) return true;
  doc->stopRequested.store(true);
  if (doc->busy.load() || doc->liveRefreshRunning.load()) return false;
  doc->stopRequested.store(false);
  if (auto* frame = dynamic_cast<CThumbnailChildFrame*>(doc->GetViewFrame())) frame->StopRefreshTimer();
  doc->fileOpened = 0;
  CLuvexDoc* restore = doc->memberToRestore;
  bool restoreAlive = false;
  for (CLuvexDoc* member : doc->Members()) restoreAlive = restoreAlive || member == restore;
  doc->RestoreMemberPositions(restoreAlive ? restore : nullptr);
  const std::function<void(CLuvexDoc*)> restoreLayout = doc->restoreLayout;
  doc->OnCloseDocument();
  if (!manager.MdiArea()) return true;
  if (restoreLayout) {
    restoreLayout(restoreAlive ? restore : nullptr);
  } else if (restoreAlive) {
    if (QMdiSubWindow* window = restore->GetViewFrame()) ActivateSubWindow(window);
  }
  return true;
}

bool RunSyncLayoutSetting(CDocManager& manager) {
  AppOptions* options = manager.Options();
  if (!options) return false;
  CThmbLayoutSetDlg dialog(manager.FrameWindow());
  dialog.custom = options->option.thumLayoutCustom;
  dialog.columns = options->option.thumLayoutColumn;
  dialog.rows = options->option.thumLayoutRow;
  dialog.maximum = options->option.thumLayoutMax;
  if (dialog.exec() != QDialog::Accepted) return false;
  options->option.thumLayoutCustom = dialog.custom;
  options->option.thumLayoutColumn = dialog.columns;
  options->option.thumLayoutRow = dialog.rows;
  return true;
}

void InstallSyncDisplay(CDocManager& manager) {
  manager.SetDocumentKind(kTmplThumbnail, ThumbnailKind(manager));
  if (auto* commands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands())) {
    CDocManager* m = &manager;
    commands->openSyncDisplay = [m](const SyncGrid& grid, const std::vector<CLuvexDoc*>& docs) {
      // The program's manager opens it through the application object.
      CQuorvelApp* app = CQuorvelApp::Get();
      if (app && CDocManager::Get() == m) app->OpenThumbnailDoc(grid.columns, grid.rows, docs);
      else OpenSyncDisplay(*m, grid, docs);
    };
    commands->endSyncDisplay = [m] { return EndSyncDisplay(*m); };
  }
}

}  // namespace pelmora
