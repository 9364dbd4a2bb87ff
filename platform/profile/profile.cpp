#include "platform/profile/profile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/profile/src/FileIo.h"
#include "platform/profile/src/IniText.h"

namespace platform::profile {

namespace {

using detail::IniText;
using detail::LineKind;

// The file's text, or an empty text when it is missing or cannot be read (reads never fail).
std::string loadForReading(const std::string& file) {
  std::string content;
  if (detail::readWholeFile(file, kMaxFileSize, content) != detail::ReadResult::Ok) content.clear();
  return content;
}

}  // namespace

struct Batch::State {
  std::string file;
  std::string lock;  // canonical lock path: names the file whatever the spelling of its path
  int lockFd = -1;
  int error = 0;     // why the batch could not start (0: it did)
  std::optional<IniText> ini;
  bool changed = false;
};

namespace {

thread_local Batch::State* activeBatch = nullptr;

// The batch of this thread when it works on `file`.
Batch::State* batchFor(const std::string& file) {
  if (activeBatch == nullptr) return nullptr;
  if (file == activeBatch->file) return activeBatch;
  const std::string lock = detail::lockPathOf(file);
  return !lock.empty() && lock == activeBatch->lock ? activeBatch : nullptr;
}

// Runs f on the file's text model: the batch's when one is open on the file.
template <typename F>
auto withIni(const std::string& file, F f) {
  if (Batch::State* b = batchFor(file); b != nullptr && b->ini) return f(*b->ini);
  IniText ini(loadForReading(file));
  return f(ini);
}

// Locks the file, reads it, hands its text model to `change` and saves the result when it
// changed. False (errno set) when the file could not be locked, read or written.
template <typename F>
bool readModifyWrite(const std::string& file, F change) {
  const std::string lock = detail::lockPathOf(file);
  if (lock.empty()) return false;
  const int fd = detail::lockFile(lock);
  if (fd < 0) return false;
  std::string content;
  bool ok = false;
  if (detail::readWholeFile(file, kMaxFileSize, content) != detail::ReadResult::Failed) {
    IniText ini(content);
    bool changed = false;
    ok = change(ini, changed);
    if (ok && changed) ok = detail::replaceFile(file, ini.serialise());
  }
  const int saved = errno;
  detail::unlockFile(fd, lock);
  errno = saved;
  return ok;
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
  return withIni(file, [&](const IniText& ini) {
    std::size_t header = ini.findSection(detail::trimBlanks(section));
    if (header == IniText::npos) return cutText(fallback, limit);
    std::size_t line = ini.findKey(header, detail::trimBlanks(key));
    if (line == IniText::npos) return cutText(fallback, limit);
    return cutText(unquote(ini.lines()[line].value), limit);
  });
}

int getInt(const std::string& file, const char* section, const char* key, int def) {
  if (section == nullptr || key == nullptr) return def;
  const std::optional<std::string> value = withIni(file, [&](const IniText& ini) -> std::optional<std::string> {
    std::size_t header = ini.findSection(detail::trimBlanks(section));
    if (header == IniText::npos) return std::nullopt;
    std::size_t line = ini.findKey(header, detail::trimBlanks(key));
    if (line == IniText::npos) return std::nullopt;
    return ini.lines()[line].value;
  });
  if (!value) return def;

  std::string_view v = detail::trimBlanks(unquote(*value));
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
  std::vector<std::string> names = withIni(file, [](const IniText& ini) {
    std::vector<std::string> found;
    for (const detail::Line& line : ini.lines()) {
      if (line.kind != LineKind::Section) continue;
      bool seen = false;
      for (const std::string& name : found) {
        if (detail::equalsNoCase(name, line.name)) {
          seen = true;
          break;
        }
      }
      if (!seen) found.push_back(line.name);
    }
    return found;
  });
  keepWhatFits(names, bufferSize);
  return names;
}

std::vector<std::string> getSection(const std::string& file, const char* section,
                                    std::size_t bufferSize) {
  if (section == nullptr) return {};
  std::vector<std::string> result = withIni(file, [&](const IniText& ini) {
    std::vector<std::string> lines;
    std::size_t header = ini.findSection(detail::trimBlanks(section));
    if (header == IniText::npos) return lines;
    const std::size_t end = ini.sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
      const detail::Line& line = ini.lines()[i];
      if (line.kind == LineKind::Key) lines.push_back(line.name + "=" + line.value);
    }
    return lines;
  });
  keepWhatFits(result, bufferSize);
  return result;
}

namespace {

// Applies one write to the text model; `changed` tells whether there is anything to save.
void applyWrite(IniText& ini, const char* section, const char* key, const char* value, bool& changed) {
  const std::string_view sectionName = detail::trimBlanks(section);
  std::size_t header = ini.findSection(sectionName);

  if (key == nullptr) {
    // Delete the section, every copy of it, so that no later copy surfaces.
    while (header != IniText::npos) {
      ini.eraseLines(header, ini.sectionEnd(header));
      header = ini.findSection(sectionName);
      changed = true;
    }
    return;
  }

  const std::string_view keyName = detail::trimBlanks(key);
  if (value == nullptr) {
    if (header == IniText::npos) return;
    for (std::size_t line = ini.findKey(header, keyName); line != IniText::npos; line = ini.findKey(header, keyName)) {
      ini.eraseLines(line, line + 1);
      changed = true;
    }
    return;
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
  changed = true;
}

}  // namespace

bool writeString(const std::string& file, const char* section, const char* key,
                 const char* value) {
  if (!validWrite(section, key, value)) {
    errno = EINVAL;
    return false;
  }
  if (Batch::State* b = batchFor(file)) {
    if (b->error != 0) {
      errno = b->error;
      return false;
    }
    applyWrite(*b->ini, section, key, value, b->changed);
    return true;
  }
  return readModifyWrite(file, [&](IniText& ini, bool& changed) {
    applyWrite(ini, section, key, value, changed);
    return true;
  });
}

Batch::Batch(const std::string& file) : state_(new State) {
  state_->file = file;
  state_->lock = detail::lockPathOf(file);
  if (activeBatch != nullptr) {
    state_->error = EBUSY;  // one batch per thread
    return;
  }
  activeBatch = state_;
  if (state_->lock.empty() || (state_->lockFd = detail::lockFile(state_->lock)) < 0) {
    state_->error = errno != 0 ? errno : EIO;
    return;
  }
  std::string content;
  if (detail::readWholeFile(file, kMaxFileSize, content) == detail::ReadResult::Failed) {
    state_->error = errno != 0 ? errno : EIO;  // never overwrite a file that could not be read
    return;
  }
  state_->ini.emplace(content);
}

bool Batch::commit() {
  if (state_ == nullptr) {
    errno = EINVAL;
    return false;
  }
  bool ok = state_->error == 0;
  int error = state_->error;
  if (ok && state_->changed) {
    ok = detail::replaceFile(state_->file, state_->ini->serialise());
    if (!ok) error = errno;
  }
  if (activeBatch == state_) activeBatch = nullptr;
  detail::unlockFile(state_->lockFd, state_->lock);
  delete state_;
  state_ = nullptr;
  errno = error;
  return ok;
}

Batch::~Batch() {
  if (state_ == nullptr) return;
  if (activeBatch == state_) activeBatch = nullptr;
  detail::unlockFile(state_->lockFd, state_->lock);
  delete state_;
}

}  // namespace platform::profile
