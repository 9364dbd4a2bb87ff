#pragma once
// Binds the command hooks of the main frame's command set to the parts of the program that
// serve them: the format conversion of the active recording (FC_DISPTYPE 0) and of the open
// recordings through the job window (FC_DISPTYPE 1), and the custom superimpose selection.
// A hook whose part is not in the program stays unbound, and its command stays disabled.

namespace pelmora {

class CDocManager;
class CMainFrame;

void BindMainFrameHooks(CDocManager& manager, CMainFrame& frame);

}  // namespace pelmora
