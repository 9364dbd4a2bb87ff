#pragma once
// The document framework in the program: the document manager with the fourteen templates
// fills the shell's document slots, the playback tool bar is the main frame's, the frame slider
// control is loaded from beside the program, and the manager joins the main frame once it
// exists. Document kinds then join their templates with CDocManager::SetDocumentKind.

namespace pelmora {

class CDocManager;

// Returns the document manager (the one already installed, when there is one).
CDocManager& RegisterDocView();

}  // namespace pelmora
