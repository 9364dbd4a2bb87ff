#include "pelmora/docview/Document.h"

#include <QWidget>

#include <algorithm>

#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/MdiChild.h"

namespace pelmora {

void CDocument::SetTitle(const std::string& title) {
  title_ = title;
  // A title rebuilt later (a camera's state, a renamed file) reaches the window now, not only at
  // its next activation.
  const QString text = QString::fromStdString(title);
  for (CView* view : views_) {
    if (CMDIChildWnd* frame = FrameOfView(view); frame && frame->windowTitle() != text) frame->setWindowTitle(text);
  }
}

CView::~CView() {
  if (document_) document_->RemoveView(this);
}

bool CView::OnCmdMsg(int id, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, ui)) return true;
  return document_ && document_->OnCmdMsg(id, ui);
}

bool CView::HasBoundHandler(int id) const {
  return CCmdTarget::HasBoundHandler(id) || (document_ && document_->HasBoundHandler(id));
}

CDocument::~CDocument() {
  for (CView* view : views_) view->document_ = nullptr;
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  modified_ = false;
  return true;
}

void CDocument::SetPathName(const std::string& path) {
  pathName_ = path;
  const auto slash = path.find_last_of('/');
  SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CDocument::AddView(CView* view) {
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  if (view->document_) view->document_->RemoveView(view);
  views_.push_back(view);
  view->document_ = this;
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->document_ = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, std::intptr_t hint) {
  const std::vector<CView*> views = views_;
  for (CView* view : views) {
    if (view != sender) view->OnUpdate(sender, hint);
  }
}

void CDocument::OnCloseDocument() {
  if (template_) {
    template_->CloseDocument(this);  // destroys the windows and deletes this document
  } else {
    DeleteContents();
  }
}

}  // namespace pelmora
