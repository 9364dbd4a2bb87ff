#pragma once
// Copying an image turned by a right angle.

#include <cstddef>

namespace jd_pkvd_fc {

// Copies a w × h image of n elements a pixel from `src` (row after row) into `dst` turned by
// `angle` (0, 90, 180, 270; any other copies nothing), adding `offset` to every element.
template <class T>
void RotatedCopy(int angle, int w, int h, int n, const T* src, T* dst, int offset) {
  if (w <= 0 || h <= 0 || n <= 0) return;
  ptrdiff_t start, pixelStep, rowStep;
  const ptrdiff_t W = w, H = h, N = n;
  switch (angle) {
    case 0: start = 0; pixelStep = N; rowStep = N * W; break;
    case 90: start = N * (H - 1); pixelStep = N * H; rowStep = -N; break;
    case 180: start = N * (H * W - 1); pixelStep = -N; rowStep = -N * W; break;
    case 270: start = N * H * (W - 1); pixelStep = -N * H; rowStep = N; break;
    default: return;
  }
  for (ptrdiff_t row = 0; row < H; ++row) {
    T* out = dst + start + row * rowStep;
    for (ptrdiff_t col = 0; col < W; ++col, out += pixelStep, src += N)
      for (ptrdiff_t k = 0; k < N; ++k) out[k] = static_cast<T>(src[k] + offset);
  }
}

}  // namespace jd_pkvd_fc
