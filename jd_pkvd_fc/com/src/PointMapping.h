#pragma once
// Coordinates between the displayed orientation of a frame and the sensor's: turning a point
// with 12-bit fixed-point factors (cos and sin of angle × 3.1415 / 180, the constant held in
// single precision, so a right angle turns by factors of 4095 and 0), mirroring it for an
// angle, and copying an image turned by a right angle.

#include <cstddef>
#include <cstdint>

namespace jd_pkvd_fc {

struct Point16 {
  int16_t x = 0;
  int16_t y = 0;
};

// x' = (c x - s y + 2048) >> 12, y' = (c y + s x + 2048) >> 12 with c = trunc(cos θ × 4096) and
// s = trunc(sin θ × 4096); (0, 2048) turned by 90 gives (-2047, 0).
Point16 RotatePoint(int angle, Point16 p);
// 0: y = h - y - 1; 90: y = -y; 180: x += 1 - w, y = -y; 270: x += 1 - w, y = h - y - 1.
Point16 MirrorPoint(int angle, int w, int h, Point16 p);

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
