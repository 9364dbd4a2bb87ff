#include "apcmd/core/TextFields.h"

#include <limits>

namespace qvapcmd {

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsLeadingBlank(char c) { return IsTrimmed(c); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipBlanks(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsLeadingBlank(text[pos])) ++pos;
  return pos;
}

// Digits of a base from `pos`; saturates at `limit` and tells whether it did.
uint64_t Digits(std::string_view text, size_t pos, unsigned base, uint64_t limit, bool& saturated) {
  uint64_t v = 0;
  saturated = false;
  for (; pos < text.size(); ++pos) {
    const int d = HexDigit(text[pos]);
    if (d < 0 || d >= static_cast<int>(base)) break;
    if (saturated) continue;
    if (v > (limit - static_cast<uint64_t>(d)) / base) {
      saturated = true;
      v = limit;
    } else {
      v = v * base + static_cast<uint64_t>(d);
    }
  }
  return v;
}

size_t SkipHexPrefix(std::string_view text, size_t pos) {
  if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
      pos + 2 < text.size() && HexDigit(text[pos + 2]) >= 0)
    return pos + 2;
  return pos;
}

}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == separator) {
      fields.push_back(Trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

int64_t ReadInt64(std::string_view text) {
  size_t pos = SkipBlanks(text);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  bool saturated = false;
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t v = Digits(text, pos, 10, limit, saturated);
  if (negative) return v == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(v);
  return static_cast<int64_t>(v);
}

int32_t ReadLong(std::string_view text) {
  const int64_t v = ReadInt64(text);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

uint64_t ReadHex64(std::string_view text) {
  bool saturated = false;
  return Digits(text, SkipHexPrefix(text, SkipBlanks(text)), 16, std::numeric_limits<uint64_t>::max(), saturated);
}

uint64_t ReadBin64(std::string_view text) {
  bool saturated = false;
  return Digits(text, SkipBlanks(text), 2, std::numeric_limits<uint64_t>::max(), saturated);
}

uint32_t ReadHex32(std::string_view text) {
  size_t pos = SkipBlanks(text);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  bool saturated = false;
  const uint64_t v = Digits(text, SkipHexPrefix(text, pos), 16, std::numeric_limits<uint32_t>::max(), saturated);
  if (saturated) return std::numeric_limits<uint32_t>::max();
  const uint32_t u = static_cast<uint32_t>(v);
  return negative ? 0u - u : u;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace qvapcmd
