#include "reelscope/Messages.h"

#include <cstdlib>
#include <map>
#include <string_view>

#include "ulvolib/Utility/StringTableText.h"

namespace reelscope {

// The tables, compiled in from resources/strings/reelscope_<language>.txt.
extern const char* const kTable1033;
extern const char* const kTable1041;

int CurrentLanguage() {
  return ulvo::LanguageFromLocale();
}

std::string LoadMessage(int id, int language) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kTable1041);
  const auto& table = language == kLangJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace reelscope
