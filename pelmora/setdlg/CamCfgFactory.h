#pragma once
// Hands the camera head configuration dialog and the black-balance calculation window to the
// program's control bar: the bar's head check and black-balance window while its hosts are
// made, and the configuration dialog once the main frame holds the bar.

namespace pelmora {

void RegisterCamCfgDialogs();

}  // namespace pelmora
