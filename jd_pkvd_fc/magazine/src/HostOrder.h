#pragma once
// Numbers of the magazine's blocks: big-endian on the medium, host order once read.

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace jd_pkvd_fc::magazine_detail {

inline uint16_t LoadHost16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t LoadHost32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint16_t LoadBig16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t LoadBig32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Exchanges big-endian and host order of a field in place (the operation undoes itself).
inline void Flip16(uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) std::swap(p[0], p[1]);
}
inline void Flip32(uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

}  // namespace jd_pkvd_fc::magazine_detail
