// Exposure colour bands: three complete bands, the same ending at 254, one colour missing,
// descending bounds, and a band count far beyond the lumas.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

namespace {

const char* const kExposureThree =
    "[EXPOSURE_COLOR]\nTABLE=3\nBRIGHTNESS_PARTITION=255\nExPosureColor1=0x0000FF\n"
    "ExPosureColor2=65280\nExPosureColor3=0xFF0000\n";

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string three = kExposureThree;
  return {
      TextSeed("three-bands", three + "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=255\n"),
      TextSeed("last-bound-254", three + "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=254\n"),
      TextSeed("colour-missing",
               "[EXPOSURE_COLOR]\nTABLE=2\nExPosureColor2=1\nExPosurePitch1=9\nExPosurePitch2=255\n"),
      TextSeed("descending", three + "ExPosurePitch1=200\nExPosurePitch2=100\nExPosurePitch3=255\n"),
      TextSeed("huge-count", "[EXPOSURE_COLOR]\nTABLE=2000000000\nBRIGHTNESS_PARTITION=0\n"),
  };
}
