#include "platform/profile/profile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/profile/src/FileIo.h"
#include "platform/profile/src/IniText.h"

namespace platform::profile {

namespace {

using detail::IniText;
using detail::LineKind;

// One writer at a time within the process: a write reads, changes and replaces the file, so
// two interleaved writers would lose one another's change.
std::mutex& writeMutex() {
  static std::mutex m;
  return m;
}

// The file's text, or an empty text when it is missing or cannot be read (reads never fail).
std::string loadForReading(const std::string& file) {
  std::string content;
  if (detail::readWholeFile(file, kMaxFileSize, content) != detail::ReadResult::Ok) content.clear();
  return content;
}

// Cuts a text to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t n = limit;
  // Step back over continuation bytes to the lead byte of the last sequence, then drop that
  // sequence when it does not fit whole.
  std::size_t lead = n;
  while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
  if (lead < n || (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n = lead;
  return std::string(text.substr(0, n));
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool validWrite(const char* section, const char* key, const char* value) {
  if (section == nullptr) return false;
  std::string_view s = detail::trimBlanks(section);
  if (s.empty() || hasLineBreak(s) || s.find(']') != std::string_view::npos) return false;
  if (key != nullptr) {
    std::string_view k = detail::trimBlanks(key);
    if (k.empty() || hasLineBreak(k) || k.find('=') != std::string_view::npos ||
        k.front() == '[' || k.front() == ';') {
      return false;
    }
  }
  if (value != nullptr && hasLineBreak(value)) return false;
  return true;
}

// Packs items as zero-terminated texts followed by one more zero into bufferSize bytes and
// keeps the items that fit whole.
void keepWhatFits(std::vector<std::string>& items, std::size_t bufferSize) {
  std::size_t used = 1;  // the closing zero
  std::size_t count = 0;
  for (const std::string& item : items) {
    if (used + item.size() + 1 > bufferSize) break;
    used += item.size() + 1;
    ++count;
  }
  if (bufferSize == 0) count = 0;
  items.resize(count);
}

}  // namespace

std::string getString(const std::string& file, const char* section, const char* key,
                      const char* def, std::size_t bufferSize) {
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  std::string_view fallback = def != nullptr ? std::string_view(def) : std::string_view();
  if (section == nullptr || key == nullptr) return cutText(fallback, limit);
  IniText ini(loadForReading(file));
  std::size_t header = ini.findSection(detail::trimBlanks(section));
  if (header == IniText::npos) return cutText(fallback, limit);
  std::size_t line = ini.findKey(header, detail::trimBlanks(key));
  if (line == IniText::npos) return cutText(fallback, limit);
  return cutText(unquote(ini.lines()[line].value), limit);
}

int getInt(const std::string& file, const char* section, const char* key, int def) {
  if (section == nullptr || key == nullptr) return def;
  IniText ini(loadForReading(file));
  std::size_t header = ini.findSection(detail::trimBlanks(section));
  if (header == IniText::npos) return def;
  std::size_t line = ini.findKey(header, detail::trimBlanks(key));
  if (line == IniText::npos) return def;

  std::string_view v = detail::trimBlanks(unquote(ini.lines()[line].value));
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  const std::int64_t cap = static_cast<std::int64_t>(INT_MAX) + 1;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > cap) magnitude = cap;  // saturate; digits beyond change nothing
  }
  std::int64_t result = negative ? -magnitude : magnitude;
  if (result > INT_MAX) result = INT_MAX;
  if (result < INT_MIN) result = INT_MIN;
  return static_cast<int>(result);
}

std::vector<std::string> getSectionNames(const std::string& file, std::size_t bufferSize) {
  IniText ini(loadForReading(file));
  std::vector<std::string> names;
  for (const detail::Line& line : ini.lines()) {
    if (line.kind != LineKind::Section) continue;
    bool seen = false;
    for (const std::string& name : names) {
      if (detail::equalsNoCase(name, line.name)) {
        seen = true;
        break;
      }
    }
    if (!seen) names.push_back(line.name);
  }
  keepWhatFits(names, bufferSize);
  return names;
}

std::vector<std::string> getSection(const std::string& file, const char* section,
                                    std::size_t bufferSize) {
  std::vector<std::string> result;
  if (section == nullptr) return result;
  IniText ini(loadForReading(file));
  std::size_t header = ini.findSection(detail::trimBlanks(section));
  if (header == IniText::npos) return result;
  const std::size_t end = ini.sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const detail::Line& line = ini.lines()[i];
    if (line.kind == LineKind::Key) result.push_back(line.name + "=" + line.value);
  }
  keepWhatFits(result, bufferSize);
  return result;
}

bool writeString(const std::string& file, const char* section, const char* key,
                 const char* value) {
  if (!validWrite(section, key, value)) {
    errno = EINVAL;
    return false;
  }
  std::lock_guard<std::mutex> lock(writeMutex());

  std::string content;
  if (detail::readWholeFile(file, kMaxFileSize, content) == detail::ReadResult::Failed) {
    return false;  // never overwrite a file that could not be read
  }
  IniText ini(content);
  const std::string_view sectionName = detail::trimBlanks(section);
  std::size_t header = ini.findSection(sectionName);

  if (key == nullptr) {
    // Delete the section, every copy of it, so that no later copy surfaces.
    if (header == IniText::npos) return true;
    while (header != IniText::npos) {
      ini.eraseLines(header, ini.sectionEnd(header));
      header = ini.findSection(sectionName);
    }
    return detail::replaceFile(file, ini.serialise());
  }

  const std::string_view keyName = detail::trimBlanks(key);
  if (value == nullptr) {
    if (header == IniText::npos) return true;
    std::size_t line = ini.findKey(header, keyName);
    if (line == IniText::npos) return true;
    while (line != IniText::npos) {
      ini.eraseLines(line, line + 1);
      line = ini.findKey(header, keyName);
    }
    return detail::replaceFile(file, ini.serialise());
  }

  std::string text = std::string(keyName) + "=" + value;
  if (header == IniText::npos) {
    ini.insertLine(ini.lines().size(), "[" + std::string(sectionName) + "]");
    ini.insertLine(ini.lines().size(), std::move(text));
  } else if (std::size_t line = ini.findKey(header, keyName); line != IniText::npos) {
    ini.replaceLine(line, std::move(text));
  } else {
    // After the section's last non-blank line, so blank lines keep separating sections.
    std::size_t at = ini.sectionEnd(header);
    while (at > header + 1 && detail::trimBlanks(ini.lines()[at - 1].text).empty()) --at;
    ini.insertLine(at, std::move(text));
  }
  return detail::replaceFile(file, ini.serialise());
}

}  // namespace platform::profile
