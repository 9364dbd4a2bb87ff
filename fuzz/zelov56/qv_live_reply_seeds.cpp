// QV live replies: a 60-byte header with an 8-bit bitmap picture of 4 x 2 pixels (kind 2), its
// date-time and state, and headers of the two years that mean no time; a YC picture of 4 x 2
// pixels in two replies (the TIFF header part with the first two words, then the last two).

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

// A kind-0 reply: with `tiff` a little-endian TIFF header part of a 4 x 2 YC picture whose strip
// is the two words that follow it; without, only the two words.
std::vector<uint8_t> YcReply(bool tiff) {
  std::vector<uint8_t> part;
  if (tiff) {
    const uint16_t entries[][2] = {{256, 4}, {257, 4}, {258, 3}, {262, 3}, {273, 4}, {277, 3}, {279, 4}};
    const uint32_t values[] = {4, 2, 8, 6, 0, 3, 8};
    const size_t count = sizeof values / sizeof values[0];
    part.assign((8 + 2 + 12 * count + 4 + 3) / 4 * 4, 0);
    auto le16 = [&](size_t at, uint32_t v) { part[at] = uint8_t(v), part[at + 1] = uint8_t(v >> 8); };
    auto le32 = [&](size_t at, uint32_t v) { le16(at, v & 0xFFFF), le16(at + 2, v >> 16); };
    part[0] = part[1] = 'I';
    le16(2, 42);
    le32(4, 8);
    le16(8, count);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = 10 + 12 * i;
      le16(at, entries[i][0]);
      le16(at + 2, entries[i][1]);
      le32(at + 4, 1);
      const uint32_t v = entries[i][0] == 273 ? static_cast<uint32_t>(part.size()) : values[i];
      if (entries[i][1] == 3) le16(at + 8, v);
      else le32(at + 8, v);
    }
  }
  std::vector<uint8_t> r = Reply(0, 2024);
  r.resize(1 + 60);
  Put32(r, 1 + 52, static_cast<uint32_t>(part.size()));
  Put32(r, 1 + 56, 8);
  r.insert(r.end(), part.begin(), part.end());
  for (uint8_t b : {40, 60, 128, 128, 80, 100, 128, 128}) r.push_back(b);
  return r;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {{"kind2", Reply(2, 2024)},        {"kind2-turned", Reply(2 + 6, 2024)},
          {"kind1-no-time", Reply(1, 0)},   {"kind2-dashes", Reply(2, 65535)},
          {"kind0-first-part", YcReply(true)}, {"kind0-second-part", YcReply(false)}};
}
