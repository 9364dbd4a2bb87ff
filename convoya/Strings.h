#pragma once
// Convoya's texts by string id in the user's language (English, or Japanese when the locale's
// language is Japanese: LC_ALL, LC_MESSAGES, LANG).

#include <string>

namespace convoya {

inline constexpr int kLanguageEnglish = 1033;
inline constexpr int kLanguageJapanese = 1041;

// The language texts come in; SetLanguage overrides the locale (tests).
int Language();
void SetLanguage(int language);

// The text of an id; empty for an id without one.
std::string Text(int id);
// printf-style formatting of the text of an id.
std::string Format(int id, ...);
// The title of message boxes (string 57344).
std::string AppTitle();

}  // namespace convoya
