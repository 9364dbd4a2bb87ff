#pragma once
// Pelmora's string tables: every text the shell shows, in English (1033) and Japanese (1041),
// compiled into the program. Texts are looked up by string id in the current language, which
// start-up sets from the locale or from the option LocalizationUS.

#include <cstdint>
#include <string>

class QCoreApplication;

namespace pelmora {

using LangId = std::uint16_t;
inline constexpr LangId kLangEnglish = 1033;
inline constexpr LangId kLangJapanese = 1041;

// The language of the system's locale: Japanese when the locale's language is Japanese,
// otherwise English.
LangId SystemLanguage();
// The language that the option LocalizationUS selects: 1 English, 2 Japanese, anything else
// the system's choice.
LangId LanguageForOption(int localizationUs, LangId systemLanguage);

// The language of later look-ups, also of the texts of the libraries and add-ins the program
// loads (the thread's language). Only 1033 and 1041 are accepted; false leaves it unchanged.
bool SetCurrentLanguage(LangId lang);
LangId CurrentLanguage();

// Installs the translations for the language into the application: the toolkit's own texts
// (standard dialogs and buttons) and the program's English texts the code names as they stand
// (section [texts], found through the toolkit's translation of its windows' texts); English
// takes them out again. False when the toolkit's translation is missing (the toolkit then
// speaks English).
bool InstallToolkitTranslation(QCoreApplication& application, LangId lang);
// The translation of an English text of the program into the language; empty when the table
// has none.
std::string TranslateText(const std::string& english, LangId lang);

// The text of a string id in the current language. A text missing in Japanese falls back to
// the English one; an unknown id gives an empty text.
std::string LoadString(int id);
std::string LoadString(int id, LangId lang);
// The text of a menu entry ("popup.<name>" or a command id as text) in the current language.
std::string LoadMenuText(const std::string& key);
std::string LoadMenuText(const std::string& key, LangId lang);

// The text of a control of a dialog template (control 0: the dialog's caption) in the current
// language: entry "<template>.<control>" of the table's [dialogs] section, else the English
// table's, else `english`, the template's own text.
std::string DialogText(int templateId, int controlId, const char* english);
std::string DialogText(int templateId, int controlId, const char* english, LangId lang);

// The status-bar prompt of a command: the part of its string before the first line break.
std::string CommandPrompt(int commandId);

// printf-style formatting into a std::string, for the string table's format texts.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelmora
