// Seeds: unit attention, sense key 9 with E4, a reservation conflict without sense data, and a
// check condition with short sense data.
#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

namespace {

Seed Sense(const char* name, uint8_t status, uint8_t count, uint8_t key, uint8_t asc) {
  std::vector<uint8_t> bytes = {status, count};
  std::vector<uint8_t> sense(32, 0);
  sense[0] = 0x70;
  sense[2] = key;
  sense[12] = asc;
  bytes.insert(bytes.end(), sense.begin(), sense.end());
  return {name, bytes};
}

}  // namespace

std::vector<Seed> Seeds() {
  return {Sense("unit-attention", 2, 18, 6, 0x29), Sense("vendor-e4", 2, 18, 9, 0xE4),
          Sense("conflict", 0x18, 0, 0, 0), Sense("short-sense", 2, 8, 6, 0x29)};
}

}  // namespace fuzz
