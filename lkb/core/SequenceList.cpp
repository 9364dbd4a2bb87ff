#include "lkb/core/SequenceList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>
#include <strings.h>

namespace lkb {
namespace {

std::regex namePattern(const std::string& extension) {
  std::string ext;
  for (char c : extension) {
    if (c == '.') ext += '.';  // the extension's dot matches any character
    else if (std::isalnum(static_cast<unsigned char>(c))) ext += c;
    else ext += std::string("\\") + c;
  }
  return std::regex("^.*([-+_])(\\d+)" + ext + "$", std::regex::icase);
}

long long signedNumber(const std::smatch& m) {
  const std::string digits = m[2].str();
  long long v = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc()) throw SequenceError("Frame number out of range: " + digits);
  return m[1].str() == "-" ? -v : v;
}

}  // namespace

std::vector<std::filesystem::path> buildSequenceList(const std::filesystem::path& chosen) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chosen, ec))
    throw SequenceError("File not found: " + chosen.string());
  const std::string extension = chosen.extension().string();
  const std::regex pattern = namePattern(extension);
  const std::string chosenName = chosen.filename().string();
  std::smatch chosenMatch;
  if (!std::regex_match(chosenName, chosenMatch, pattern))
    throw SequenceError("Not a numbered image file: " + chosenName);
  const bool byName = chosenMatch[1].str() == "_";

  struct Entry {
    std::filesystem::path path;
    std::string name;
    std::string separator;
    long long number = 0;
  };
  std::vector<Entry> entries;
  const std::filesystem::path folder = chosen.parent_path().empty() ? "." : chosen.parent_path();
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    if (!item.is_regular_file(ec)) continue;
    const std::string name = item.path().filename().string();
    if (name.size() < extension.size() ||
        strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) != 0)
      continue;
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) continue;
    Entry e{item.path(), name, m[1].str(), 0};
    if (!byName) {
      if (e.separator == "_") throw SequenceError("Mixed numbering in the sequence: " + name);
      e.number = signedNumber(m);
    }
    entries.push_back(std::move(e));
  }
  if (ec) throw SequenceError("Cannot list " + folder.string());
  if (byName) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
  } else {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.number < b.number; });
  }
  std::vector<std::filesystem::path> list;
  for (Entry& e : entries) list.push_back(std::move(e.path));
  return list;
}

}  // namespace lkb
