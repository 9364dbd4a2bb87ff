#pragma once
// The framework's document and view bases. A document holds the data of one window's file or
// device and the list of views that show it; a view is one window on a document. Documents
// are plain objects owned by their template; views are widgets owned by their child frames.

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/docview/CmdTarget.h"

class QWidget;

namespace pelmora {

class CDocTemplate;
class CDocument;

class CView : public CCmdTarget {
 public:
  virtual ~CView();
  CDocument* GetDocument() const { return document_; }
  // The view's window.
  virtual QWidget* GetWidget() = 0;
  // The first update after the view and its document exist.
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
  virtual void OnUpdate(CView* sender, std::intptr_t hint) {}
  virtual void OnActivateView(bool activate) {}
  // Routes to the view's own commands, then to its document's.
  bool OnCmdMsg(int id, CCmdUI* ui) override;
  bool HasBoundHandler(int id) const override;

 private:
  friend class CDocument;
  CDocument* document_ = nullptr;
};

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  virtual ~CDocument();
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path) { return true; }
  // Destroys the document's windows and then the document itself (through its template).
  // Nothing of the document may be used after it returns.
  virtual void OnCloseDocument();
  // Asks whether unsaved changes may be dropped; true lets the close go on.
  virtual bool SaveModified() { return true; }
  virtual void DeleteContents() {}
  // The title; the windows of the document show it at once.
  virtual void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }
  virtual void SetPathName(const std::string& path);
  const std::string& GetPathName() const { return pathName_; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return views_; }
  void UpdateAllViews(CView* sender, std::intptr_t hint = 0);
  CDocTemplate* GetDocTemplate() const { return template_; }

 private:
  friend class CDocTemplate;
  std::string title_;
  std::string pathName_;
  bool modified_ = false;
  std::vector<CView*> views_;
  CDocTemplate* template_ = nullptr;
};

}  // namespace pelmora
