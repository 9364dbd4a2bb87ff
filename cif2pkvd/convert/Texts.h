#pragma once
// The import server's string table (English 1033 and Japanese 1041, compiled in from
// resources/strings/cif2pkvd_<language>.txt).

#include <string>

namespace cif2pkvd {

// The language the texts are loaded in: the user's locale unless a caller set one.
int TextLanguage();
void SetTextLanguage(int language);  // 0 returns to the locale's language
std::string LoadText(int id);
// The text with one %ld or %s filled in.
std::string FormatText(int id, long value);
std::string FormatText(int id, const std::string& value);
// The text with its %s and its %ld filled in.
std::string FormatText(int id, const std::string& text, long value);

}  // namespace cif2pkvd
