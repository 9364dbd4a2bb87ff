#pragma once
// Reader of the string-table text format (see resources/strings/strings_1033.txt).

#include <map>
#include <string>
#include <string_view>

namespace pelmora::detail {

struct StringTableData {
  std::map<int, std::string> strings;
  std::map<std::string, std::string> menus;
};

// Parses one table. On a fault returns false and names the line and the reason in `error`;
// `out` then holds what was read before the faulty line.
bool ParseStringTable(std::string_view text, StringTableData& out, std::string& error);

}  // namespace pelmora::detail
