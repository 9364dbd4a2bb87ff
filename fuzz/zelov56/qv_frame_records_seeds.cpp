// QV frame records: stamps before and after the image, a B1S4 block read in pieces, a record
// too small for its block; the three strategies over whole, split and one-byte replies.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  auto seed = [](std::string name, uint16_t word, uint16_t piece, uint16_t order, bool b1s4, uint16_t record,
                 uint8_t strategy, uint8_t first, uint8_t second, uint8_t frameBytes, std::vector<uint8_t> replies) {
    std::vector<uint8_t> b = {uint8_t(word >> 8), uint8_t(word), uint8_t(piece >> 8), uint8_t(piece),
                              uint8_t(order >> 8), uint8_t(order), uint8_t(b1s4 ? 1 : 0), 2,
                              uint8_t(record >> 8), uint8_t(record), strategy, first, second, frameBytes};
    b.insert(b.end(), replies.begin(), replies.end());
    return fuzz::Seed{std::move(name), b};
  };
  return {
      seed("stamp-before-t3", 1, 0, 0, false, 800, 0, 5, 2, 4, {8, 8, 6, 39}),
      seed("stamp-after-khed", 4, 16, 0x2000, false, 800, 1, 8, 3, 3, {1, 1, 1, 30, 7, 0, 39}),
      seed("b1s4-pieces-khed-t3", 4, 20, 0x3000, true, 2000, 2, 4, 4, 5, {13, 13, 13, 13}),
      seed("record-too-small", 1, 0, 0, true, 100, 0, 0, 3, 2, {6, 6}),
  };
}
