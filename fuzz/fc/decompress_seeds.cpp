// One 32 x 16 frame for each decompressor and depth, with two order words: the eight header
// bytes of the harness, then stored bytes enough for the widest coding.

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (uint8_t kind = 0; kind < 8; ++kind) {
    for (const uint8_t bits : {8, 10, 12}) {
      for (const uint16_t order : {0x0000, 0x00E4}) {
        Seed s{"kind" + std::to_string(kind) + "-" + std::to_string(bits) + "-" + std::to_string(order),
               {kind, 8, 2, bits, static_cast<uint8_t>(order >> 8), static_cast<uint8_t>(order), 4, 2}};
        for (int i = 0; i < 32 * 16 * 2; ++i) s.bytes.push_back(static_cast<uint8_t>(i * 29 + 7));
        seeds.push_back(std::move(s));
      }
    }
  }
  return seeds;
}
