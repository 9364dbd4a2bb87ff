#include "pelmora/settings/ColorText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pelmora {

namespace {

bool OnlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

}  // namespace

std::optional<ColorRef> ParseColorText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    const char* digits = begin + 2;
    if (*digits == '\0' || *digits == '-' || *digits == '+' || *digits == ' ') return std::nullopt;
    const unsigned long long v = std::strtoull(digits, &end, 16);
    if (end == digits || errno != 0 || v > 0xFFFFFFFFull || !OnlyBlanks(end)) return std::nullopt;
    return static_cast<ColorRef>(v);
  }
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno != 0 || !OnlyBlanks(end)) return std::nullopt;
  if (v < -2147483648LL || v > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<ColorRef>(static_cast<std::uint32_t>(v));
}

std::string FormatColorHex(ColorRef color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(color));
  return text;
}

}  // namespace pelmora
