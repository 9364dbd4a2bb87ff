#include "netconfig/nyvanet/Strings.h"

#include <map>

#include "ulvolib/Utility/StringTableText.h"

namespace nyvanet {

extern const char* const kNyvanetTable1033;
extern const char* const kNyvanetTable1041;

namespace {
int gLanguage = 0;
}  // namespace

int Language() { return gLanguage != 0 ? gLanguage : ulvo::LanguageFromLocale(); }
void SetLanguage(int language) { gLanguage = language; }

std::string Text(int id) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kNyvanetTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kNyvanetTable1041);
  const auto& table = Language() == ulvo::kStringTableJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace nyvanet
