#include "ulvolib/Utility/src/NumberText.h"

#include <climits>
#include <cstdint>

namespace ulvo::detail {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool readInt(std::string_view& s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const std::size_t digitsStart = i;
  const std::int64_t cap = std::int64_t{INT_MAX} + 1;
  std::int64_t magnitude = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > cap) magnitude = cap;
    ++i;
  }
  if (i == digitsStart) return false;
  std::int64_t result = negative ? -magnitude : magnitude;
  if (result > INT_MAX) result = INT_MAX;
  value = static_cast<int>(result);
  s.remove_prefix(i);
  return true;
}

int leadingInt(std::string_view s) {
  int value = 0;
  readInt(s, value);
  return value;
}

}  // namespace ulvo::detail
