#pragma once
// The add-in's string table (English 1033, Japanese 1041), compiled in; the language follows the
// user's locale.

#include <QString>

#include <string>

namespace quillon {

std::string Text(int id);
// A dialog's own text (a caption, a label, a button) in the user's language: the English text,
// or its line of the Japanese table's "[texts]" section ("English=Japanese").
QString UiText(const char* english);
// The text with printf-style arguments filled in.
std::string TextF(int id, ...);

}  // namespace quillon
