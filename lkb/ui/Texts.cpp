#include "lkb/ui/Texts.h"

#include <map>
#include <string>
#include <string_view>

#include "ulvolib/Utility/StringTableText.h"

namespace lkb {

extern const char* const kTextTable1033;
extern const char* const kTextTable1041;

namespace {
int& language() {
  static int lang = ulvo::LanguageFromLocale();
  return lang;
}

// The tables also write a carriage return as \r (the messages that break their line with
// CR LF); the common reader takes \n, \t and \\ only, so \r becomes the character first.
std::string withCarriageReturns(std::string_view table) {
  std::string out;
  out.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == '\\' && i + 1 < table.size()) {
      if (table[i + 1] == 'r') {
        out.push_back('\r');
      } else {
        out.push_back('\\');
        out.push_back(table[i + 1]);
      }
      ++i;
      continue;
    }
    out.push_back(table[i]);
  }
  return out;
}

const std::map<int, std::string>& table(int lang) {
  static const auto english = ulvo::ParseStringTableText(withCarriageReturns(kTextTable1033));
  static const auto japanese = ulvo::ParseStringTableText(withCarriageReturns(kTextTable1041));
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

std::vector<int> textTableIds(int lang) {
  std::vector<int> ids;
  for (const auto& [id, t] : table(lang)) ids.push_back(id);
  return ids;
}

}  // namespace lkb
