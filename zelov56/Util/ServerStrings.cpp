#include "zelov56/Util/ServerStrings.h"

#include <cstdlib>
#include <map>
#include <string_view>

#include "ulvolib/Utility/StringTableText.h"

namespace zelov56 {

// The tables, compiled in from resources/strings/zelov6_<language>.txt and zelov5_<language>.txt.
extern const char* const kV6Table1033;
extern const char* const kV6Table1041;
extern const char* const kV5Table1033;
extern const char* const kV5Table1041;

namespace {

std::string Lookup(const std::map<int, std::string>& table, int id) {
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace

int CurrentLanguage() {
  return ulvo::LanguageFromLocale();
}

std::string LoadV6String(int id, int language) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kV6Table1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kV6Table1041);
  return Lookup(language == kLangJapanese ? japanese : english, id);
}

std::string LoadV5String(int id, int language) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kV5Table1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kV5Table1041);
  return Lookup(language == kLangJapanese ? japanese : english, id);
}

}  // namespace zelov56
