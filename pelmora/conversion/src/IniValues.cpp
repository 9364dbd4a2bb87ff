#include "pelmora/conversion/src/IniValues.h"

#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ulvolib/Utility/IniFile.h"

namespace pelmora::detail {
namespace {

// The signed decimal a text begins with; false when it overflows 64 bits.
bool LeadingInteger(const std::string& text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (v > static_cast<uint64_t>(INT64_MAX)) return false;
  value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

// A key is missing when the profile gives this text back.
constexpr const char* kMissing = "\x01missing\x01";

}  // namespace

IniValueReader::IniValueReader(const std::string& path, const char* section, bool emptyIsMissing)
    : path_(path), section_(section), emptyIsMissing_(emptyIsMissing) {}

std::string IniValueReader::Text(const char* key, const std::string& def) const {
  const std::string v = ulvo::RIniFile(path_).GetString(section_.c_str(), key, kMissing);
  return v == kMissing || (emptyIsMissing_ && v.empty()) ? def : v;
}

bool IniValueReader::Has(const char* key) const { return !Text(key, {}).empty(); }

int64_t IniValueReader::Integer(const char* key, int64_t min, int64_t max, int64_t def) const {
  const std::string text = Text(key, kMissing);
  if (text == kMissing) return def;
  int64_t v = 0;
  if (!LeadingInteger(text, v) || v < min || v > max) return def;
  return v;
}

double IniValueReader::Number(const char* key, double def, double limit) const {
  return ParseNumber(Text(key, {}), def, limit);
}

double IniValueReader::ParseNumber(const std::string& text, double def, double limit) {
  if (text.empty()) return def;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double v = 0.0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), v);
  (void)end;
  if (error == std::errc::result_out_of_range) return def;
  if (error != std::errc()) return 0.0;  // no number: reads as 0
  if (!std::isfinite(v) || std::fabs(v) > limit) return def;
  return v;
}

std::string FormatFixed(double value, int decimals) {
  char text[400];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

IniFileWriter::IniFileWriter(const std::string& path, const char* section)
    : path_(path), section_(section) {
  if (path.empty()) return;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return;
  ok_ = true;
}

void IniFileWriter::Int(const std::string& key, int64_t value) { Text(key, std::to_string(value)); }

void IniFileWriter::Fixed(const std::string& key, double value, int decimals) {
  Text(key, FormatFixed(value, decimals));
}

void IniFileWriter::Text(const std::string& key, const std::string& value) {
  if (!ok_) return;
  const bool badKey = key.empty() || key.front() == '[' || key.front() == ';' ||
                      key.find_first_of("=\r\n") != std::string::npos;
  if (badKey || value.find_first_of("\r\n") != std::string::npos) {
    ok_ = false;
    return;
  }
  for (auto& [k, v] : keys_) {
    if (strcasecmp(k.c_str(), key.c_str()) == 0) {
      v = value;
      return;
    }
  }
  keys_.emplace_back(key, value);
}

bool IniFileWriter::Commit() {
  if (!ok_) return false;
  std::string text = "[" + section_ + "]\n";
  for (const auto& [k, v] : keys_) text += k + "=" + v + "\n";

  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // The new file gets the usual permissions of a created file, not those of a temporary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  written = written && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace pelmora::detail
