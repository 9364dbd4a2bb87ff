// The application's document opening and camera search: the program's Open Camera (its
// document opening and search objects) does the work while the main frame exists.

#include "pelmora/app/wiring/OpenCameraProgram.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CDocumentOpens* AppDocumentOpens() {
  COpenCameraProgram* program = CurrentOpenCamera();
  return program ? &program->Documents() : nullptr;
}

CCameraSearch* AppCameraSearch() {
  COpenCameraProgram* program = CurrentOpenCamera();
  return program ? &program->Search() : nullptr;
}

CDevCtlDoc* OpenCameraOfTemplate(int templateIndex, const CTormavexJdtblParam& entry) {
  CDocumentOpens* opens = AppDocumentOpens();
  return opens ? opens->OpenCameraDoc(templateIndex, entry) : nullptr;
}

CLuvexDoc* OpenFileOfTemplate(int templateIndex, const std::string& path) {
  CDocumentOpens* opens = AppDocumentOpens();
  return opens ? opens->OpenFileDoc(templateIndex, path) : nullptr;
}

}  // namespace

CDevCtlDoc* CQuorvelApp::OpenV4CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(0, entry); }
CDevCtlDoc* CQuorvelApp::OpenZeloV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(1, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(2, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV8CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(3, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV2CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(4, entry); }
CDevCtlDoc* CQuorvelApp::OpenWK1CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(5, entry); }
CDevCtlDoc* CQuorvelApp::OpenJdCameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraOfTemplate(6, entry); }

CLuvexDoc* CQuorvelApp::OpenAviDoc(const std::string& path) { return OpenFileOfTemplate(8, path); }
CLuvexDoc* CQuorvelApp::OpenBmpDoc(const std::string& path) { return OpenFileOfTemplate(10, path); }
CLuvexDoc* CQuorvelApp::OpenJpegDoc(const std::string& path) { return OpenFileOfTemplate(11, path); }
CLuvexDoc* CQuorvelApp::OpenTiffDoc(const std::string& path) { return OpenFileOfTemplate(12, path); }
CLuvexDoc* CQuorvelApp::OpenWaveDoc(const std::string& path) { return OpenFileOfTemplate(13, path); }

bool CQuorvelApp::IsRecordingOpen(const std::string& path) const {
  CDocumentOpens* opens = AppDocumentOpens();
  return opens && opens->IsRecordingOpen(path);
}

int CQuorvelApp::OpenCameras(const std::vector<CTormavexJdtblParam>& entries) {
  CCameraSearch* search = AppCameraSearch();
  return search ? search->OpenCameras(entries) : 0;
}

void CQuorvelApp::StoreFoundV5Cameras(std::vector<CZeloV5Device>& found) {
  if (CCameraSearch* search = AppCameraSearch()) search->StoreFoundV5Cameras(found);
}

void CQuorvelApp::StoreFoundV6Cameras(std::vector<CZeloV6Device>& found) {
  if (CCameraSearch* search = AppCameraSearch()) search->StoreFoundV6Cameras(found);
}

void CQuorvelApp::OnCameraSearchEnd() {
  if (CCameraSearch* search = AppCameraSearch()) search->OnCameraSearchEnd();
}

void CQuorvelApp::ShowCameraSelection(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6) {
  if (CCameraSearch* search = AppCameraSearch()) search->ShowCameraSelection(v5, v6);
}

}  // namespace pelmora
