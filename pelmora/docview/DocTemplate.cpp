#include "pelmora/docview/DocTemplate.h"

#include <QMdiArea>

#include <algorithm>
#include <strings.h>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/Document.h"
#include "pelmora/docview/MdiChild.h"

namespace pelmora {

namespace {

std::string ExtensionOf(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

std::vector<std::string> SplitFilterExtensions(const std::string& filterExt) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= filterExt.size()) {
    std::size_t end = filterExt.find(';', start);
    if (end == std::string::npos) end = filterExt.size();
    std::string part = filterExt.substr(start, end - start);
    part.erase(std::remove(part.begin(), part.end(), '*'), part.end());
    if (!part.empty()) parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

CDocTemplate::CDocTemplate(int resourceId, std::string docStrings)
    : resourceId_(resourceId), docStrings_(std::move(docStrings)) {}

CDocTemplate::~CDocTemplate() {
  while (!documents_.empty()) CloseDocument(documents_.back().get());
}

bool CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  out.clear();
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = docStrings_.find('\n', start);
    if (start == std::string::npos) return false;
    ++start;
  }
  const auto end = docStrings_.find('\n', start);
  out = docStrings_.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return !out.empty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::string& path, CDocument*& match) {
  match = nullptr;
  for (const auto& document : documents_) {
    if (document->GetPathName() == path) {
      match = document.get();
      return yesAlreadyOpen;
    }
  }
  std::string extText;
  if (GetDocString(extText, filterExt)) {
    const std::string ext = ExtensionOf(path);
    if (!ext.empty() && strcasecmp(ext.c_str(), extText.c_str()) == 0) return yesAttemptNative;
  }
  return yesAttemptForeign;
}

CDocTemplate::Confidence CPkvdCifDocTemplate::MatchDocType(const std::string& path,
                                                           CDocument*& match) {
  match = nullptr;
  for (CDocument* document : Documents()) {
    if (document->GetPathName() == path) {
      match = document;
      return yesAlreadyOpen;
    }
  }
  std::string extText;
  const auto dot = path.find_last_of('.');
  if (GetDocString(extText, filterExt) && dot != std::string::npos) {
    const std::string ext = path.substr(dot);
    for (const std::string& part : SplitFilterExtensions(extText)) {
      if (strcasecmp(part.c_str(), ext.c_str()) == 0) return yesAttemptNative;
    }
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  if (!HasKind()) return nullptr;
  std::unique_ptr<CDocument> made = kind_.createDocument();
  if (!made) return nullptr;
  CDocument* document = AddDocument(std::move(made));

  CMDIChildWnd* frame = kind_.createFrame();
  if (!frame) {
    CloseDocument(document);
    return nullptr;
  }
  QMdiArea* area = manager_ ? manager_->MdiArea() : nullptr;
  if (area) area->addSubWindow(frame);
  CCreateContext context{.document = document, .docTemplate = this, .newView = kind_.createView};
  if (!frame->CreateFrame(context)) {
    if (area) area->removeSubWindow(frame);
    delete frame;
    CloseDocument(document);
    return nullptr;
  }
  if (!path.empty()) {
    if (!document->OnOpenDocument(path)) {
      CloseDocument(document);
      return nullptr;
    }
    document->SetPathName(path);
  } else if (!document->OnNewDocument()) {
    CloseDocument(document);
    return nullptr;
  }
  frame->InitialUpdateFrame(document, makeVisible);
  if (manager_ && manager_->documentOpened) manager_->documentOpened(document);
  return document;
}

std::vector<CDocument*> CDocTemplate::Documents() const {
  std::vector<CDocument*> list;
  for (const auto& d : documents_) list.push_back(d.get());
  return list;
}

CDocument* CDocTemplate::GetFirstDocument() const {
  return documents_.empty() ? nullptr : documents_.front().get();
}

void CDocTemplate::CloseAllDocuments(bool endSession) {
  for (CDocument* document : Documents()) {
    if (!Owns(document)) continue;
    if (!endSession && !document->SaveModified()) continue;
    document->OnCloseDocument();
  }
}

CDocument* CDocTemplate::AddDocument(std::unique_ptr<CDocument> document) {
  document->template_ = this;
  documents_.push_back(std::move(document));
  return documents_.back().get();
}

bool CDocTemplate::Owns(const CDocument* document) const {
  return std::any_of(documents_.begin(), documents_.end(),
                     [&](const auto& d) { return d.get() == document; });
}

void CDocTemplate::CloseDocument(CDocument* document) {
  auto it = std::find_if(documents_.begin(), documents_.end(),
                         [&](const auto& d) { return d.get() == document; });
  if (it == documents_.end()) return;
  if (manager_ && manager_->documentClosing) {
    manager_->documentClosing(document);
    // The hook may have closed this very document: nothing of it may be touched then.
    if (!Owns(document)) return;
  }
  // The frames go first, so no window shows the document while it is taken apart. They are
  // deleted once control is back in the event loop (this may run inside one of their handlers).
  std::vector<CMDIChildWnd*> frames;
  for (CView* view : std::vector<CView*>(document->Views())) {
    if (CMDIChildWnd* frame = FrameOfView(view)) {
      if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
      frame->ForgetView(view);
    }
    document->RemoveView(view);
  }
  for (CMDIChildWnd* frame : frames) {
    frame->hide();
    if (QMdiArea* area = frame->mdiArea()) area->removeSubWindow(frame);
    frame->deleteLater();
  }
  // The closing hook and the windows' removal may run events (a window brought forward, a
  // camera's wait), and with them the close of this or another document: the list is looked
  // up again, and a document closed meanwhile is gone already.
  it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == document; });
  if (it == documents_.end()) return;
  std::unique_ptr<CDocument> owned = std::move(*it);
  documents_.erase(it);
  owned->DeleteContents();
  owned.reset();
  if (manager_) manager_->DocumentClosed();
}

}  // namespace pelmora
