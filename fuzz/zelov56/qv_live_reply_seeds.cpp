// QV live replies: a 60-byte header with an 8-bit bitmap picture of 4 x 2 pixels (kind 2), its
// date-time and state, and headers of the two years that mean no time.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

void Put16(std::vector<uint8_t>& r, size_t at, uint16_t v) {
  r[at] = static_cast<uint8_t>(v >> 8);
  r[at + 1] = static_cast<uint8_t>(v);
}
void Put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + size_t(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

std::vector<uint8_t> Reply(uint8_t kindAndAngle, uint16_t year) {
  std::vector<uint8_t> r(1 + 60 + 40 + 8, 0);
  r[0] = kindAndAngle;
  std::memcpy(r.data() + 1, "DREP", 4);
  r[1 + 4] = 'O';
  Put16(r, 1 + 8, 1);
  Put16(r, 1 + 16, year);
  r[1 + 18] = 1, r[1 + 19] = 2, r[1 + 21] = 3, r[1 + 22] = 4, r[1 + 23] = 5;
  r[1 + 49] = 2;  // READY
  Put32(r, 1 + 52, 40);
  Put32(r, 1 + 56, 8);
  const size_t bmp = 1 + 60;
  Put32(r, bmp, 40);
  Put32(r, bmp + 4, 4);
  Put32(r, bmp + 8, 2);
  Put16(r, bmp + 12, 1);
  Put16(r, bmp + 14, 8);
  for (size_t i = 0; i < 8; ++i) r[bmp + 40 + i] = static_cast<uint8_t>(i * 30);
  return r;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {{"kind2", Reply(2, 2024)}, {"kind2-turned", Reply(2 + 6, 2024)}, {"kind1-no-time", Reply(1, 0)},
          {"kind2-dashes", Reply(2, 65535)}};
}
