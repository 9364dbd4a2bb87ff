#pragma once
// Pelmora's menu resources: the main frame's menu (120), the menus of the document templates
// (121 to 128, the camera windows' 125, 126 and 1393, the waveform window's 430), the
// documents' context menu (185) and the accelerator tables, as trees of command ids. Texts come
// from the string tables' [menus] section in the current language; every command becomes an
// action named "id<number>" that carries its id as its data.

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace pelmora {

// One entry of a menu: a command (id), a separator (id 0, no title) or a popup (a title and
// its entries). A title is a [menus] key ("popup.File") or "#<string id>" for a string-table
// text (the popups the frame looks up by text: 4018, 4019, 4020). A command shows the [menus]
// text of its id unless `text` names another key (a command that reads differently in one
// menu, such as the context menus' "&Property...").
struct MenuNode {
  int id = 0;
  std::string title;
  std::vector<MenuNode> items;
  std::string text;
  bool IsPopup() const { return !title.empty(); }
  bool IsSeparator() const { return id == 0 && title.empty(); }
};

struct MenuResource {
  int id = 0;
  std::vector<MenuNode> popups;  // the bar's popups, or a context menu's sub-menus
};

// A key of an accelerator table and the command it sends.
struct Accelerator {
  const char* keys;  // in QKeySequence's portable form
  int id;
};

inline constexpr int kMenuMainFrame = 120;
inline constexpr int kMenuJdCamera = 125;
inline constexpr int kMenuQvCamera = 126;
inline constexpr int kMenuRecording = 127;
inline constexpr int kMenuSyncDisplay = 128;
inline constexpr int kMenuDocumentContext = 185;
inline constexpr int kMenuWaveform = 430;
inline constexpr int kMenuVokaCamera = 1393;

// The sub-menus of the documents' context menu 185, by the index a document gives.
inline constexpr int kContextRecording = 0;
inline constexpr int kContextFile = 1;
inline constexpr int kContextJdCamera = 2;
inline constexpr int kContextQvCamera = 3;
inline constexpr int kContextVokaCamera = 4;
inline constexpr int kContextDe5Camera = 5;

// The resource of an id, or null when there is none.
const MenuResource* FindMenuResource(int id);
// Every menu resource id, in ascending order.
std::vector<int> MenuResourceIds();
// The accelerator table of a resource id (the main frame's for an id without one of its own).
const std::vector<Accelerator>& AcceleratorTable(int id);

// The display text of a popup title or of a command's menu entry.
std::string MenuTitleText(const std::string& title);
std::string MenuCommandText(int id);
// The text of an entry as its menu shows it (a popup's title, a command's text).
std::string MenuItemText(const MenuNode& node);

// Makes the bar popups of a resource (parented to `parent`); the actions' triggering calls
// `onCommand` with their command id.
std::vector<QMenu*> BuildMenuBarPopups(const MenuResource& menu, QWidget* parent,
                                       const std::function<void(int)>& onCommand);
// Makes a popup (a context menu's sub-menu) with `parent` as its parent.
QMenu* BuildPopupMenu(const MenuNode& popup, QWidget* parent, const std::function<void(int)>& onCommand);

}  // namespace pelmora
