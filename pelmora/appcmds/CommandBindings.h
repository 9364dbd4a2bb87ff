#pragma once
// Binds the command hooks of the main frame's command set to the parts of the program that
// serve them: the format conversion of the active recording (FC_DISPTYPE 0) and of the open
// recordings through the job window (FC_DISPTYPE 1), and the custom superimpose selection.
// A hook whose part is not in the program stays unbound, and its command stays disabled.
// The list conversion is kept with the frame, which others ask for its running job window.

namespace pelmora {

class CDocManager;
class CListConversion;
class CMainFrame;

void BindMainFrameHooks(CDocManager& manager, CMainFrame& frame);
// The conversion of the open recordings that the frame's commands run (its job window is the
// one the camera list's "Format Conversion" opens); null before the hooks were bound.
CListConversion* ListConversionOf(CMainFrame& frame);

}  // namespace pelmora
