#pragma once
// Look-ups in menus and dialogs. A dialog's controls carry their numeric id as object name
// ("id1385"); texts are UTF-8.

#include <string>

class QMenu;
class QWidget;

namespace pelmora {

// Position of the first item of the menu (separators count) whose text equals `text`
// exactly, mnemonic ampersands included; −1 when there is none or no menu.
int FindMenuItemByText(const QMenu* menu, const std::string& text);

// The combo box's text: the selected list item's text when an item is selected, else the text
// in its edit field; empty without a dialog or without such a combo box.
std::string GetComboText(const QWidget* dialog, int controlId);

// Index of the first list item of the combo box equal to `text`; −1 when there is none, no
// dialog or no such combo box.
int FindComboItem(const QWidget* dialog, int controlId, const std::string& text);

}  // namespace pelmora
