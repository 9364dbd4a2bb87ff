// Event-time sections of one and of three events (exposure fractions over frame ranges).

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSeeds.h"

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const uint16_t events : {1, 3}) {
    Seed s{"etim" + std::to_string(events), std::vector<uint8_t>(64, 0)};
    s.bytes[0] = 'E', s.bytes[1] = 'T', s.bytes[2] = 'I', s.bytes[3] = 'M';
    s.bytes[50] = static_cast<uint8_t>(events >> 8), s.bytes[51] = static_cast<uint8_t>(events);
    for (uint32_t i = 0; i < events; ++i) {
      Put32(s.bytes, 1), Put32(s.bytes, 1000 * (i + 1));              // exposure 1/1000, 1/2000 ...
      Put32(s.bytes, static_cast<uint32_t>(int32_t(i) * 100 - 50)), Put32(s.bytes, i * 100 + 49);  // frames
    }
    seeds.push_back(std::move(s));
  }
  return seeds;
}
