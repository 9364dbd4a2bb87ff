#include "ulvolib/Utility/StringTableText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ulvo {

std::map<int, std::string> ParseStringTableText(std::string_view text) {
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
    value.reserve(line.size() - eq - 1);
    for (size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        value.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
      } else {
        value.push_back(line[i]);
      }
    }
    out[id] = std::move(value);
  }
  return out;
}

namespace {

// The program's choice lives in its environment, which every library and add-in sees whatever
// copy of this code it carries (and the servers it starts inherit).
constexpr const char* kChosenLanguageVariable = "TORMAVEX_UI_LANGUAGE";

}  // namespace

void SetThreadLanguage(int language) {
  if (language == kStringTableEnglish || language == kStringTableJapanese)
    ::setenv(kChosenLanguageVariable, std::to_string(language).c_str(), 1);
  else
    ::unsetenv(kChosenLanguageVariable);
}

int LanguageFromLocale() {
  if (const char* chosen = std::getenv(kChosenLanguageVariable); chosen != nullptr) {
    const std::string_view value(chosen);
    if (value == "1041") return kStringTableJapanese;
    if (value == "1033") return kStringTableEnglish;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0')
      return std::string_view(v).substr(0, 2) == "ja" ? kStringTableJapanese : kStringTableEnglish;
  }
  return kStringTableEnglish;
}

LanguageTables::LanguageTables(std::string_view english, std::string_view japanese)
    : english_(ParseStringTableText(english)), japanese_(ParseStringTableText(japanese)) {}

std::string LanguageTables::Text(int id, int language) const {
  const auto& table = language == kStringTableJapanese ? japanese_ : english_;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string FormatTextV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatTextV(format, args);
  va_end(args);
  return out;
}

ProgramTexts::ProgramTexts(std::string_view english, std::string_view japanese)
    : tables_(english, japanese) {}

int ProgramTexts::Language() const {
  const int language = language_.load(std::memory_order_relaxed);
  return language != 0 ? language : LanguageFromLocale();
}

void ProgramTexts::SetLanguage(int language) { language_.store(language, std::memory_order_relaxed); }

std::string ProgramTexts::Text(int id) const { return tables_.Text(id, Language()); }

std::string ProgramTexts::FormatV(int id, va_list args) const {
  const std::string format = Text(id);
  return FormatTextV(format.c_str(), args);
}

}  // namespace ulvo
