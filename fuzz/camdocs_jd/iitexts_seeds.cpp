// Multiple-exposure settings and gate items as a JD camera gives them, and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "4 1000", "16 9990000", "+3 500", "4  1000", "4 1000 ", "99999999999 1", "-2147483648 -1",
      "1ms", "100us", "1.25us", "0.5ms", "20ns", "2147.483648ms", "1e300ms", "nanms", "us", "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("ii" + std::to_string(n++), text));
  return seeds;
}
