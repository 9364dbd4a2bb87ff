#pragma once
// Four-character codes ("PKVD", "GENP", " LUT"). As a number a code is its four characters in
// reading order taken least significant byte first, so "GENP" is 0x504E4547; in a file the four
// characters are always stored in reading order, never reordered.

#include <cstdint>
#include <string>

namespace jd_pkvd_fc {

constexpr uint32_t Fcc(const char (&s)[5]) {
  return uint32_t{static_cast<uint8_t>(s[0])} | (uint32_t{static_cast<uint8_t>(s[1])} << 8) |
         (uint32_t{static_cast<uint8_t>(s[2])} << 16) | (uint32_t{static_cast<uint8_t>(s[3])} << 24);
}

inline uint32_t FccFromBytes(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void FccToBytes(uint32_t fcc, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(fcc >> (8 * i));
}

// The four characters of a code, in reading order.
inline std::string FccText(uint32_t fcc) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(fcc >> (8 * i));
  return s;
}

}  // namespace jd_pkvd_fc
