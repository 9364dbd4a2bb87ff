#pragma once
// The program's side of what the control bar and the settings ask of the application for the
// JD cameras: the connection-made mark the bar keeps on the application, and the refresh of
// the active camera window's frame-rate and frame-size controls when the priority changes.
namespace pelmora {

void RegisterJdProgramHosts();
// The active camera window of a QV, WK-1 or JD camera refreshes its rate and size controls.
void RefreshActiveFrameRateControls();

}  // namespace pelmora
