#pragma once
// The pieces the menu resources are written with, and the popups several menus share.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/shell/MenuResources.h"

namespace pelmora::menu_nodes {

// A command, a command with a text of its own ([menus] key), a separator and a popup.
inline MenuNode C(int id) { return MenuNode{id, {}, {}, {}}; }
inline MenuNode T(int id, const char* textKey) { return MenuNode{id, {}, {}, textKey}; }
inline const MenuNode S{};
inline MenuNode P(const char* title, std::vector<MenuNode> items) { return MenuNode{0, title, std::move(items), {}}; }

// Commands first..last, one after the other.
inline std::vector<MenuNode> Range(int first, int last) {
  std::vector<MenuNode> items;
  for (int id = first; id <= last; ++id) items.push_back(C(id));
  return items;
}

// Popups of the documents' menus (MenuResources.cpp).
MenuNode Edit();
MenuNode FrameDisplay();
MenuNode AviSettings(bool fontSizes);
MenuNode Camera();
MenuNode Settings();
MenuNode Window();
MenuNode Help();

// The camera windows' menus (CameraMenus.cpp) and the documents' context menu
// (ContextMenus.cpp).
void AddCameraMenus(std::map<int, MenuResource>& menus);
MenuResource DocumentContextMenu();

}  // namespace pelmora::menu_nodes
