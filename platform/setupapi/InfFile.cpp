#include "platform/setupapi/InfFile.h"

#include <fstream>
#include <iterator>

#include "platform/setupapi/setupapi.h"

namespace platform::setupapi {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The line without its comment: ';' outside double quotes.
std::string_view StripComment(std::string_view s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == ';' && !quoted) return s.substr(0, i);
  }
  return s;
}

std::string Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

}  // namespace

bool InfFile::Parse(std::string_view text) {
  sections_.clear();
  if (text.size() > kMaxFileSize || text.find('\0') != std::string_view::npos) return false;
  std::map<std::string, std::vector<Line>> sections;
  std::vector<Line>* current = nullptr;
  size_t lines = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (raw.size() > kMaxLineLength || ++lines > kMaxLines) return false;
    const std::string_view line = Trim(StripComment(raw));
    if (line.empty()) continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) return false;
      current = &sections[Lower(Trim(line.substr(1, close - 1)))];
      continue;
    }
    if (!current) continue;  // lines before the first section are not read
    const size_t eq = line.find('=');
    Line entry;
    if (eq == std::string_view::npos) {
      entry.value = Unquote(line);
    } else {
      entry.key = Lower(Trim(line.substr(0, eq)));
      entry.value = Unquote(Trim(line.substr(eq + 1)));
    }
    current->push_back(std::move(entry));
  }
  sections_ = std::move(sections);
  return true;
}

bool InfFile::Load(const std::string& path, uint32_t* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = kErrorFileNotFound;
    return false;
  }
  std::string text;
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileSize) break;
  }
  if (!Parse(text)) {
    if (error) *error = kErrorInvalidData;
    return false;
  }
  return true;
}

std::optional<std::string> InfFile::Value(std::string_view section, std::string_view key) const {
  const auto it = sections_.find(Lower(section));
  if (it == sections_.end()) return std::nullopt;
  const std::string wanted = Lower(key);
  for (const Line& l : it->second) {
    if (l.key != wanted) continue;
    std::string value = l.value;
    // A whole value of the form %name% comes from [Strings].
    if (value.size() > 2 && value.front() == '%' && value.back() == '%' &&
        Lower(section) != "strings") {
      if (auto s = Value("Strings", std::string_view(value).substr(1, value.size() - 2))) return s;
    }
    return value;
  }
  return std::nullopt;
}

bool InfFile::HasLines(std::string_view section) const {
  const auto it = sections_.find(Lower(section));
  return it != sections_.end() && !it->second.empty();
}

bool InfFile::IsVersion4() const {
  const std::string s = Lower(Signature());
  return s == "$windows nt$" || s == "$chicago$" || s == "$windows 95$";
}

}  // namespace platform::setupapi
