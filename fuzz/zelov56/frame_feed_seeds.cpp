// Frame loops of small frames in replies of whole frames, of one byte, of sizes that split
// frames, with an empty reply and with more data than the total.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  auto seed = [](std::string name, uint8_t frameBytes, uint8_t total, std::vector<uint16_t> replies) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(frameBytes - 1), total};
    for (uint16_t r : replies) {
      bytes.push_back(static_cast<uint8_t>(r >> 8));
      bytes.push_back(static_cast<uint8_t>(r));
    }
    return fuzz::Seed{std::move(name), bytes};
  };
  return {
      seed("whole-frames", 10, 5, {10, 20, 10, 10}),
      seed("one-byte", 4, 3, std::vector<uint16_t>(14, 1)),
      seed("straddling", 9, 6, {5, 13, 0, 7, 40}),
      seed("past-the-total", 8, 2, {100}),
  };
}
