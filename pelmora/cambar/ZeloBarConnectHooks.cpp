// Steps of connecting and arming that the acquisition devices and the camera-head checks own,
// reached from the connection code through one place each.
#include "pelmora/cambar/ZeloBar.h"

namespace pelmora {

void CZeloBar::ConnectNotifyAcq(int step) { NotifyAcq(step); }

bool CZeloBar::ConnectPrepareAcqForArm() { return PrepareAcqForArm(); }

int CZeloBar::ConnectCheckCameraConfiguration() { return CheckCameraConfiguration(); }

void CZeloBar::ConnectRefreshSignalSettings() { RefreshSignalSettings(); }

bool CZeloBar::ConnectConfigurationChanged() { return IsConfigChanged(); }

}  // namespace pelmora
