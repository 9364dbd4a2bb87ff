#include "zeloax3/ZeloAx3Strings.h"

#include <map>

#include "ulvolib/Utility/StringTableText.h"

namespace zeloax3 {

// Compiled in from resources/strings/zeloax3_<language>.txt.
extern const char* const kZeloAx3Table1033;
extern const char* const kZeloAx3Table1041;

std::string LoadZeloAx3String(int id) { return LoadZeloAx3String(id, ulvo::LanguageFromLocale()); }

std::string LoadZeloAx3String(int id, int language) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kZeloAx3Table1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kZeloAx3Table1041);
  const auto& table = language == ulvo::kStringTableJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace zeloax3
