#pragma once
// One 8064 group: 32 ten-bit pixels in 40 bytes. Pixel k of band b (p = 8b + k) keeps its upper
// 8 - 2b bits in the low bits of byte 8b + k and its lower 2 + 2b bits in the high bits of
// byte 8(b + 1) + k.

#include <cstdint>
#include <cstring>


namespace jd_pkvd_fc::detail {

constexpr size_t kGroupBytes = 40;
constexpr size_t kGroupPixels = 32;

inline uint16_t GroupGet(const uint8_t* g, int p) {
  const int band = p >> 3;
  const int k = p & 7;
  const unsigned hi = g[8 * band + k] & ((1u << (8 - 2 * band)) - 1u);
  const unsigned lo = g[8 * (band + 1) + k] >> (6 - 2 * band);
  return static_cast<uint16_t>((hi << (2 + 2 * band)) | lo);
}

inline void GroupSet(uint8_t* g, int p, unsigned value) {
  const int band = p >> 3;
  const int k = p & 7;
  const int loBits = 2 + 2 * band;
  const unsigned hiMask = (1u << (8 - 2 * band)) - 1u;
  uint8_t& a = g[8 * band + k];
  uint8_t& b = g[8 * (band + 1) + k];
  value &= 0x3FFu;
  a = static_cast<uint8_t>((a & ~hiMask) | ((value >> loBits) & hiMask));
  const unsigned loMask = ((1u << loBits) - 1u) << (8 - loBits);
  b = static_cast<uint8_t>((b & ~loMask) | ((value << (8 - loBits)) & loMask));
}

// Unpacks one group into 32 samples, scalar form.
inline void UnpackGroupScalar(const uint8_t* g, int16_t* out) {
  for (int k = 0; k < 8; ++k) {
    const unsigned b0 = g[k], b1 = g[8 + k], b2 = g[16 + k], b3 = g[24 + k], b4 = g[32 + k];
    out[k] = static_cast<int16_t>((b0 << 2) | (b1 >> 6));
    out[8 + k] = static_cast<int16_t>(((b1 & 0x3Fu) << 4) | (b2 >> 4));
    out[16 + k] = static_cast<int16_t>(((b2 & 0x0Fu) << 6) | (b3 >> 2));
    out[24 + k] = static_cast<int16_t>(((b3 & 0x03u) << 8) | b4);
  }
}

// Unpacks `count` groups one after another into 32 samples each, in the vector unit
// (UnpackGroups.cpp); reads exactly their bytes.
void UnpackGroups(const uint8_t* groups, int16_t* out, size_t count);
inline void UnpackGroupVector(const uint8_t* g, int16_t* out) { UnpackGroups(g, out, 1); }

// Packs 32 samples (low 10 bits) into one group.
inline void PackGroup(const uint16_t* p, uint8_t* g) {
  for (int k = 0; k < 8; ++k) {
    const unsigned p0 = p[k] & 0x3FFu, p1 = p[8 + k] & 0x3FFu, p2 = p[16 + k] & 0x3FFu,
                   p3 = p[24 + k] & 0x3FFu;
    g[k] = static_cast<uint8_t>(p0 >> 2);
    g[8 + k] = static_cast<uint8_t>(((p0 & 3u) << 6) | (p1 >> 4));
    g[16 + k] = static_cast<uint8_t>(((p1 & 0x0Fu) << 4) | (p2 >> 6));
    g[24 + k] = static_cast<uint8_t>(((p2 & 0x3Fu) << 2) | (p3 >> 8));
    g[32 + k] = static_cast<uint8_t>(p3);
  }
}

// The native value of a word that is held big-endian in memory.
inline uint16_t FromBigEndianWord(uint16_t word) {
  uint8_t b[2];
  std::memcpy(b, &word, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

// The word that holds `value` big-endian in memory.
inline uint16_t ToBigEndianWord(uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  uint16_t word;
  std::memcpy(&word, b, 2);
  return word;
}

}  // namespace jd_pkvd_fc::detail
