#include "pelmora/docview/MdiChild.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMdiArea>
#include <QPointer>

#include <algorithm>

#include "pelmora/docview/Document.h"

namespace pelmora {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The window's keys are its menu's (Ctrl+W: File > Close) and the main frame's (Ctrl+F4):
  // the toolkit's own close key of a sub-window would make them ambiguous, and neither would run.
  if (QMenu* menu = systemMenu())
    for (QAction* action : menu->actions()) action->setShortcuts({});
}

CMDIChildWnd::~CMDIChildWnd() = default;

bool CMDIChildWnd::CreateFrame(CCreateContext& context) {
  if (OnCreate(context) == -1) return false;
  return OnCreateClient(context);
}

bool CMDIChildWnd::OnCreateClient(CCreateContext& context) {
  CView* view = CreateView(context, this);
  if (!view) return false;
  setWidget(view->GetWidget());
  SetActiveView(view);
  return true;
}

CView* CMDIChildWnd::CreateView(CCreateContext& context, QWidget* parent) {
  if (!context.newView) return nullptr;
  CView* view = context.newView();
  if (!view) return nullptr;
  if (QWidget* w = view->GetWidget(); w && parent) w->setParent(parent);
  if (context.document) context.document->AddView(view);
  views_.push_back(view);
  return view;
}

void CMDIChildWnd::ForgetView(CView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (activeView_ == view) activeView_ = nullptr;
}

void CMDIChildWnd::InitialUpdateFrame(CDocument* document, bool makeVisible) {
  for (CView* view : std::vector<CView*>(views_)) view->OnInitialUpdate();
  if (makeVisible) ActivateFrame();
}

void CMDIChildWnd::ActivateFrame() {
  show();
  ActivateSubWindow(this);
}

void CMDIChildWnd::MDIActivate() {
  if (isHidden()) show();
  if (isMinimized()) showNormal();
  ActivateSubWindow(this);
}

namespace {

// Activates the window asked for last once its area is enabled again; one per area.
class PendingActivation : public QObject {
 public:
  static constexpr const char* kName = "pendingActivation";
  explicit PendingActivation(QMdiArea* area) : QObject(area), area_(area) {
    setObjectName(kName);
    area->installEventFilter(this);
  }
  void Set(QMdiSubWindow* window) { window_ = window; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == area_ && event->type() == QEvent::EnabledChange && area_->isEnabled() && window_) {
      QPointer<QMdiSubWindow> window = window_;
      window_ = nullptr;
      // Once the enabling is over: the main window gives the focus back meanwhile.
      QMetaObject::invokeMethod(this, [this, window] {
        if (window && area_->subWindowList().contains(window.data())) area_->setActiveSubWindow(window);
      }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QMdiArea* area_;
  QPointer<QMdiSubWindow> window_;
};

}  // namespace

void ActivateSubWindow(QMdiSubWindow* window) {
  QMdiArea* area = window ? window->mdiArea() : nullptr;
  if (!area) return;
  auto* pending = static_cast<PendingActivation*>(
      area->findChild<QObject*>(PendingActivation::kName, Qt::FindDirectChildrenOnly));
  if (area->isEnabled()) {
    if (pending) pending->Set(nullptr);
    area->setActiveSubWindow(window);
    return;
  }
  if (!pending) pending = new PendingActivation(area);
  pending->Set(window);
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
  return activeView_ ? activeView_->GetDocument() : nullptr;
}

bool CMDIChildWnd::OnCmdMsg(int id, CCmdUI* ui) {
  if (activeView_ && activeView_->OnCmdMsg(id, ui)) return true;
  return CCmdTarget::OnCmdMsg(id, ui);
}

bool CMDIChildWnd::HasBoundHandler(int id) const {
  return (activeView_ && activeView_->HasBoundHandler(id)) || CCmdTarget::HasBoundHandler(id);
}

CMDIChildWnd* FrameOfView(CView* view) {
  if (!view) return nullptr;
  for (QWidget* w = view->GetWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CMDIChildWnd*>(w)) return frame;
  }
  return nullptr;
}

}  // namespace pelmora
