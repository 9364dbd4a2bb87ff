// Download folders as listings: numbered, automatic, prefixed, used-up and odd names.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const listings[] = {
      "CamA-N007.pkv\nCamA.pkv\nCamA-N003-A.pkv",
      "CamA\nCamA-N002\nCamA-N2147483647.avi",
      "CamA-N99999999999999999999.pkv\nCamA-N.pkv",
      "P_CamA-C03-M002-N004-A.pkv\nP_(Dup)CamA.pkv\nP_(Dup2)CamA.pkv",
      "Take\nTake.pkv\nTake001.pkv\nTake999.pkv",
      "\xe3\x82\xab\xe3\x83\xa1\xe3\x83\xa9-N001.pkv\n-N5\n.pkv\n-A",
      "(Dup\n_\n__x-N-A.avi\nx.y.z-N01-A",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : listings) seeds.push_back(TextSeed("listing" + std::to_string(n++), text));
  return seeds;
}
