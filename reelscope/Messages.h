#pragma once
// The server's message texts by id, in English (1033) or Japanese (1041). The language follows
// the locale (LC_ALL, LC_MESSAGES, LANG: "ja..." is Japanese), read at each call.

#include <string>

namespace reelscope {

inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangJapanese = 1041;

int CurrentLanguage();
// The text of a message id in the language; an empty text for an unknown id.
std::string LoadMessage(int id, int language);
inline std::string LoadMessage(int id) { return LoadMessage(id, CurrentLanguage()); }

}  // namespace reelscope
