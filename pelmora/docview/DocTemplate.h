#pragma once
// Document templates: each binds a document kind (document, child frame and view factories) to
// a resource id and its document strings (window title, document name, new-file name, filter
// name, filter extension, registry type id and name, newline-separated). The framework knows
// no document kind: a kind joins a template through SetKind.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

class CDocManager;
class CDocument;
class CMDIChildWnd;
class CView;

// The extensions of a filter-extension text (".pkv;*.cif" gives ".pkv" and ".cif"): split at
// ';', every '*' removed, empty parts left out.
std::vector<std::string> SplitFilterExtensions(const std::string& filterExt);

struct DocKind {
  std::function<std::unique_ptr<CDocument>()> createDocument;
  std::function<CMDIChildWnd*()> createFrame;
  std::function<CView*()> createView;
  explicit operator bool() const { return createDocument && createFrame && createView; }
};

class CDocTemplate {
 public:
  enum Confidence {
    noAttempt = 0,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen
  };
  enum DocStringIndex {
    windowTitle = 0,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  CDocTemplate(int resourceId, std::string docStrings);
  virtual ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  int GetResourceId() const { return resourceId_; }
  // False (out empty) when the field is missing or empty.
  bool GetDocString(std::string& out, DocStringIndex index) const;
  void SetKind(DocKind kind) { kind_ = std::move(kind); }
  bool HasKind() const { return static_cast<bool>(kind_); }

  // How well this template fits the file; `match` receives an already open document.
  virtual Confidence MatchDocType(const std::string& path, CDocument*& match);
  // Creates document, frame and view, opens the file into the document and shows the frame.
  // Null when this template has no document kind, or a part could not be made, or the document
  // refused the file (everything made is removed again).
  virtual CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);

  std::vector<CDocument*> Documents() const;
  CDocument* GetFirstDocument() const;
  bool HasDocuments() const { return !documents_.empty(); }
  // Ordinary close of every document (each asks SaveModified unless the session ends).
  void CloseAllDocuments(bool endSession);
  // Takes a document made elsewhere into this template.
  CDocument* AddDocument(std::unique_ptr<CDocument> document);
  // Destroys the document's frames and then the document.
  void CloseDocument(CDocument* document);
  bool Owns(const CDocument* document) const;

  void SetManager(CDocManager* manager) { manager_ = manager; }
  CDocManager* Manager() const { return manager_; }

 protected:
  const std::string& DocStrings() const { return docStrings_; }

 private:
  int resourceId_;
  std::string docStrings_;
  DocKind kind_;
  std::vector<std::unique_ptr<CDocument>> documents_;
  CDocManager* manager_ = nullptr;
};

// The usual multiple-document template: a file matches natively when its extension equals the
// filter extension, ignoring case.
class CMultiDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
};

// The recorded-file template: its filter extension lists several extensions (".pkv;*.cif"), any
// of which matches natively.
class CPkvdCifDocTemplate : public CMultiDocTemplate {
 public:
  using CMultiDocTemplate::CMultiDocTemplate;
  Confidence MatchDocType(const std::string& path, CDocument*& match) override;
};

}  // namespace pelmora
