#include "convoya/Strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "ulvolib/Utility/StringTableText.h"

namespace convoya {

extern const char* const kConvoyaTable1033;
extern const char* const kConvoyaTable1041;

namespace {

int gLanguage = 0;

}  // namespace

int Language() {
  if (gLanguage != 0) return gLanguage;
  return ulvo::LanguageFromLocale();
}

void SetLanguage(int language) { gLanguage = language; }

std::string Text(int id) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kConvoyaTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kConvoyaTable1041);
  const auto& table = Language() == kLanguageJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

std::string Format(int id, ...) {
  const std::string format = Text(id);
  va_list args;
  va_start(args, id);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
  va_end(copy);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format.c_str(), args);
  va_end(args);
  return std::string(text.data());
}

std::string AppTitle() { return Text(57344); }

}  // namespace convoya
