#pragma once
// The program's warning log: the multi-camera control bar gets a CWarningDisp as its warning
// window, fed by the program's options (beep, window open) and able to let the cameras of the
// camera list report their last warning again. The window goes with the bar.

namespace pelmora {

struct WarningDispHosts;

// Installs the warning window into the bar's hosts; call before the main frame is made.
void InstallWarningDisp();
// The program's answers for the window (options of the application, the camera list bar).
WarningDispHosts ProgramWarningDispHosts();

}  // namespace pelmora
