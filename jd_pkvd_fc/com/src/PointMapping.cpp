#include "jd_pkvd_fc/com/src/PointMapping.h"

#include <cmath>

namespace jd_pkvd_fc {

Point16 RotatePoint(int angle, Point16 p) {
  const double theta = angle * static_cast<double>(3.1415f) / 180.0;
  const int32_t c = static_cast<int32_t>(std::cos(theta) * 4096);
  const int32_t s = static_cast<int32_t>(std::sin(theta) * 4096);
  const int32_t x = p.x, y = p.y;
  return {static_cast<int16_t>((c * x - s * y + 2048) >> 12),
          static_cast<int16_t>((c * y + s * x + 2048) >> 12)};
}

Point16 MirrorPoint(int angle, int w, int h, Point16 p) {
  switch (angle) {
    case 0: p.y = static_cast<int16_t>(h - p.y - 1); break;
    case 90: p.y = static_cast<int16_t>(-p.y); break;
    case 180:
      p.x = static_cast<int16_t>(p.x + 1 - w);
      p.y = static_cast<int16_t>(-p.y);
      break;
    case 270:
      p.x = static_cast<int16_t>(p.x + 1 - w);
      p.y = static_cast<int16_t>(h - p.y - 1);
      break;
    default: break;
  }
  return p;
}

}  // namespace jd_pkvd_fc
