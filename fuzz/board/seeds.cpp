// Logic files: a well-formed one, one whose check value is wrong and one whose header line is
// broken.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  // The CRC-32 of the bytes 00 to 0f and ff is 0x1cadc5f0.
  return {TextSeed("logic.pld", "KTRB-PLD\n00 01 02 03 04 05 06 07\n08090a0b0c0d0e0f\r\n\tFF\nEND 17 1cadc5f0\n"),
          TextSeed("damaged.pld", "KTRB-PLD\n00 01 02 03 04 05 06 07\n08090a0b0c0d0e0f\r\n\tFE\nEND 17 1cadc5f0\n"),
          TextSeed("broken.pld", "KTRB-PL\n0001\n")};
}
