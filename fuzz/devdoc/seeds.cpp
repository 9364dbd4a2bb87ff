// Options files with camera-type tables, and camera texts of memory partitions and rotations.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "[DEFINE_DEFTYPE]\nCOUNT=2\nTBL0=QV-2, DA-8 ,DE-5\nTBL1=DA-8\n[TBL0]\nFRAME_RATE=a,,b,\n",
      "[DEFINE_DEFTYPE]\nCOUNT=99999999\nTBL0=,,,\n[TBL0]\nFRAME_RATE=,\n",
      "[DEFINE_DEFTYPE]\r\nCOUNT=1\r\nTBL0=DA-8\r\n[TBL0]\r\nFRAME_RATE=1000, 2000\r\n",
      "8GBx4",
      "x",
      "1x2x99999999999999",
      "90 V",
      "270  B extra",
      "  H",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("text" + std::to_string(n++), text));
  return seeds;
}
