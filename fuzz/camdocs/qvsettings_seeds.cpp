// QV identity and setting texts as the camera sends them (network settings, versions, battery
// states, custom shutters, shutter lists, memory partitions), and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "0011AABBCCDD 192.168.0.10/24 192.168.0.1",
      "1.03 2.10",
      "AC 80%",
      "125 1000000000 0",
      "1 3 0",
      "12.5",
      "OPEN 1/1000 1/2000 1/5000",
      "16GBx2 8GBx4 ALL",
      "99999999999999999999 -99999999999 x",
      "\xff\xff\xff\xff\xff\xff\xff\x7f",
      "   ",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("qvsetting" + std::to_string(n++), text));
  return seeds;
}
