// Progress texts of a camera's save and paths of downloaded files.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1000", "  4294967295", "120 4096", "99999999999999999999", "12abc", "",
      "/data/run.1/cam1.pkv", "/data/run.1/cam1", "cam1.pkv", "/a.b/c",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("save" + std::to_string(n++), text));
  return seeds;
}
