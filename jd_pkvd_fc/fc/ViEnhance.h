#pragma once
// The enhancer of the pen-camera and Vi converters: one five-tap kernel in 1/100 given to both
// directions, nine presets (levels 4 and 5 soften, the others sharpen; every kernel sums to
// 50, so flat areas stay flat). Levels above 8 give both kernels no taps, and the luminance
// then passes unfiltered.

#include "jd_pkvd_fc/fc/Enhancer.h"

namespace jd_pkvd_fc {

class ViEnhance : public CEnhance {
 public:
  bool SetLevel(int level) override;
  // The enhancement level of a setting: 2 -> 1, 4 -> 2, 6 -> 3, 11..15 -> 4..8, else 0.
  static int LevelOfSetting(int setting);
};

}  // namespace jd_pkvd_fc
