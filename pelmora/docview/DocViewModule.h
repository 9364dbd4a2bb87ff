#pragma once
// Joins the document/view framework to the program: the document manager with the fourteen
// templates, the playback tool bar, and the main frame's command routing. Pelmora's main()
// calls RegisterDocView before the application starts; document kinds then join their
// templates with CDocManager::SetDocumentKind.

namespace pelmora {

class CDocManager;
class CMainFrame;

// Installs the framework into the shell's service slots; returns the document manager.
CDocManager& RegisterDocView();
// What happens once the main frame exists (also for a frame a test builds itself).
void AttachDocViewToMainFrame(CDocManager& manager, CMainFrame& frame);

}  // namespace pelmora
