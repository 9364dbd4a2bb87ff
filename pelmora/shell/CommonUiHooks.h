#pragma once
// Connects the shared controls (common/ui) to the main program: the options file they keep
// column widths in, the string tables, the program's time texts and FRAME_DISP, and the main
// frame for the commands of the hold buttons; and the string tables for the display texts of
// the camera parameter model. Installed once at start; every answer asks the application
// object at the time of the call.

namespace pelmora {

void InstallCommonUiHooks();

}  // namespace pelmora
