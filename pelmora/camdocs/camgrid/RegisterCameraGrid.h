#pragma once
// The program's camera grid: the control bar makes the grid window through its hosts, and the
// grid reaches the main frame, the camera list bar, the control bar and the options file.

#include <functional>

namespace pelmora {

class AppOptions;
struct CameraGridHosts;

void RegisterCameraGrid();

// Points the grid's option hooks (the JD-series screen, R_CAMSEL_ENB, the frame-rate priority
// and the JD compatibility file) at the application's options, read at each use; without
// options the hooks answer the defaults.
void InstallCameraGridOptions(CameraGridHosts& hosts, std::function<const AppOptions*()> options);

}  // namespace pelmora
