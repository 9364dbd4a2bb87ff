#include "platform/profile/src/IniText.h"

namespace platform::profile::detail {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

IniText::IniText(std::string_view content) {
  bool first = true;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view raw = content.substr(0, end);
    Line line;
    if (end != std::string_view::npos) {
      line.end = "\n";
      if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        line.end = "\r\n";
      }
      if (first) eol_ = line.end;
      content.remove_prefix(end + 1);
    } else {
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      content = {};
    }
    line.text.assign(raw);
    lines_.push_back(std::move(line));
    first = false;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) classify(lines_[i], i == 0);
}

void IniText::classify(Line& line, bool first) const {
  std::string_view s = line.text;
  if (first && s.substr(0, kUtf8Bom.size()) == kUtf8Bom) s.remove_prefix(kUtf8Bom.size());
  s = trimBlanks(s);
  line.kind = LineKind::Other;
  line.name.clear();
  line.value.clear();
  if (s.empty()) return;
  if (s.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (s.front() == '[') {
    std::string_view inner = s.substr(1);
    inner = inner.substr(0, inner.find(']'));
    line.kind = LineKind::Section;
    line.name = trimBlanks(inner);
  } else if (std::size_t eq = s.find('='); eq != std::string_view::npos) {
    line.kind = LineKind::Key;
    line.name = trimBlanks(s.substr(0, eq));
    line.value = trimBlanks(s.substr(eq + 1));
  }
}

std::size_t IniText::findSection(std::string_view name) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section && equalsNoCase(lines_[i].name, name)) return i;
  }
  return npos;
}

std::size_t IniText::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
  return i;
}

std::size_t IniText::findKey(std::size_t header, std::string_view key) const {
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == LineKind::Key && equalsNoCase(lines_[i].name, key)) return i;
  }
  return npos;
}

void IniText::insertLine(std::size_t at, std::string text) {
  Line line;
  line.text = std::move(text);
  auto it = lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  classify(*it, at == 0);
}

void IniText::eraseLines(std::size_t first, std::size_t last) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
               lines_.begin() + static_cast<std::ptrdiff_t>(last));
}

void IniText::replaceLine(std::size_t at, std::string text) {
  lines_[at].text = std::move(text);
  classify(lines_[at], at == 0);
}

std::string IniText::serialise() const {
  std::string out;
  std::size_t total = 0;
  for (const Line& line : lines_) total += line.text.size() + 2;
  out.reserve(total);
  for (const Line& line : lines_) {
    out += line.text;
    out += line.end.empty() ? eol_ : line.end;
  }
  return out;
}

}  // namespace platform::profile::detail
