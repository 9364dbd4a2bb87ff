// Network texts as the WK-1 reports them, and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "00:11:22:33:44:55 192.168.0.10/255.255.255.0 192.168.0.1",
      "  00:11:22:33:44:55   10.0.0.5/255.0.0.0  10.0.0.1 ",
      "00:11:22:33:44:55 192.168.0.10/255.255.255.0",
      "a b/c/d e",
      "a //b c",
      "a b c d",
      "a b/ c",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("network" + std::to_string(n++), text));
  return seeds;
}
