#include "addin/wave_acq/ui/Texts.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string_view>

#include "ulvolib/Utility/StringTableText.h"

namespace quillon {

extern const char* const kQuillonTable1033;
extern const char* const kQuillonTable1041;

std::string Text(int id) {
  static const ulvo::LanguageTables tables(kQuillonTable1033, kQuillonTable1041);
  return tables.Text(id, ulvo::LanguageFromLocale());
}

namespace {

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char c = text[++i];
      out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The "[texts]" section of a table: English text -> its translation.
std::map<std::string, std::string> ParseTexts(std::string_view table) {
  std::map<std::string, std::string> out;
  bool inTexts = false;
  size_t pos = 0;
  while (pos < table.size()) {
    size_t end = table.find('\n', pos);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inTexts = line == "[texts]";
      continue;
    }
    const size_t eq = line.find('=');
    if (inTexts && eq != std::string_view::npos && eq > 0)
      out[Unescaped(line.substr(0, eq))] = Unescaped(line.substr(eq + 1));
  }
  return out;
}

}  // namespace

QString UiText(const char* english) {
  if (ulvo::LanguageFromLocale() != ulvo::kStringTableJapanese) return QString::fromUtf8(english);
  static const std::map<std::string, std::string> japanese = ParseTexts(kQuillonTable1041);
  const auto it = japanese.find(english);
  return QString::fromStdString(it != japanese.end() ? it->second : std::string(english));
}

std::string TextF(int id, ...) {
  const std::string format = Text(id);
  char out[1024];
  va_list args;
  va_start(args, id);
  std::vsnprintf(out, sizeof out, format.c_str(), args);
  va_end(args);
  return out;
}

}  // namespace quillon
