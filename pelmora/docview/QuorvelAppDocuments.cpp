// The application's document operations: the program's document manager does the work.

#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CDocManager* AppDocManager() { return CDocManager::Get(); }

}  // namespace

bool CQuorvelApp::OnIdle(long count) {
  CDocManager* m = AppDocManager();
  return m && m->OnIdle(count);
}

bool CQuorvelApp::CheckOpenFileName(const std::string& path) {
  CDocManager* m = AppDocManager();
  return m && m->CheckOpenFileName(path);
}

void CQuorvelApp::EndOpenDocument() {
  if (CDocManager* m = AppDocManager()) m->EndOpenDocument();
}

void CQuorvelApp::CheckEstRelativeTime() {
  if (CDocManager* m = AppDocManager()) m->CheckEstRelativeTime();
}

void CQuorvelApp::RememberInputFolder(const std::string& path) {
  if (CDocManager* m = AppDocManager()) m->RememberInputFolder(path);
}

void CQuorvelApp::ShowOpenFailures(const std::string& title) {
  if (CDocManager* m = AppDocManager()) m->ShowOpenErrors(title);
}

void CQuorvelApp::GetSupportedExtensions(std::vector<std::string>& list) const {
  if (CDocManager* m = AppDocManager()) m->GetSupportedExtensions(list);
}

bool CQuorvelApp::IsExtensionSupported(const std::string& extension) const {
  CDocManager* m = AppDocManager();
  return m && m->IsExtensionSupported(extension);
}

CDocument* CQuorvelApp::GetFirstDocument(const CDocTemplate* docTemplate) const {
  CDocManager* m = AppDocManager();
  return m ? m->GetFirstDocument(docTemplate) : nullptr;
}

void CQuorvelApp::GetFileDocuments(std::vector<CLuvexDoc*>& list) const {
  if (CDocManager* m = AppDocManager()) m->GetFileDocuments(list);
}

void CQuorvelApp::GetOpenRecordings(std::vector<CLuvexDoc*>& list) const {
  if (CDocManager* m = AppDocManager()) m->GetDocumentsOfType(kTmplPkvd, list);
}

bool CQuorvelApp::IsPkvdDocOpen() const { return AppDocManager() && AppDocManager()->IsPkvdDocOpen(); }
bool CQuorvelApp::IsAviDocOpen() const { return AppDocManager() && AppDocManager()->IsAviDocOpen(); }
bool CQuorvelApp::IsThumbnailDocOpen() const { return AppDocManager() && AppDocManager()->IsThumbnailDocOpen(); }
bool CQuorvelApp::IsBmpDocOpen() const { return AppDocManager() && AppDocManager()->IsBmpDocOpen(); }
bool CQuorvelApp::IsJpegDocOpen() const { return AppDocManager() && AppDocManager()->IsJpegDocOpen(); }
bool CQuorvelApp::IsTiffDocOpen() const { return AppDocManager() && AppDocManager()->IsTiffDocOpen(); }
bool CQuorvelApp::IsWaveDocOpen() const { return AppDocManager() && AppDocManager()->IsWaveDocOpen(); }

// True when documents of the type were open and are closed now.
bool CQuorvelApp::ClosePkvdDocs() { return AppDocManager() && AppDocManager()->ClosePkvdDocs(); }
bool CQuorvelApp::CloseAviDocs() { return AppDocManager() && AppDocManager()->CloseAviDocs(); }
bool CQuorvelApp::CloseThumbnailDocs() { return AppDocManager() && AppDocManager()->CloseThumbnailDocs(); }
bool CQuorvelApp::CloseBmpDocs() { return AppDocManager() && AppDocManager()->CloseBmpDocs(); }
bool CQuorvelApp::CloseJpegDocs() { return AppDocManager() && AppDocManager()->CloseJpegDocs(); }
bool CQuorvelApp::CloseTiffDocs() { return AppDocManager() && AppDocManager()->CloseTiffDocs(); }
bool CQuorvelApp::CloseWaveDocs() { return AppDocManager() && AppDocManager()->CloseWaveDocs(); }

void CQuorvelApp::CloseCameraDocuments() {
  if (CDocManager* m = AppDocManager()) m->CloseCameraDocuments();
}

void CQuorvelApp::OnFileOpen() {
  if (CDocManager* m = AppDocManager()) m->OnFileOpen();
}

}  // namespace pelmora
