// The application's questions about the cameras of the multi-camera bar.

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CZeloBar* AppCameraBar(const CQuorvelApp& app) {
  CMainFrame* frame = app.MainFrame();
  return frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
}

}  // namespace

bool CQuorvelApp::HasQv8Camera() const {
  CZeloBar* bar = AppCameraBar(*this);
  if (!bar) return false;
  std::vector<CDevCtlDoc*> docs;
  bar->GetQv8Docs(docs);
  return !docs.empty();
}

bool CQuorvelApp::HasWkCamera() const {
  CZeloBar* bar = AppCameraBar(*this);
  if (!bar) return false;
  std::vector<CDevCtlDoc*> docs;
  bar->GetWkDocs(docs);
  return !docs.empty();
}

}  // namespace pelmora
