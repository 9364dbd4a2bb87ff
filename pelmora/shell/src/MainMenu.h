#pragma once
// Menu 120, the main frame's menu while no document is open.

#include <functional>

class QMenuBar;

namespace pelmora::detail {

// Fills the menu bar in the current language. Every command is an action named "id<number>"
// whose triggering calls `onCommand` with the number.
void BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& onCommand);

}  // namespace pelmora::detail
