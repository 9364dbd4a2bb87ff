#include "jd_pkvd_fc/fc/F2JdEnhance.h"

namespace jd_pkvd_fc {

namespace {
// One set serves both directions at every level.
constexpr int32_t kLevels[8][5] = {
    {0, 0, 50, 0, 0},         {0, -25, 100, -25, 0},     {-25, -50, 200, -50, -25},
    {5, 10, 20, 10, 5},       {0, 10, 30, 10, 0},        {0, -10, 70, -10, 0},
    {-10, -20, 110, -20, -10}, {-25, -50, 200, -50, -25},
};
}  // namespace

bool F2JdEnhance::SetLevel(int level) {
  if (level < 0 || level > 7) {
    kernelA_.divisor = 100;
    kernelB_.divisor = 100;
    return true;
  }
  level_ = level;
  const bool a = SetKernelA(kLevels[level], 5, 100);
  const bool b = SetKernelB(kLevels[level], 5, 100);
  return a && b;
}

}  // namespace jd_pkvd_fc
