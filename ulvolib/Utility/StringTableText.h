#pragma once

#include <atomic>
#include <cstdarg>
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

// The language of the thread's locale: the one the program chose for its user interface
// (SetThreadLanguage), which the libraries and add-ins it loads follow too; without a choice the
// user's locale: Japanese where the first of LC_ALL, LC_MESSAGES and LANG that is set starts with
// "ja", English otherwise.
int LanguageFromLocale();
// The program's choice of language for the thread's locale (kStringTableEnglish or
// kStringTableJapanese); 0 goes back to the user's locale. The choice is the process's
// (its environment's TORMAVEX_UI_LANGUAGE), so that add-ins loaded with their own copy of this
// library and the programs it starts speak the same language.
void SetThreadLanguage(int language);

// A program's English and Japanese string tables, parsed once. Text answers the text of an id in
// the language asked for (Japanese for kStringTableJapanese, English for any other), or "" when
// the table lacks the id.
class LanguageTables {
 public:
  LanguageTables(std::string_view english, std::string_view japanese);
  std::string Text(int id, int language) const;

 private:
  std::map<int, std::string> english_;
  std::map<int, std::string> japanese_;
};

// printf-style formatting into a string of any length ("" when the format fails).
std::string FormatTextV(const char* format, va_list args);
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The texts of one program: its two string tables and the language its user interface shows, which
// is the locale's unless the program (or a test) has set one. A program keeps one of these (a
// function-local static, so the tables are parsed on first use) and answers its own Text, Format
// and language calls from it.
class ProgramTexts {
 public:
  // The program's compiled-in string table texts.
  ProgramTexts(std::string_view english, std::string_view japanese);
  ProgramTexts(const ProgramTexts&) = delete;
  ProgramTexts& operator=(const ProgramTexts&) = delete;

  // kStringTableEnglish or kStringTableJapanese.
  int Language() const;
  // Overrides the locale's language; 0 restores it.
  void SetLanguage(int language);
  // The text of an id in the current language, "" when the table lacks it.
  std::string Text(int id) const;
  // The text of an id used as a printf format with the arguments.
  std::string FormatV(int id, va_list args) const;

 private:
  LanguageTables tables_;
  std::atomic<int> language_{0};
};

}  // namespace ulvo
