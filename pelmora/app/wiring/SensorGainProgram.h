#pragma once
// The main frame's BB/SensorGain window in the program: the setting dialog with its link to the
// VOKA Eye frames, its black-balance button running the control bar's calculation.

#include <functional>

namespace pelmora {

class AppOptions;

// Gives the main frame its maker of the window. `options` answers the options the window reads
// and writes (the running application's when unset).
void RegisterSensorGainWindow(std::function<AppOptions&()> options = {});

}  // namespace pelmora
