#pragma once
// What the document manager asks of the program's main window without knowing the window: the
// window itself (the parent of its dialogs), the window area its documents' windows live in,
// the playback tool bar, the menu of the active window's kind, the commands and menus the
// window sends, and its services (wait cursor, busy state, close button). The main frame
// implements it.

#include <functional>

#include "pelmora/shell/FrameServices.h"

class QMdiArea;
class QMenu;
class QObject;
class QWidget;

namespace pelmora {

class PlaybackBar;

// The commands the main window carries out itself: Exit and the window arrangement. They count
// as handled whether or not a window exists.
inline constexpr int kCommandExit = 57665;
inline constexpr int kCommandArrange = 57649;
inline constexpr int kCommandCascade = 57650;
inline constexpr int kCommandTile = 57651;
inline bool IsOwnFrameCommand(int id) {
  return id == kCommandExit || id == kCommandCascade || id == kCommandTile || id == kCommandArrange;
}

class IDocumentFrame : public IFrameServices {
 public:
  virtual QWidget* Window() = 0;
  virtual QMdiArea* MdiArea() const = 0;
  virtual PlaybackBar* ToolBar() const = 0;
  // Puts the menu and keys of a resource in place (the main menu for an id without its own).
  virtual void LoadMenu(int resourceId) = 0;
  // Asked before an accelerator key sends its command; false drops the key.
  virtual void SetAcceleratorRule(std::function<bool(int id)> allowed) = 0;
  // The user's OK to the unsaved-data question is spent: the next close asks again.
  virtual void ForgetCloseCheck() = 0;
  // A menu or bar command the window sends, and a popup about to show, reach the handler while
  // `receiver` lives.
  virtual void OnCommandIssued(QObject* receiver, std::function<void(int id)> handler) = 0;
  virtual void OnMenuAboutToShow(QObject* receiver, std::function<void(QMenu* menu)> handler) = 0;
};

}  // namespace pelmora
