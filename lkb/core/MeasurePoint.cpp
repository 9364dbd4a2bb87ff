#include "lkb/core/MeasurePoint.h"

#include <cmath>

#include "lkb/core/Formulas.h"

namespace lkb {
namespace {

// Rounds halves to the even neighbour (the default rounding mode).
int32_t roundEven32(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

TMeasurePoint mainViewPoint(int32_t x, int32_t y, int32_t frameNumber, float time) {
  return {x, y, static_cast<float>(x), static_cast<float>(y), frameNumber, time};
}

TMeasurePoint zoomViewPoint(float subX, float subY, int32_t frameNumber, float time) {
  return {roundEven32(subX), roundEven32(subY), subX, subY, frameNumber, time};
}

PixelPos mainViewToPixel(int mouseX, int mouseY, double zoom, double scrollX, double scrollY) {
  return {static_cast<int32_t>(std::trunc(mouseX / zoom) + std::trunc(scrollX)),
          static_cast<int32_t>(std::trunc(mouseY / zoom) + std::trunc(scrollY))};
}

PixelPos imageToMainView(float subX, float subY, double zoom, double scrollX, double scrollY) {
  return {roundEven32((subX - scrollX) * zoom), roundEven32((subY - scrollY) * zoom)};
}

SubPixelPos zoomViewToSubPixel(int mouseX, int mouseY, double factor, double zoomScrollX,
                               double zoomScrollY) {
  return {static_cast<float>(mouseX / factor + zoomScrollX),
          static_cast<float>(mouseY / factor + zoomScrollY)};
}

PixelPos zoomFollowOffset(int mouseX, int mouseY, double zoom, double scrollX, double scrollY,
                          int zoomWidth, int zoomHeight, double factor) {
  return {roundEven32(mouseX / zoom + scrollX - zoomWidth / factor / 2),
          roundEven32(mouseY / zoom + scrollY - zoomHeight / factor / 2)};
}

SubPixelPos shiftConstrained(SubPixelPos p, SubPixelPos q) {
  // Straight above or below p the horizontal ray has no length; the pointer then asks for the
  // vertical line (taking p's row here would collapse the segment onto p).
  if (q.x == p.x) return {p.x, q.y};
  const float degrees = toDegrees(turnAngle(static_cast<long double>(p.x) - q.x, 0.0L,
                                            static_cast<long double>(p.x) - q.x,
                                            static_cast<long double>(p.y) - q.y));
  const bool vertical = (degrees > 45 && degrees < 135) || (degrees > 225 && degrees < 315);
  return vertical ? SubPixelPos{p.x, q.y} : SubPixelPos{q.x, p.y};
}

}  // namespace lkb
