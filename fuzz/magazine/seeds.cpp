// DM-files of one scene of each kind the directory knows, from the test fixture's layout.

#include <string>

#include "fuzz/common/FuzzSeeds.h"
#include "jd_pkvd_fc/magazine/testing/MagazineFixture.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const char* code : {"vi  ", "Vi  ", "vir2", "ebra", "v2s ", "v3  "}) {
    std::string name = std::string(code) + ".dm";
    for (char& c : name)
      if (c == ' ') c = '_';
    seeds.push_back({name, jd_pkvd_fc::testing::MagazineFile(code)});
  }
  return seeds;
}
