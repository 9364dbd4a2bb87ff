#pragma once
// The Qt side of the window layer: the message-box presenter and the message pump of the
// user-interface thread.

#include <string>

#include "platform/window/MessageBox.h"

class QFileDialog;
class QPlainTextEdit;
class QString;
class QTabBar;
class QTabWidget;
class QWidget;

namespace platform::window {

// Call once on the user-interface thread after the QApplication exists: installs the Qt
// message box presenter, makes message-pumping waits on this thread run the Qt event loop and
// puts numbers back into the C locale (a decimal point), which QApplication set from the
// environment.
void installQtSupport();
// Undoes installQtSupport (same thread), before the QApplication goes away.
void removeQtSupport();

// What a title bar takes beside its text: the window's icon, up to three buttons and margins. A
// window is made at least as wide as its title and this.
inline constexpr int kTitleBarPixels = 104;
// Makes the window at least as wide as its title needs in the title bar (unless its width is
// fixed below that); call after the title is set.
void keepTitleWhole(QWidget& window);
// Makes a tab widget at least as wide as its whole tab bar (every tab whole, no scroll arrows),
// up to what its window can take of the screen's available width; its window grows with it.
// When the tabs need more than that, they go into rows over the pages (TabRows.h,
// putTabsInRows), the sheet as wide as the rows need, within the screen. Call when the tabs
// have their texts and font, before the window shows (again on a later show: no harm).
void keepTabsWhole(QTabWidget& tabs);
// The same for a tab bar of its own (above a list): as wide as all its tabs, up to what its
// window can take of the screen's width; past that the bar scrolls.
void keepTabBarWhole(QTabBar& bar);

// The width of one line of text as the text box lays it out on one line (its tab stops and the
// fonts it falls back to included), which a measure by the font alone can fall short of.
int laidOutLineWidth(const QPlainTextEdit& edit, const QString& line);

// The side bar of one of the toolkit's file dialogs as wide as its widest place (done to every
// file dialog as it opens once the toolkit's texts are chosen, useToolkitLanguage).
void fitFileDialogSideBar(QFileDialog& dialog);

// The toolkit's own texts (standard buttons, file dialogs, message boxes) in the program's
// language: 1041 installs the toolkit's Japanese translation into the application, any other
// language removes it again. Call after the QApplication exists, and again when the language
// changes. False when the toolkit's Japanese texts are not installed (they then stay English).
bool useToolkitLanguage(int language);

// messageBox with an owner window.
int messageBox(QWidget* owner, const std::string& text, const std::string& caption = {},
               UINT style = MB_OK);

// Keeps a window usable while its owner is disabled (a progress window's Cancel, a notice's OK
// while the program holds its main window): the window stays in front of its owner, and is
// enabled again each time the owner's disabling reaches it.
void keepEnabledUnderDisabledOwner(QWidget* window);

}  // namespace platform::window
