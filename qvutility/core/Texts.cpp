#include "qvutility/core/Texts.h"

#include <cstdarg>
#include <cstdio>
#include <map>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace qvutility {

extern const char* const kQvUtilityTable1033;
extern const char* const kQvUtilityTable1041;

namespace {

int gLanguage = 0;

std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

int Language() { return gLanguage != 0 ? gLanguage : ulvo::LanguageFromLocale(); }
void SetLanguage(int language) { gLanguage = language; }

std::string Text(int id) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kQvUtilityTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kQvUtilityTable1041);
  const auto& table = Language() == ulvo::kStringTableJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string Format(int id, ...) {
  const std::string format = Text(id);
  va_list args;
  va_start(args, id);
  std::string out = VFormat(format.c_str(), args);
  va_end(args);
  return out;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormat(format, args);
  va_end(args);
  return out;
}

int Message(const std::string& text, platform::window::UINT style, const std::string& caption) {
  return platform::window::messageBox(text, caption.empty() ? kProgramName : caption, style);
}

int MessageId(int id, platform::window::UINT style) { return Message(Text(id), style); }

}  // namespace qvutility
