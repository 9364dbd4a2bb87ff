// The application's document operations: the program's document manager does the work.

#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CDocManager* Documents() { return CDocManager::Get(); }

}  // namespace

bool CQuorvelApp::CheckOpenFileName(const std::string& path) {
  CDocManager* m = Documents();
  return m && m->CheckOpenFileName(path);
}

void CQuorvelApp::EndOpenDocument() {
  if (CDocManager* m = Documents()) m->EndOpenDocument();
}

void CQuorvelApp::CheckEstRelativeTime() {
  if (CDocManager* m = Documents()) m->CheckEstRelativeTime();
}

void CQuorvelApp::RememberInputFolder(const std::string& path) {
  if (CDocManager* m = Documents()) m->RememberInputFolder(path);
}

void CQuorvelApp::ShowOpenFailures(const std::string& title) {
  if (CDocManager* m = Documents()) m->ShowOpenErrors(title);
}

void CQuorvelApp::GetSupportedExtensions(std::vector<std::string>& list) const {
  if (CDocManager* m = Documents()) m->GetSupportedExtensions(list);
}

bool CQuorvelApp::IsExtensionSupported(const std::string& extension) const {
  CDocManager* m = Documents();
  return m && m->IsExtensionSupported(extension);
}

CDocument* CQuorvelApp::GetFirstDocument(const CDocTemplate* docTemplate) const {
  CDocManager* m = Documents();
  return m ? m->GetFirstDocument(docTemplate) : nullptr;
}

void CQuorvelApp::GetFileDocuments(std::vector<CLuvexDoc*>& list) const {
  if (CDocManager* m = Documents()) m->GetFileDocuments(list);
}

void CQuorvelApp::GetOpenRecordings(std::vector<CLuvexDoc*>& list) const {
  if (CDocManager* m = Documents()) m->GetDocumentsOfType(kTmplPkvd, list);
}

bool CQuorvelApp::IsPkvdDocOpen() const { return Documents() && Documents()->IsPkvdDocOpen(); }
bool CQuorvelApp::IsAviDocOpen() const { return Documents() && Documents()->IsAviDocOpen(); }
bool CQuorvelApp::IsThumbnailDocOpen() const { return Documents() && Documents()->IsThumbnailDocOpen(); }
bool CQuorvelApp::IsBmpDocOpen() const { return Documents() && Documents()->IsBmpDocOpen(); }
bool CQuorvelApp::IsJpegDocOpen() const { return Documents() && Documents()->IsJpegDocOpen(); }
bool CQuorvelApp::IsTiffDocOpen() const { return Documents() && Documents()->IsTiffDocOpen(); }
bool CQuorvelApp::IsWaveDocOpen() const { return Documents() && Documents()->IsWaveDocOpen(); }

// True when documents of the type were open and are closed now.
bool CQuorvelApp::ClosePkvdDocs() { return Documents() && Documents()->ClosePkvdDocs(); }
bool CQuorvelApp::CloseAviDocs() { return Documents() && Documents()->CloseAviDocs(); }
bool CQuorvelApp::CloseThumbnailDocs() { return Documents() && Documents()->CloseThumbnailDocs(); }
bool CQuorvelApp::CloseBmpDocs() { return Documents() && Documents()->CloseBmpDocs(); }
bool CQuorvelApp::CloseJpegDocs() { return Documents() && Documents()->CloseJpegDocs(); }
bool CQuorvelApp::CloseTiffDocs() { return Documents() && Documents()->CloseTiffDocs(); }
bool CQuorvelApp::CloseWaveDocs() { return Documents() && Documents()->CloseWaveDocs(); }

void CQuorvelApp::CloseCameraDocuments() {
  if (CDocManager* m = Documents()) m->CloseCameraDocuments();
}

void CQuorvelApp::OnFileOpen() {
  if (CDocManager* m = Documents()) m->OnFileOpen();
}

}  // namespace pelmora
