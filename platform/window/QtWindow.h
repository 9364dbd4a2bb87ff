#pragma once
// The Qt side of the window layer: the message-box presenter and the message pump of the
// user-interface thread.

#include <string>

#include "platform/window/MessageBox.h"

class QWidget;

namespace platform::window {

// Call once on the user-interface thread after the QApplication exists: installs the Qt
// message box presenter, makes message-pumping waits on this thread run the Qt event loop and
// puts numbers back into the C locale (a decimal point), which QApplication set from the
// environment.
void installQtSupport();
// Undoes installQtSupport (same thread), before the QApplication goes away.
void removeQtSupport();

// messageBox with an owner window.
int messageBox(QWidget* owner, const std::string& text, const std::string& caption = {},
               UINT style = MB_OK);

// Keeps a window usable while its owner is disabled (a progress window's Cancel, a notice's OK
// while the program holds its main window): the window stays in front of its owner, and is
// enabled again each time the owner's disabling reaches it.
void keepEnabledUnderDisabledOwner(QWidget* window);

}  // namespace platform::window
