#pragma once
// The main window's busy cursor, followed by the setting dialogs: while the main window's wait
// counter is above zero a following dialog keeps the wait cursor too, and gets the default
// cursor back when the counter returns to zero. The main window reports its first and last level; a
// dialog asks to follow from its constructor and is forgotten when it is destroyed.

class QWidget;

namespace pelmora {

// Called by the main window when its wait counter leaves or returns to zero.
void SetMainWindowBusy(bool busy);
bool IsMainWindowBusy();

// The widget shows the wait cursor whenever the main window is busy (now and later).
void FollowMainWindowBusy(QWidget* widget);

}  // namespace pelmora
