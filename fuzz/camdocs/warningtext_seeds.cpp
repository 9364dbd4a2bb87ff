// Camera warning texts as the V5 camera server sends them, and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "11,Temperature,HIGH", "1,Fan,STOP", "45,Battery,LOW", "3,Fan", "3,Fan,STOP,extra",
      ",,", "99999999999999999999,x,y", "-7,a,b", "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("warning" + std::to_string(n++), text));
  return seeds;
}
