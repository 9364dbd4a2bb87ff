#pragma once
// Joins the document manager to a main frame once the frame exists: the manager takes the
// frame's window area, menus and commands, the frame gets its own command set (asked after the
// child frames), the playback bar's positions reach the active document, and the documents
// close with the frame.

namespace pelmora {

class CDocManager;
class CMainFrame;

void AttachDocViewToMainFrame(CDocManager& manager, CMainFrame& frame);

}  // namespace pelmora
