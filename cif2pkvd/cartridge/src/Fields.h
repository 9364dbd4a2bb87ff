#pragma once
// Reading host-order and big-endian numbers out of cartridge blocks; a field that does not lie
// wholly inside the block reads as 0.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cif2pkvd::detail {

inline uint16_t Host16(const std::vector<uint8_t>& b, size_t at) {
  uint16_t v = 0;
  if (at + 2 <= b.size()) std::memcpy(&v, b.data() + at, 2);
  return v;
}
inline uint32_t Host32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline int16_t HostS16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(Host16(b, at)); }
inline int32_t HostS32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(Host32(b, at)); }
inline uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  const uint8_t* p = b.data() + at;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint16_t Big16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}
inline void SetHost32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  if (at + 4 <= b.size()) std::memcpy(b.data() + at, &v, 4);
}

}  // namespace cif2pkvd::detail
