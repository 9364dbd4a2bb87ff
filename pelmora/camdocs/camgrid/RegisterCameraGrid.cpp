#include "pelmora/camdocs/camgrid/RegisterCameraGrid.h"

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

CZeloBar* ProgramZeloBar() {
  CMainFrame* frame = GetMainFrame();
  return frame ? dynamic_cast<CZeloBar*>(frame->ZeloBar()) : nullptr;
}

void InstallProgramGridHosts() {
  CameraGridHosts& hosts = CurrentCameraGridHosts();
  hosts.settingsPath = [] {
    IDevDocApp* app = CurrentDevDocHosts().app;
    return app ? app->OptionsFilePath() : std::string();
  };
  InstallCameraGridOptions(hosts, []() -> const AppOptions* {
    const CQuorvelApp* app = CQuorvelApp::Get();
    return app ? &app->options : nullptr;
  });
  // The camera list bar keeps its selection on the active camera window.
  hosts.selectedCameraDoc = []() -> CDevCtlDoc* {
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CDevCtlDoc*>(frame->GetActiveDoc()) : nullptr;
  };
  hosts.selectCameraDoc = [](CDevCtlDoc* doc, bool activate) {
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || frame->CamCtrl() == nullptr || doc == nullptr) return;
    if (activate) frame->CamCtrl()->ActivateDocumentRow(*doc);
    else frame->CamCtrl()->SelectDocumentRow(*doc);
  };
  hosts.cameraListEnabled = [] {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->CamCtrl() && frame->CamCtrl()->isEnabled();
  };
  hosts.anyCameraRecording = [] {
    CZeloBar* bar = ProgramZeloBar();
    if (bar == nullptr) return false;
    std::vector<CDevCtlDoc*> docs;
    bar->GetCameraDocs(docs);
    for (CDevCtlDoc* doc : docs)
      if (doc->IsCameraConnected() && doc->IsStateRec()) return true;
    return false;
  };
  hosts.anyRecIntensifier = [] {
    CZeloBar* bar = ProgramZeloBar();
    return bar != nullptr && bar->HasImageIntensifier();
  };
  hosts.runBlackBalance = [](const std::vector<CDevCtlDoc*>& docs) {
    if (CZeloBar* bar = ProgramZeloBar()) bar->RunBlackBalance(docs);
  };
  // A collective camera-time change sets the cameras' time stamps and synchronisation again.
  hosts.requestRefresh = [](int value) {
    if (CZeloBar* bar = ProgramZeloBar()) bar->RequestRefresh(value);
  };
  // The heads of one QV camera at the standard exposure timing share the low-light setting:
  // one of them stands for the camera.
  hosts.checkSameSettings = &CZeloBar::CheckSameSettings;
  hosts.postToFrame = [](CDevCtlDoc& doc, platform::window::UINT message, platform::window::WPARAM wParam,
                         platform::window::LPARAM lParam) {
    auto* frame = dynamic_cast<ICameraChildFrame*>(doc.GetViewFrame());
    return frame != nullptr && frame->PostFrameMessage(message, wParam, lParam);
  };
}

}  // namespace

void InstallCameraGridOptions(CameraGridHosts& hosts, std::function<const AppOptions*()> options) {
  hosts.jdGuiCompatible = [options] {
    const AppOptions* o = options();
    return o != nullptr && o->jdGuiCompat;
  };
  hosts.rCamSelEnable = [options] {
    const AppOptions* o = options();
    return o != nullptr && o->zelo.rCamSelDisabled ? 0 : 1;
  };
  hosts.frameRatePriority = [options] {
    const AppOptions* o = options();
    return o != nullptr ? o->option.frameRatePriority : 1;
  };
  hosts.jdSettingsPath = [options] {
    const AppOptions* o = options();
    return o != nullptr ? o->jdCompatFile : std::string();
  };
}

void RegisterCameraGrid() {
  InstallProgramGridHosts();
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    // The grid window belongs to the control bar: it opens over the program and goes with it.
    const auto bar = []() -> QWidget* {
      CMainFrame* frame = GetMainFrame();
      return frame ? frame->ZeloBar() : nullptr;
    };
    hosts.createCameraGrid = [bar] { return MakeCameraGridWindow(bar()); };
    hosts.runCameraGrid = [bar](const std::vector<CDevCtlDoc*>& docs, int mode) { RunCameraGridModal(docs, mode, bar()); };
  });
}

}  // namespace pelmora
