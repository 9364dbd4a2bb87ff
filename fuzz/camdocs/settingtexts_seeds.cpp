// QV setting texts as the camera sends them (custom frame sizes, frame-size lists, scroll
// positions) with warning display texts, and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "2000 2000 1024x512 1024 512 1024 512|96",
      "C 500 X 512x256,0 25 1 1280x1024,1 50 2 640x480|99",
      "120 40|65535",
      "120|",
      "99999999999999999999 1 2x3|-1",
      ",,,|\x01\x02",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("setting" + std::to_string(n++), text));
  return seeds;
}
