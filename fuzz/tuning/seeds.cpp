// Tuning files: every key at its usual value, a partial file, unusual but valid values.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("full", "[Sensor]\nOffs.X=1\nOffs.Y=0\n[DbGain]\n0=10\n6=20\n12=40\nD=10\n"
                       "[InputGain]\nR=100\nG=100\nB=100\nD=100\n[YGain]\nD=64\nY=64\n"
                       "[Setup]\nR=15\nG=15\nB=15\nY=0\n[Offset]\nR=0\nG=0\nB=0\n"
                       "[CyGain]\nR=100\nB=100\n[CyClip]\nR=0\nB=0\n"),
      TextSeed("partial", "[InputGain]\nR=120\nB=80\n[YGain]\nY=70\n"),
      TextSeed("unusual", "[Sensor]\nOffs.X=0\nOffs.Y=1\n[DbGain]\n0=1\nD=1\n[Setup]\nR=-20\nY=30\n"
                          "[Offset]\nG=-7\n[CyClip]\nR=50\nB=-3\n"),
  };
}
