#include "jd_pkvd_fc/fc/ViEnhance.h"

namespace jd_pkvd_fc {

bool ViEnhance::SetLevel(int level) {
  static constexpr int32_t kPresets[9][5] = {
      {0, 0, 50, 0, 0},       {0, -15, 80, -15, 0},    {0, -25, 100, -25, 0},
      {-10, -40, 150, -40, -10}, {5, 10, 20, 10, 5},   {0, 10, 30, 10, 0},
      {0, -8, 66, -8, 0},     {-10, -25, 120, -25, -10}, {-25, -50, 200, -50, -25}};
  level_ = level;
  if (level < 0 || level > 8) {
    // No taps: the per-frame pass leaves the luminance as it is.
    ResizeKernels(0, 0);
    return true;
  }
  ResizeKernels(5, 5);
  return SetKernelA(kPresets[level], 5, 100) && SetKernelB(kPresets[level], 5, 100);
}

int ViEnhance::LevelOfSetting(int setting) {
  switch (setting) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 11: return 4;
    case 12: return 5;
    case 13: return 6;
    case 14: return 7;
    case 15: return 8;
    default: return 0;
  }
}

}  // namespace jd_pkvd_fc
