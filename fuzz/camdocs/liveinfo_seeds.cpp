// Live information texts as the V5 camera server sends them, with photo areas, and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1,2,40,00:00:01,1280,1024,0,0,32768,32768,-1,-1,x,READY,1,a,b,c,d,e,0|0 0 100 50",
      "1,0,0,00:00:01,640,480,16,8,65536,65536,320,240,x,VIEW,0|10 20 100 50",
      "1,0,0,t,1280,1024,-1,0,32768,32768|1 2 3",
      "1,,,,,,,,,,,|",
      "1,0,0,t,99999999999999999999,1024,0,0,1,1,9223372036854775807,-9|9 9 9999999999 1",
      ",,,",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("live" + std::to_string(n++), text));
  return seeds;
}
