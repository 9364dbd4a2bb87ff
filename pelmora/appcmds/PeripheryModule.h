#pragma once
// Joins the application's periphery to the program: the start-up probes, the superimpose
// picture, the automatic conversion-parameter file, saving the current image, the sync display
// and the application's command table. Pelmora's main() calls RegisterPeriphery after the
// document framework is registered.

namespace pelmora {

class CApplicationCommands;
class CDocManager;
class CMainFrame;

void RegisterPeriphery();
// What happens once the main frame exists (also for a frame a test builds itself); the command
// table lives as long as the frame.
CApplicationCommands* AttachPeripheryToMainFrame(CDocManager& manager, CMainFrame& frame);

}  // namespace pelmora
