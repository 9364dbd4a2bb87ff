#include "lkb/ui/Texts.h"

#include <map>
#include <string>

#include "ulvolib/Utility/StringTableText.h"

namespace lkb {

extern const char* const kTextTable1033;
extern const char* const kTextTable1041;

namespace {
int& language() {
  static int lang = ulvo::LanguageFromLocale();
  return lang;
}
const std::map<int, std::string>& table(int lang) {
  static const auto english = ulvo::ParseStringTableText(kTextTable1033);
  static const auto japanese = ulvo::ParseStringTableText(kTextTable1041);
  return lang == ulvo::kStringTableJapanese ? japanese : english;
}
}  // namespace

int textLanguage() { return language(); }
void setTextLanguage(int lang) { language() = lang; }

QString text(TextId id) {
  const auto& t = table(language());
  auto it = t.find(id);
  if (it == t.end()) {
    const auto& english = table(ulvo::kStringTableEnglish);
    it = english.find(id);
    if (it == english.end()) return {};
  }
  return QString::fromStdString(it->second);
}

}  // namespace lkb
