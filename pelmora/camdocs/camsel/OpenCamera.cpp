#include "pelmora/camdocs/camsel/OpenCamera.h"

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/camsel/NetworkPreCheck.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/com/activation.h"

namespace pelmora {

int RunOpenCamera(const OpenCameraHost& host, const CamSelSettings& settings) {
  if (!CheckNetworkSettings(host.mainWindow, settings)) return -1;
  if (host.searchCameras && !(host.anyCameraOpen && host.anyCameraOpen())) host.searchCameras();
  CCameraSelect dialog(host.mainWindow, settings);
  dialog.SetFoundDevices(host.foundV5 ? host.foundV5() : std::vector<CZeloV5Device>{},
                         host.foundV6 ? host.foundV6() : std::vector<CZeloV6Device>{});
  dialog.SetTable(CTormavexJdTbl());
  QWidget* mainWindow = host.mainWindow;
  dialog.onAccepted = [mainWindow] { CMainFrame::EnableSystemClose(mainWindow, false); };
  if (host.prepare) host.prepare(dialog);
  if (dialog.DoModal() != 1) return 0;
  CTormavexJdTbl chosen;
  const int count = dialog.GetTable(chosen);
  if (host.openCameras) host.openCameras(chosen);
  return count;
}

int RunCameraRegistration(QWidget* parent, const CamSelSettings& settings) {
  CCameraAddDlg dialog(parent, settings);
  return dialog.DoModal();
}

void RegisterCameraSelection(OpenCameraHost host) {
  ShellServices& services = shellServices();
  auto previous = services.mainFrameCreated;
  services.mainFrameCreated = [previous, host](CMainFrame& frame) {
    if (previous) previous(frame);
    CDocManager* manager = CDocManager::Get();
    auto* commands = manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
    if (!commands) return;
    CMainFrame* window = &frame;
    commands->cameraRegistration = [window] { RunCameraRegistration(window, CurrentCamSelSettings()); };
    if (host.openCameras) {
      commands->openCamera = [window, host] {
        // The discovery server ships beside the program; registered from there when missing.
        platform::com::ensureServerRegistered(CCameraSelect::kDiscoveryProgId, "FindKelv.so");
        OpenCameraHost h = host;
        h.mainWindow = window;
        RunOpenCamera(h, CurrentCamSelSettings());
      };
    }
  };
}

}  // namespace pelmora
