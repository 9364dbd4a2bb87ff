#include "common/src/TextScan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace pelmora::detail {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Clamp(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Reads a signed decimal at text[pos] using at most width characters (0: no limit).
bool ReadInt(std::string_view text, size_t& pos, size_t width, int& value) {
  size_t limit = width == 0 ? text.size() : std::min(text.size(), pos + width);
  size_t p = pos;
  bool negative = false;
  if (p < limit && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  if (p >= limit || !IsDigit(text[p])) return false;
  int64_t v = 0;
  for (; p < limit && IsDigit(text[p]); ++p) {
    if (v < 10'000'000'000LL) v = v * 10 + (text[p] - '0');
  }
  value = Clamp(negative ? -v : v);
  pos = p;
  return true;
}

}  // namespace

int ScanInts(std::string_view text, std::string_view pattern, int* const* out, int count) {
  size_t pos = 0;
  int stored = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char pc = pattern[i];
    if (IsSpace(pc)) {
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
      continue;
    }
    if (pc != '%') {
      if (pos >= text.size() || text[pos] != pc) return stored;
      ++pos;
      continue;
    }
    size_t width = 0;
    ++i;
    while (i < pattern.size() && IsDigit(pattern[i])) width = width * 10 + (pattern[i++] - '0');
    if (i >= pattern.size() || pattern[i] != 'd' || stored >= count) return stored;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    int value = 0;
    if (!ReadInt(text, pos, width, value)) return stored;
    *out[stored++] = value;
  }
  return stored;
}

int DecimalValue(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  int value = 0;
  return ReadInt(text, pos, 0, value) ? value : 0;
}

std::string Printf(const char* format, ...) {
  char small[64];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string result(static_cast<size_t>(n), '\0');
  va_start(args, format);
  std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

}  // namespace pelmora::detail
