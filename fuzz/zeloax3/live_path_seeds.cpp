// Live data as the camera sends it: a TIFF header of 8 x 4, 6 x 2 and 4096 x 4096 pixels (the
// last refused), then the words of the picture.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

namespace {

// Byte 0: header length / 2 - 4; byte 1: piece size / 4 - 1; header; words; turn; stretch.
std::string LiveSeed(uint32_t width, uint32_t height, size_t wordBytes, uint8_t turn, uint8_t stretch) {
  std::string tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const auto put16 = [&](uint16_t v) { tiff += char(v & 0xFF), tiff += char(v >> 8); };
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) tiff += char((v >> (8 * i)) & 0xFF);
  };
  const uint16_t tags[][3] = {{256, 4, 0}, {257, 4, 1}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                              {273, 4, 2}, {277, 3, 1}, {278, 4, 1}, {279, 4, 1}};
  put16(9);
  for (const auto& t : tags) {
    put16(t[0]);
    put16(t[1]);
    put32(1);
    const uint32_t value = t[0] == 256 ? width : t[0] == 257 ? height : t[0] == 273 ? 8 + 2 + 9 * 12 + 4 : t[2];
    if (t[1] == 3) {
      put16(static_cast<uint16_t>(value));
      put16(0);
    } else {
      put32(value);
    }
  }
  put32(0);
  tiff += char(0x80);
  if (tiff.size() % 2) tiff += char(0);
  std::string seed;
  seed += char((tiff.size() - 8) / 2);
  seed += char(3);  // pieces of 16 bytes
  seed += tiff;
  for (size_t i = 0; i < wordBytes; ++i) seed += char((i * 37) & 0xFF);
  seed += char(turn);
  seed += char(stretch);
  return seed;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("live_8x4", LiveSeed(8, 4, 8 * 4 * 2, 1, 0)),
      TextSeed("live_6x2_stretched", LiveSeed(6, 2, 6 * 2 * 2 + 10, 3, 1)),
      TextSeed("live_half_picture", LiveSeed(8, 4, 8 * 2, 0, 0)),
      TextSeed("live_refused_size", LiveSeed(4096, 4096, 64, 2, 1)),
  };
}
