#include "cif2pkvd/convert/Texts.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <vector>

#include "ulvolib/Utility/StringTableText.h"

namespace cif2pkvd {

extern const char* const kCif2PkvdTable1033;
extern const char* const kCif2PkvdTable1041;

namespace {
std::atomic<int> g_language{0};

std::string fill(const std::string& pattern, const char* spec, const std::string& value) {
  const size_t at = pattern.find(spec);
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + std::string(spec).size());
}
}  // namespace

int TextLanguage() {
  const int set = g_language.load();
  return set ? set : ulvo::LanguageFromLocale();
}

void SetTextLanguage(int language) { g_language = language; }

std::string LoadText(int id) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kCif2PkvdTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kCif2PkvdTable1041);
  const auto& table = TextLanguage() == ulvo::kStringTableJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string FormatText(int id, long value) { return fill(LoadText(id), "%ld", std::to_string(value)); }

std::string FormatText(int id, const std::string& value) { return fill(LoadText(id), "%s", value); }

std::string FormatText(int id, const std::string& text, long value) {
  return fill(fill(LoadText(id), "%s", text), "%ld", std::to_string(value));
}

}  // namespace cif2pkvd
