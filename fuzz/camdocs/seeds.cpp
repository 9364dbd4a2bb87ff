// Time-stamp texts as the camera sends them (16 groups of four digits), and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "0000 0000 0019 0064 0019 0064 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000",
      "0000 0000 F9FB 8384 F9FB 8384 0000 0000 0000 0000 0000 0000 0000 0000 0000 FFFF",
      "0a1B",
      "abc",
      "0a1G",
      "",
      "  ",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("stamp" + std::to_string(n++), text));
  return seeds;
}
