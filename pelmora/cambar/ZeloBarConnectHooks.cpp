// Steps of connecting and arming that the acquisition devices and the camera-head checks own.
// Until that code is in the bar, these answer as a bar without acquisition devices and without
// a camera configuration to check.
#include "pelmora/cambar/ZeloBar.h"

namespace pelmora {

void CZeloBar::ConnectNotifyAcq(int) {}

bool CZeloBar::ConnectPrepareAcqForArm() { return true; }

int CZeloBar::ConnectCheckCameraConfiguration() { return 0; }

void CZeloBar::ConnectRefreshSignalSettings() {}

bool CZeloBar::ConnectConfigurationChanged() { return false; }

}  // namespace pelmora
