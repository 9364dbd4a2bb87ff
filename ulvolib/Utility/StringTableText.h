#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ulvo {

// Language ids of the suite's string tables.
inline constexpr int kStringTableEnglish = 1033;
inline constexpr int kStringTableJapanese = 1041;

// The texts of a string table compiled into a library: the "id=text" lines of its [strings]
// section, with \n, \t and \\ taken as escapes (any other escaped character stands for itself).
// Comment lines (#), other sections and lines without '=' are skipped; a later line with the same
// id replaces an earlier one.
std::map<int, std::string> ParseStringTableText(std::string_view text);

// The language of the user's locale: Japanese where the first of LC_ALL, LC_MESSAGES and LANG
// that is set starts with "ja", English otherwise.
int LanguageFromLocale();

}  // namespace ulvo
