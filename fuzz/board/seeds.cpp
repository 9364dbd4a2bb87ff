// Logic files: a well-formed one and one whose header line is broken.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {TextSeed("logic.pld", "KTRB-PLD\n00 01 02 03 04 05 06 07\n08090a0b0c0d0e0f\r\n\tFF\n"),
          TextSeed("broken.pld", "KTRB-PL\n0001\n")};
}
