#pragma once
// Lets the camera windows find the controls of the parameter list bars: the floating list (376)
// holds the active camera's own controls, the docked list (132) the controls for all cameras.

namespace pelmora {

// Wraps the main frame's factories of bars 132 and 376 (installed before) so that every bar
// made is handed to the camera windows' hosts, and taken back when it goes.
void ConnectParamListBars();

}  // namespace pelmora
