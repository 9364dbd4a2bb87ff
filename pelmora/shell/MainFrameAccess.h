#pragma once
// The one way the windows, documents, dialogs and bars of the main program reach the main
// frame (and through it its bars and status texts).

namespace pelmora {

class CMainFrame;

// The application's main frame; null before start-up has made it (and when there is no
// application object). Callers never own it.
CMainFrame* GetMainFrame();

}  // namespace pelmora
