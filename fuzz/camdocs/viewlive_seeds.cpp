// Live information texts for the view's readers: ordinary ones, a camera at 270 degrees, no
// scale, no centre mark, and numbers beyond 32 bits.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "0,0,0,00:00:01,1280,1024,0,0,32768,32768,-1,-1,x,VIEW,0",
      "0,0,0,00:00:01,640,480,16,8,65536,65536,320,240,x,VIEW,0",
      "0,0,0,t,640,480,0,0,0,0,-1,-1",
      "0,0,0,t,99999999999999999999,-99999999999999999999,1,1,1,1,9223372036854775807,-9",
      ",,,,,,,,,,,",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("viewlive" + std::to_string(n++), text));
  return seeds;
}
