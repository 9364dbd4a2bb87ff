// The application's document opening and camera search: the program's Open Camera (its
// document opening and search objects) does the work while the main frame exists.

#include "pelmora/app/wiring/OpenCameraProgram.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CDocumentOpens* Opens() {
  COpenCameraProgram* program = CurrentOpenCamera();
  return program ? &program->Documents() : nullptr;
}

CCameraSearch* Search() {
  COpenCameraProgram* program = CurrentOpenCamera();
  return program ? &program->Search() : nullptr;
}

CDevCtlDoc* OpenCamera(int templateIndex, const CTormavexJdtblParam& entry) {
  CDocumentOpens* opens = Opens();
  return opens ? opens->OpenCameraDoc(templateIndex, entry) : nullptr;
}

CLuvexDoc* OpenFile(int templateIndex, const std::string& path) {
  CDocumentOpens* opens = Opens();
  return opens ? opens->OpenFileDoc(templateIndex, path) : nullptr;
}

}  // namespace

CDevCtlDoc* CQuorvelApp::OpenV4CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(0, entry); }
CDevCtlDoc* CQuorvelApp::OpenZeloV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(1, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(2, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV8CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(3, entry); }
CDevCtlDoc* CQuorvelApp::OpenQV2CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(4, entry); }
CDevCtlDoc* CQuorvelApp::OpenWK1CameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(5, entry); }
CDevCtlDoc* CQuorvelApp::OpenJdCameraDoc(const CTormavexJdtblParam& entry) { return OpenCamera(6, entry); }

CLuvexDoc* CQuorvelApp::OpenAviDoc(const std::string& path) { return OpenFile(8, path); }
CLuvexDoc* CQuorvelApp::OpenBmpDoc(const std::string& path) { return OpenFile(10, path); }
CLuvexDoc* CQuorvelApp::OpenJpegDoc(const std::string& path) { return OpenFile(11, path); }
CLuvexDoc* CQuorvelApp::OpenTiffDoc(const std::string& path) { return OpenFile(12, path); }
CLuvexDoc* CQuorvelApp::OpenWaveDoc(const std::string& path) { return OpenFile(13, path); }

bool CQuorvelApp::IsRecordingOpen(const std::string& path) const {
  CDocumentOpens* opens = Opens();
  return opens && opens->IsRecordingOpen(path);
}

int CQuorvelApp::OpenCameras(const std::vector<CTormavexJdtblParam>& entries) {
  CCameraSearch* search = Search();
  return search ? search->OpenCameras(entries) : 0;
}

void CQuorvelApp::StoreFoundV5Cameras(std::vector<CZeloV5Device>& found) {
  if (CCameraSearch* search = Search()) search->StoreFoundV5Cameras(found);
}

void CQuorvelApp::StoreFoundV6Cameras(std::vector<CZeloV6Device>& found) {
  if (CCameraSearch* search = Search()) search->StoreFoundV6Cameras(found);
}

void CQuorvelApp::OnCameraSearchEnd() {
  if (CCameraSearch* search = Search()) search->OnCameraSearchEnd();
}

void CQuorvelApp::ShowCameraSelection(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6) {
  if (CCameraSearch* search = Search()) search->ShowCameraSelection(v5, v6);
}

}  // namespace pelmora
