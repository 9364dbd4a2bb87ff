#pragma once
// The server's own string table, in English (1033) and Japanese (1041), compiled in from
// resources/strings/zelov6_1033.txt and zelov6_1041.txt. The language follows the locale
// (LC_ALL, LC_MESSAGES, LANG: "ja..." is Japanese), read at each call.

#include <string>

namespace zelov56 {

inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangJapanese = 1041;

int CurrentLanguage();
// The V6 text of an id in a language; an empty text for an unknown id.
std::string LoadV6String(int id, int language);

}  // namespace zelov56
