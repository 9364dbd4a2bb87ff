#pragma once
// Registers the camera grid's quick-select pickers and its black-balance confirmation with the
// camera dialog factory (kind GridCell, by class name), and installs what the pickers use of
// the control bar, the camera list bar and the options.

namespace pelmora {

void RegisterPickerDialogs();

}  // namespace pelmora
