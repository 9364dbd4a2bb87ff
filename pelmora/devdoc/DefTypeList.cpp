#include "pelmora/devdoc/DefTypeList.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/profile/profile.h"

namespace pelmora {

std::vector<std::string> SplitCommaList(const std::string& text) {
  std::vector<std::string> list;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ',') {
      ++pos;
      continue;
    }
    const size_t comma = text.find(',', pos);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    list.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return list;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool LoadDefTypeListFrom(const std::string& iniPath, const std::string& devType,
                         const std::string& key, std::vector<std::string>& list) {
  namespace profile = platform::profile;
  const int count =
      std::min(profile::getInt(iniPath, "DEFINE_DEFTYPE", "COUNT", 0), kMaxDefTypeTables);
  const std::string type = TrimBlanks(devType);
  std::string section;
  for (int i = 0; i < count && section.empty(); ++i) {
    const std::string name = "TBL" + std::to_string(i);
    const std::string types =
        profile::getString(iniPath, "DEFINE_DEFTYPE", name.c_str(), "", kDefTypeTextLength);
    if (types.empty()) continue;
    for (const std::string& entry : SplitCommaList(types))
      if (TrimBlanks(entry) == type) section = name;
  }
  if (section.empty()) return false;
  const std::string text =
      profile::getString(iniPath, section.c_str(), key.c_str(), "", kDefTypeTextLength);
  if (text.empty()) return false;
  std::vector<std::string> entries = SplitCommaList(text);
  if (entries.empty()) return false;
  list = std::move(entries);
  return true;
}

int ParseCountAfterX(const std::string& text) {
  const size_t x = text.rfind('x');
  if (x == std::string::npos) return -1;
  const std::string digits = text.substr(x + 1);
  // A decimal number (as many digits as an int holds); 0 when none.
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int>(value);
}

int ParseRotationWords(const std::string& text, bool& topBottom, bool& leftRight) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size() && words.size() < 2) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  const std::string flips = words.size() > 1 ? words[1] : std::string();
  topBottom = flips == "B" || flips == "V";
  leftRight = flips == "B" || flips == "H";
  return words.empty() ? 0 : ParseCountAfterX("x" + words[0]);
}

}  // namespace pelmora
