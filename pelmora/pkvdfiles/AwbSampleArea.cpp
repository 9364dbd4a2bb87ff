#include "pelmora/pkvdfiles/AwbSampleArea.h"

#include <algorithm>

namespace pelmora {

bool ComputeAwbSampleRect(const AwbSampleInput& in, AwbSampleRect& out) {
  int64_t x0 = in.x0, y0 = in.y0, x1 = in.x1, y1 = in.y1;
  if (x0 == x1 && y0 == y1) {
    x1 = x0 + in.clickWidth;
    y1 = y0 + in.clickHeight;
  }
  const int64_t W = in.width, H = in.height;
  // Back from the cut-out canvas to the developed image.
  const int64_t s = in.cutOut && in.zoomPercent > 0 ? 100 / in.zoomPercent : 1;
  x0 *= s, y0 *= s, x1 *= s, y1 *= s;
  const int64_t dx = int64_t{in.offsetX} * s, dy = int64_t{in.offsetY} * s;
  if (dx > 0) x0 -= dx, x1 -= dx;
  if (dy > 0) y0 -= dy, y1 -= dy;
  int64_t l = std::max<int64_t>(std::min(x0, x1), 0), r = std::min(std::max(x0, x1), W - 1);
  int64_t t = std::max<int64_t>(std::min(y0, y1), 0), b = std::min(std::max(y0, y1), H - 1);
  if (t >= H || l >= W || r < l || b < t) return false;
  // Back to the sensor's orientation.
  int64_t w = W, h = H;
  int64_t L = l, R = r, T = t, B = b;
  switch (in.rotation) {
    case 90:
      L = t, R = b, T = W - 1 - r, B = W - 1 - l;
      w = H, h = W;
      break;
    case 180:
      L = W - 1 - r, R = W - 1 - l, T = H - 1 - b, B = H - 1 - t;
      break;
    case 270:
      L = H - 1 - b, R = H - 1 - t, T = l, B = r;
      w = H, h = W;
      break;
    default:
      break;
  }
  if (in.flipTopBottom) {
    const int64_t top = h - 1 - B, bottom = h - 1 - T;
    T = top, B = bottom;
  }
  if (in.flipLeftRight) {
    const int64_t left = w - 1 - R, right = w - 1 - L;
    L = left, R = right;
  }
  out = {static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R), static_cast<int32_t>(B)};
  return true;
}

}  // namespace pelmora
