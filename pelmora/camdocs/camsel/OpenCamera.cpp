#include "pelmora/camdocs/camsel/OpenCamera.h"

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

int RunCameraRegistration(QWidget* parent, const CamSelSettings& settings) {
  CCameraAddDlg dialog(parent, settings);
  return dialog.DoModal();
}

void RegisterCameraSelection() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    CDocManager* manager = CDocManager::Get();
    auto* commands = manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
    if (!commands) return;
    CMainFrame* window = &frame;
    commands->cameraRegistration = [window] { RunCameraRegistration(window, CurrentCamSelSettings()); };
  });
}

}  // namespace pelmora
