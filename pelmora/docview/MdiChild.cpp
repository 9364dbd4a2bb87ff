#include "pelmora/docview/MdiChild.h"

#include <QMdiArea>

#include <algorithm>

#include "pelmora/docview/Document.h"

namespace pelmora {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose, false);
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
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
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
