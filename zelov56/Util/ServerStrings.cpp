#include "zelov56/Util/ServerStrings.h"

#include <cstdlib>
#include <map>
#include <string_view>

namespace zelov56 {

// The tables, compiled in from resources/strings/zelov6_<language>.txt.
extern const char* const kV6Table1033;
extern const char* const kV6Table1041;

namespace {

std::map<int, std::string> Parse(std::string_view text) {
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
    const int id = std::atoi(std::string(line.substr(0, eq)).c_str());
    std::string value;
    for (size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        value.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
      } else {
        value.push_back(line[i]);
      }
    }
    out[id] = value;
  }
  return out;
}

}  // namespace

int CurrentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0')
      return std::string_view(v).substr(0, 2) == "ja" ? kLangJapanese : kLangEnglish;
  }
  return kLangEnglish;
}

std::string LoadV6String(int id, int language) {
  static const std::map<int, std::string> english = Parse(kV6Table1033);
  static const std::map<int, std::string> japanese = Parse(kV6Table1041);
  const auto& table = language == kLangJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace zelov56
