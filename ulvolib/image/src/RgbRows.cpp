// DibToTopDownRgb (VeyTiffFile.h) written once over Highway and compiled for SSE4, AVX2 and
// AVX-512 on x86-64 and for NEON and SVE on Arm, the best the processor has taken at run time:
// a vector of pixels a step, its blue, green and red bytes taken apart and put together again
// the other way round.
#include "ulvolib/image/VeyTiffFile.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ulvolib/image/src/RgbRows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace ulvo {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void TopDownRgbRows(const uint8_t* bits, uint32_t width, uint32_t height, size_t stride, uint8_t* out) {
  const size_t rowBytes = size_t{width} * 3;
#if HWY_TARGET != HWY_SCALAR
  const hn::ScalableTag<uint8_t> d;
  const size_t lanes = hn::Lanes(d);
#endif
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* src = bits + static_cast<size_t>(height - 1 - r) * stride;
    uint8_t* dst = out + static_cast<size_t>(r) * rowBytes;
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    for (; x + lanes <= width; x += lanes) {
      hn::Vec<decltype(d)> b, g, red;
      hn::LoadInterleaved3(d, src + 3 * x, b, g, red);
      hn::StoreInterleaved3(red, g, b, d, dst + 3 * x);
    }
#endif
    // The last pixels (all of them without a vector unit) one at a time.
    for (; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace ulvo
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ulvo {

HWY_EXPORT(TopDownRgbRows);

void DibToTopDownRgb(const uint8_t* bits, uint32_t width, uint32_t height, size_t stride, uint8_t* out) {
  HWY_DYNAMIC_DISPATCH(TopDownRgbRows)(bits, width, height, stride, out);
}

}  // namespace ulvo
#endif  // HWY_ONCE
