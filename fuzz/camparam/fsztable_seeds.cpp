// Frame-size table texts: plain tables, a custom entry, records of the wrong length, empty
// pieces and numbers beyond 32 bits.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1 500 500 1024x1024 0 1024 1024 0,2 1000 1000 640x480 0 480 640 0",
      "1 2000 2000 512x512 0 512 512 0,2 2000 2000 640x480 0 480 640 0,3 2000 2000 1024x512 0 "
      "512 1024 0",
      "0 4000 4000* 1000x500* 0 500 1000 0,1 4000 4000 1024x1000 0 1000 1024 0",
      "1 500 500 1024x1024 0 1024 1024",
      "1 500  500 1024x1024 0 1024 1024 0",
      ",,1 50 50 128x128 0 128 128 0,",
      "99999999999 -99999999999 x x 0 0 0 0",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("table" + std::to_string(n++), text));
  return seeds;
}
