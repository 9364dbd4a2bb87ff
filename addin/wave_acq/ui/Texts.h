#pragma once
// The add-in's string table (English 1033, Japanese 1041), compiled in; the language follows the
// user's locale.

#include <string>

namespace quillon {

std::string Text(int id);
// The text with printf-style arguments filled in.
std::string TextF(int id, ...);

}  // namespace quillon
