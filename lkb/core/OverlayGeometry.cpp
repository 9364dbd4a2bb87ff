#include "lkb/core/OverlayGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lkb {
namespace {

// Halves to the even neighbour; values past the int range are clamped.
int roundEven(double v) {
  if (!(v == v)) return 0;
  v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
  return static_cast<int>(std::nearbyint(v));
}

void linesAlong(int start, int step, int last, const auto& add) {
  for (long long p = start; p <= last; p += step) {
    if (p >= 0) add(static_cast<int>(p));
  }
  for (long long p = static_cast<long long>(start) - step; p >= 0; p -= step) {
    if (p <= last) add(static_cast<int>(p));
  }
}

}  // namespace

std::vector<ViewLine> tileLines(const ViewPlacement& view, int originX, int originY, int distance) {
  std::vector<ViewLine> lines;
  if (distance < 1) return lines;
  const int w = roundEven(view.frameWidth * view.zoom);
  const int h = roundEven(view.frameHeight * view.zoom);
  if (w < kMinTiledViewSize || h < kMinTiledViewSize) return lines;
  const int step = roundEven(view.zoom * distance);
  if (step < 1) return lines;  // a zoom so small that the lines would meet
  const int x0 = roundEven(view.zoom * originX) - roundEven(view.zoom * view.scrollX);
  const int y0 = roundEven(view.zoom * originY) - roundEven(view.zoom * view.scrollY);
  linesAlong(x0, step, w - 1, [&](int x) { lines.push_back({x, 0, x, h - 1}); });
  linesAlong(y0, step, h - 1, [&](int y) { lines.push_back({0, y, w - 1, y}); });
  return lines;
}

std::vector<ViewRect> circleRects(const ViewPlacement& view, int centreX, int centreY, int step) {
  std::vector<ViewRect> rects;
  if (step < 1) return rects;
  const double z = view.zoom;
  const int e = roundEven(view.scrollX * z);
  const int f = roundEven(view.scrollY * z);
  const int w = roundEven(view.frameWidth * z);
  const int h = roundEven(view.frameHeight * z);
  const int grow = roundEven(z * step);
  if (grow < 1) return rects;
  ViewRect r{roundEven((centreX - step) * z - e), roundEven(z * (centreY - step) - f),
             roundEven((centreX + step) * z - e), roundEven(z * (centreY + step) - f)};
  const double reach = 1.5 * std::max(w, h);
  for (long long k = 1; static_cast<double>(grow) * k <= reach; ++k) {
    rects.push_back(r);
    r = {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
  }
  return rects;
}

int unitsToPixels(double units, float calFactor) {
  return roundEven(static_cast<double>(calFactor) * units);
}

double pixelsToUnits(int pixels, float calFactor) { return pixels / static_cast<double>(calFactor); }

}  // namespace lkb
