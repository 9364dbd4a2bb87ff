#include "difalo/core/Texts.h"

#include <cstdarg>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace difalo {

extern const char* const kDifaloTable1033;
extern const char* const kDifaloTable1041;

namespace {

int gDifaloLanguage = 0;

}  // namespace

int Language() { return gDifaloLanguage != 0 ? gDifaloLanguage : ulvo::LanguageFromLocale(); }
void SetLanguage(int language) { gDifaloLanguage = language; }

std::string Text(int id) {
  static const ulvo::LanguageTables tables(kDifaloTable1033, kDifaloTable1041);
  return tables.Text(id, Language());
}

std::string Format(int id, ...) {
  const std::string format = Text(id);
  va_list args;
  va_start(args, id);
  std::string out = ulvo::FormatTextV(format.c_str(), args);
  va_end(args);
  return out;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = ulvo::FormatTextV(format, args);
  va_end(args);
  return out;
}

int Message(const std::string& text, platform::window::UINT style, const std::string& caption) {
  return platform::window::messageBox(text, caption.empty() ? kProgramName : caption, style);
}

int MessageId(int id, platform::window::UINT style) { return Message(Text(id), style); }

}  // namespace difalo
