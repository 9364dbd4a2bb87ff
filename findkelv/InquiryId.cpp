#include "findkelv/InquiryId.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace findkelv {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string InquiryIdText(const uint8_t* data, std::size_t received) {
  if (data == nullptr || received <= kInquiryIdOffset) return {};
  const std::size_t available = std::min(kInquiryIdLength, received - kInquiryIdOffset);
  const char* field = reinterpret_cast<const char*>(data + kInquiryIdOffset);
  const std::size_t length = strnlen(field, available);
  std::size_t begin = 0, end = length;
  while (begin < end && IsBlank(field[begin])) ++begin;
  while (end > begin && IsBlank(field[end - 1])) --end;
  return std::string(field + begin, end - begin);
}

int32_t InquiryIdNumber(const std::string& text, int32_t start) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // A "0x" prefix counts only when a digit follows it; otherwise the 0 is the number.
  if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigitValue(text[at + 2]) >= 0)
    at += 2;
  uint32_t value = 0;
  bool digits = false;
  for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at) {
    value = value * 16 + static_cast<uint32_t>(HexDigitValue(text[at]));
    digits = true;
  }
  if (!digits) return start;
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

long long DecimalTextValue(const char* text) {
  if (text == nullptr) return 0;
  return std::strtoll(text, nullptr, 10);
}

}  // namespace findkelv
