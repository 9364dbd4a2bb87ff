#pragma once
// What applying the Options sheet does to the running program, from the main frame's, its
// command set's and the application's parameter files' own operations: the busy main window,
// the automatic-conversion file and its icon, the basic or expert layout, the default tool bar
// layout, the conversion method and the time display of the open recordings, and the redraw of
// the active view.

#include "pelmora/options/OptionsCommand.h"

namespace pelmora {

class CMainFrame;
class CMainFrameCommands;

// The hooks over `frame`; without `commands` the recordings' hooks do nothing (a method change
// is then taken as accepted, as there are no recordings to refuse it).
OptionsCommandHooks MainFrameOptionsHooks(AppOptions& options, CMainFrame& frame, CMainFrameCommands* commands);

}  // namespace pelmora
