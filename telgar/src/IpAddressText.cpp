#include "telgar/src/IpAddressText.h"

#include <cstdio>
#include <cstring>

namespace telgar::detail {

AddressCheck CheckAddressText(char* text, int size, uint32_t* address) {
  if (!text || size <= 0) return AddressCheck::Malformed;
  const size_t length = strnlen(text, static_cast<size_t>(size));
  if (length == 0 || length > 15) return AddressCheck::Malformed;
  unsigned octets[4] = {};
  int count = 0, digits = 0;
  unsigned value = 0;
  for (size_t i = 0; i <= length; ++i) {
    const char c = i < length ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (++digits > 3) return AddressCheck::Malformed;
      continue;
    }
    if (c != '.' && c != '\0') return AddressCheck::Malformed;
    if (digits == 0 || value > 255 || count == 4) return AddressCheck::Malformed;
    octets[count++] = value;
    digits = 0;
    value = 0;
  }
  if (count != 4) return AddressCheck::Malformed;
  // The normalised text is never longer than the text it replaces; when it is as long, it is
  // the same text, which may fill the whole size without a terminator: it stays untouched.
  char normal[16];
  std::snprintf(normal, sizeof normal, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
  const size_t normalLength = std::strlen(normal);
  if (normalLength < length) std::memcpy(text, normal, normalLength + 1);
  const uint32_t value32 = octets[0] << 24 | octets[1] << 16 | octets[2] << 8 | octets[3];
  if (value32 == 0 || value32 == 0xFFFFFFFFu) return AddressCheck::Refused;
  if (address) *address = value32;
  return AddressCheck::Ok;
}

}  // namespace telgar::detail
