#pragma once
// The servers' own string tables, in English (1033) and Japanese (1041), compiled in from
// resources/strings/zelov6_<language>.txt and zelov5_<language>.txt. The language follows the locale
// (LC_ALL, LC_MESSAGES, LANG: "ja..." is Japanese), read at each call.

#include <string>

namespace zelov56 {

inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangJapanese = 1041;

int CurrentLanguage();
// The V6 text of an id in a language; an empty text for an unknown id.
std::string LoadV6String(int id, int language);
// The same for the V5 server's table.
std::string LoadV5String(int id, int language);

}  // namespace zelov56
