#include "pelmora/setdlg/CamCfgFactory.h"

#include <memory>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/setdlg/BBCalcDlg.h"
#include "pelmora/setdlg/CamCfgHeads.h"
#include "pelmora/setdlg/CamCfgSetDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

void RegisterCamCfgDialogs() {
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    hosts.cameraHeadCheck = [](const std::vector<CDevCtlDoc*>& docs) { return camcfg::GetHeadConnectionState(docs); };
    hosts.createBBCalc = [](const std::vector<CDevCtlDoc*>& docs, int timeoutMs) -> std::unique_ptr<IBBCalcRun> {
      return std::make_unique<CBBCalcDlg>(docs, timeoutMs, GetMainFrame());
    };
  });
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    auto* bar = dynamic_cast<CZeloBar*>(frame.ZeloBar());
    if (bar == nullptr) return;
    bar->createCameraConfig = [](const std::vector<CDevCtlDoc*>& docs) -> std::unique_ptr<ICameraConfigRun> {
      return std::make_unique<CamCfgSetDlg>(docs, GetMainFrame());
    };
  });
}

}  // namespace pelmora
