#include "convoya/Strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace convoya {

extern const char* const kConvoyaTable1033;
extern const char* const kConvoyaTable1041;

namespace {

int gLanguage = 0;

std::map<int, std::string> ParseTable(std::string_view text) {
  std::map<int, std::string> out;
  bool inStrings = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inStrings = line == "[strings]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inStrings || eq == std::string_view::npos) continue;
    std::string value;
    for (size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        value += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        value += line[i];
      }
    }
    out[std::atoi(std::string(line.substr(0, eq)).c_str())] = value;
  }
  return out;
}

}  // namespace

int Language() {
  if (gLanguage != 0) return gLanguage;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0')
      return std::string_view(v).substr(0, 2) == "ja" ? kLanguageJapanese : kLanguageEnglish;
  }
  return kLanguageEnglish;
}

void SetLanguage(int language) { gLanguage = language; }

std::string Text(int id) {
  static const std::map<int, std::string> english = ParseTable(kConvoyaTable1033);
  static const std::map<int, std::string> japanese = ParseTable(kConvoyaTable1041);
  const auto& table = Language() == kLanguageJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string Format(int id, ...) {
  const std::string format = Text(id);
  va_list args;
  va_start(args, id);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
  va_end(copy);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format.c_str(), args);
  va_end(args);
  return std::string(text.data());
}

std::string AppTitle() { return Text(57344); }

}  // namespace convoya
