#include "jd_pkvd_fc/fc/LPF.h"

namespace jd_pkvd_fc {

bool LPF::Init(const int16_t* source, int width, int rows) {
  source_ = source;
  width_ = width;
  rows_ = rows;
  divisor_ = 8;
  return true;
}

bool LPF::Apply(int16_t* target) const {
  if (source_ == nullptr || target == nullptr || width_ <= 0 || rows_ < 0) return false;
  const int w = width_;
  for (int i = 0; i < rows_; ++i) {
    const int16_t* mid = source_ + static_cast<long long>(i) * w;
    const int16_t* up = mid - w;
    const int16_t* down = mid + w;
    int16_t* out = target + static_cast<long long>(i) * w;
    for (int j = 0; j < w; ++j) {
      // (0 1 0) (1 4 1) (0 1 0)
      const int32_t sum = up[j] + mid[j - 1] + 4 * mid[j] + mid[j + 1] + down[j];
      out[j] = static_cast<int16_t>(sum / 8);
    }
  }
  return true;
}

}  // namespace jd_pkvd_fc
