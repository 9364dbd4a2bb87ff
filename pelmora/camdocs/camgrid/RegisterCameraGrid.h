#pragma once
// The program's camera grid: the control bar makes the grid window through its hosts, and the
// grid reaches the main frame, the camera list bar, the control bar and the options file.

namespace pelmora {

void RegisterCameraGrid();

}  // namespace pelmora
