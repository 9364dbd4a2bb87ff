#pragma once
// Reader of the string-table text format (see resources/strings/strings_1033.txt).

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pelmora::detail {

struct StringTableData {
  std::map<int, std::string> strings;
  std::map<std::string, std::string> menus;
  // Texts of dialog templates by (template, control); control 0 is the caption.
  std::map<std::pair<int, int>, std::string> dialogs;
  // Translations of the program's own English texts, keyed by the English text (the texts the
  // code writes as it stands: window titles, labels and buttons of the toolkit's translation).
  std::map<std::string, std::string> texts;
};

// Parses one table. On a fault returns false and names the line and the reason in `error`;
// `out` then holds what was read before the faulty line.
bool ParseStringTable(std::string_view text, StringTableData& out, std::string& error);

}  // namespace pelmora::detail
