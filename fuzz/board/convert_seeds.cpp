// Frames of 64 x 16 pixels: plain, with matrix, gains and picture registers, with tone and
// fixed-pattern tables.

#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "platform/board/ktrb.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const int w = 64, h = 16;
  for (const uint8_t extras : {0, 7}) {
    Seed s{extras ? "tables" : "plain", {1, 7}};
    const std::vector<std::pair<int, uint16_t>> regs = {
        {KTRB_REG_FILTER_PTN, 2}, {KTRB_REG_LEVEL_TOP, 1023}, {KTRB_REG_COLORF, 1}, {KTRB_REG_BLACK, 0x1F0},
        {KTRB_REG_LPF, 1},        {KTRB_REG_MATRIX_ON, 1},    {KTRB_REG_GAIN_R, 160}, {KTRB_REG_GAIN_B, 100},
        {KTRB_REG_CHROMA, 120},   {KTRB_REG_HUE, 0xFF0},      {KTRB_REG_BRIGHTNESS, 20}, {KTRB_REG_CONTRAST, 140}};
    s.bytes.push_back(static_cast<uint8_t>(regs.size()));
    for (const auto& [reg, value] : regs) {
      s.bytes.push_back(static_cast<uint8_t>(reg / 4));
      s.bytes.push_back(static_cast<uint8_t>(value >> 8));
      s.bytes.push_back(static_cast<uint8_t>(value));
    }
    s.bytes.push_back(extras);
    if (extras & 1)
      for (uint32_t i = 0; i < KTRB_LUT_ENTRIES; ++i) {
        const uint32_t v = (i / 4) * 0x010101u;
        for (int k = 0; k < 4; ++k) s.bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
      }
    for (int table = 0; table < ((extras & 6) ? 2 : 0); ++table)
      for (int i = 0; i < w * h; ++i) {
        const uint16_t word = table == 0 ? static_cast<uint16_t>((i % 7 == 0 ? 0x0800 : 0) | (i % 5)) : 512;
        s.bytes.push_back(static_cast<uint8_t>(word >> 8)), s.bytes.push_back(static_cast<uint8_t>(word));
      }
    for (int i = 0; i < w * h * 10 / 8; ++i) s.bytes.push_back(static_cast<uint8_t>(i * 13));
    seeds.push_back(std::move(s));
  }
  return seeds;
}
