#include "ulvolib/Utility/NumberUtil.h"

#include <climits>
#include <cstdio>

#include "ulvolib/Utility/src/NumberText.h"

namespace ulvo {

namespace {

std::int64_t gcd64(std::int64_t a, std::int64_t b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool NormalizeIPv4Text(std::string& text) {
  int fields[4] = {0, 0, 0, 0};
  int count = 0;
  std::string_view rest = text;
  while (count < 4) {
    const std::size_t start = rest.find_first_not_of('.');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find('.');
    fields[count++] = detail::leadingInt(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  if (count != 4) return false;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", fields[0], fields[1], fields[2], fields[3]);
  text = buffer;
  return true;
}

int ParseArrowPair(std::string_view text, int& first, int& second) {
  if (!detail::readInt(text, first)) return 0;
  while (!text.empty() && detail::isSpace(text.front())) text.remove_prefix(1);
  if (text.substr(0, 2) != "->") return 1;
  text.remove_prefix(2);
  return detail::readInt(text, second) ? 2 : 1;
}

int Gcd(int a, int b) {
  if (a == 0 || b == 0) return 0;
  const std::int64_t g = gcd64(a, b);
  return g > INT_MAX ? 0 : static_cast<int>(g);
}

int Lcm(int a, int b) {
  if (a == 0 || b == 0) return 0;
  const std::int64_t g = gcd64(a, b);
  const std::int64_t magA = a < 0 ? -std::int64_t{a} : a;
  const std::int64_t magB = b < 0 ? -std::int64_t{b} : b;
  const std::int64_t lcm = magA / g * magB;  // fits: both magnitudes are at most 2^31
  return lcm > INT_MAX ? 0 : static_cast<int>(lcm);
}

void BytesToHex(char* text, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
  std::string text(2 * count, '0');
  BytesToHex(text.data(), bytes, count);
  return text;
}

bool HexToBytes(std::uint8_t* bytes, const char* text, std::size_t length) {
  bool valid = true;
  for (std::size_t i = 0; i < length; i += 2) {
    int high = hexValue(text[i]);
    int low = i + 1 < length ? hexValue(text[i + 1]) : 0;
    if (high < 0 || low < 0) valid = false;
    if (high < 0) high = 0;
    if (low < 0) low = 0;
    bytes[i / 2] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return valid;
}

}  // namespace ulvo
