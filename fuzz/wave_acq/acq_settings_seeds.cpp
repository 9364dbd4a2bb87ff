// Device settings and configuration sets: repeated channel numbers, counts beyond the sections,
// names joined with empty parts.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("device.ini", "[ADDEV]\nFREQ_SAMPLE=1000\nUSE_CHANNELS=3\nDEV_NAME=DT9834(00)\n[ADCH_0]\nCH_NO=3\n"
                             "CH_VRANGE=1\nCH_NAME=Force\n[ADCH_1]\nCH_NO=3\nPHYVAL1=1.5\n[ADCH_2]\nCH_NO=-7\n"),
      TextSeed("set.ini", "[AD]\nDEVICES=9\nDEV_NAME=A,,B,\n[DEV0]\nUSE_CHANNELS=99999\n[DEV0_ADCH_0]\nCH_NO=1\n"
                          "[DEV1]\nUSE_CHANNELS=-4\n"),
  };
}
