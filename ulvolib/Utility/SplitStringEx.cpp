#include "ulvolib/Utility/SplitStringEx.h"

namespace ulvo {

void SplitStringEx(std::vector<std::string>& list, const std::string& text, char separator,
                   char stop, bool skipSpaces) {
  if (text.empty()) return;
  std::string field;
  bool inField = false;
  for (char c : text) {
    if (c == stop) break;
    if (skipSpaces && c == ' ') continue;
    if (inField) {
      if (c == separator) {
        list.push_back(std::move(field));
        field.clear();
        inField = false;
      } else {
        field += c;
      }
      continue;
    }
    // Outside a field, control characters and bytes above 127 are skipped first, so a
    // control-character separator that follows another one yields no empty field.
    const signed char value = static_cast<signed char>(c);
    if (value < 32 || value > 126) continue;
    if (c == separator) {
      list.emplace_back();
    } else {
      field.assign(1, c);
      inField = true;
    }
  }
  list.push_back(std::move(field));
}

}  // namespace ulvo
