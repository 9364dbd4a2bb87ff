#pragma once
// Registers the grid pickers for frame straddling, camera time, camera sync, pixel bit depth,
// AE, image trigger and exposure timing with the camera dialog factory (grid cells by class
// name); the class names it does not serve go on to the runner registered before it.

namespace pelmora {

void RegisterCheckedPickerDialogs();

}  // namespace pelmora
