#include "pelmora/app/wiring/JdProgramHosts.h"

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

// The recording-rate and frame-size quick selects of the camera window (recording and
// playback rows).
constexpr int kRateSizeControls[] = {1353, 1354, 1362, 1363};

}  // namespace

void RefreshActiveFrameRateControls() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  auto* doc = main ? dynamic_cast<CDevCtlDoc*>(main->GetActiveDoc()) : nullptr;
  if (doc == nullptr) return;
  const int type = doc->GetDocType();
  if (type != cambar::kDocTypeQv && type != cambar::kDocTypeWk && type != cambar::kDocTypeJd) return;
  auto* frame = dynamic_cast<CDevCtrlChildFrame*>(doc->GetViewFrame());
  if (frame == nullptr) return;
  for (int id : kRateSizeControls) frame->UpdateQuickSelect(id);
}

void RegisterJdProgramHosts() {
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    hosts.connectionMade = [] {
      CQuorvelApp* app = CQuorvelApp::Get();
      return app != nullptr && app->connectionMade;
    };
    hosts.setConnectionMade = [](bool made) {
      if (CQuorvelApp* app = CQuorvelApp::Get()) app->connectionMade = made;
    };
  });
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->settings.refreshFrameRateControls = RefreshActiveFrameRateControls;
  });
}

}  // namespace pelmora
