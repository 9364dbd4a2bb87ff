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

QString messageText(const std::string& english) {
  const std::string_view message = english;
  int best = 0;
  size_t bestFixed = 0;
  std::string argument;
  for (const auto& [id, pattern] : table(ulvo::kStringTableEnglish)) {
    if (pattern == message) return text(static_cast<TextId>(id));
    const size_t at = pattern.find("%1");
    if (at == std::string::npos || pattern.find("%1", at + 2) != std::string::npos) continue;
    const std::string_view prefix = std::string_view(pattern).substr(0, at);
    const std::string_view suffix = std::string_view(pattern).substr(at + 2);
    const size_t fixed = prefix.size() + suffix.size();
    // The longest fixed part wins ("... value." over "... value").
    if (fixed <= bestFixed || message.size() < fixed || !message.starts_with(prefix) ||
        !message.ends_with(suffix))
      continue;
    best = id;
    bestFixed = fixed;
    argument = message.substr(prefix.size(), message.size() - fixed);
  }
  if (best == 0) return QString::fromStdString(english);
  return text(static_cast<TextId>(best)).arg(QString::fromStdString(argument));
}

std::vector<int> textTableIds(int lang) {
  std::vector<int> ids;
  for (const auto& [id, t] : table(lang)) ids.push_back(id);
  return ids;
}

}  // namespace lkb
