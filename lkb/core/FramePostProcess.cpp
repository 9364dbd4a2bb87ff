#include "lkb/core/FramePostProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace lkb {

PostProcess PostProcess::fromFcv(const TFcv& fcv) {
  PostProcess p;
  p.flip = fcv.flip();
  p.mirror = fcv.mirror();
  p.angle = fcv.angle();
  p.cutOut = fcv.cutOutPresent();
  if (p.cutOut) p.cutRect = fcv.cutOutRect();
  p.scale = fcv.scale();
  return p;
}

void flipTopBottom(Rgb24Frame& frame) {
  const size_t row = static_cast<size_t>(frame.width) * 3;
  for (int y = 0; y < frame.height / 2; ++y)
    std::swap_ranges(frame.pixel(0, y), frame.pixel(0, y) + row, frame.pixel(0, frame.height - 1 - y));
}

void mirrorLeftRight(Rgb24Frame& frame) {
  for (int y = 0; y < frame.height; ++y) {
    uint8_t* a = frame.pixel(0, y);
    uint8_t* b = frame.pixel(frame.width - 1, y);
    for (; a < b; a += 3, b -= 3) {
      std::swap(a[0], b[0]);
      std::swap(a[1], b[1]);
      std::swap(a[2], b[2]);
    }
  }
}

Rgb24Frame rotated(const Rgb24Frame& src, int degrees) {
  const int d = ((degrees % 360) + 360) % 360;
  const int w = src.width, h = src.height;
  if (d == 0) return src;
  if (d == 180) {
    Rgb24Frame out(w, h);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = src.pixel(0, y);
      uint8_t* o = out.pixel(w - 1, h - 1 - y);
      for (int x = 0; x < w; ++x, s += 3, o -= 3) std::memcpy(o, s, 3);
    }
    return out;
  }
  if (d == 90 || d == 270) {
    Rgb24Frame out(h, w);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = src.pixel(0, y);
      for (int x = 0; x < w; ++x, s += 3) {
        // Counterclockwise on the screen: the top row becomes the left column, read upwards.
        const int ox = d == 90 ? y : h - 1 - y;
        const int oy = d == 90 ? w - 1 - x : x;
        std::memcpy(out.pixel(ox, oy), s, 3);
      }
    }
    return out;
  }
  const double r = d * 3.14159265358979323846 / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  const int ow = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s)));
  const int oh = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c)));
  Rgb24Frame out(ow, oh);
  const double cx = w / 2.0, cy = h / 2.0, ocx = ow / 2.0, ocy = oh / 2.0;
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      // Screen y grows downwards, so a counterclockwise turn maps back with these signs.
      const double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
      const double sx = dx * c - dy * s + cx, sy = dx * s + dy * c + cy;
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      if (ix >= 0 && iy >= 0 && ix < w && iy < h) std::memcpy(out.pixel(x, y), src.pixel(ix, iy), 3);
    }
  }
  return out;
}

Rgb24Frame cutOut(const Rgb24Frame& src, const CutRect& rect) {
  const int w = std::abs(rect.right - rect.left), h = std::abs(rect.bottom - rect.top);
  if (w == 0 || h == 0) return src;
  const int left = std::min(rect.left, rect.right), top = std::min(rect.top, rect.bottom);
  Rgb24Frame out(w, h);
  const int x0 = std::max(0, left), x1 = std::min(src.width, left + w);
  if (x0 >= x1) return out;
  for (int y = 0; y < h; ++y) {
    const int sy = top + y;
    if (sy < 0 || sy >= src.height) continue;
    std::memcpy(out.pixel(x0 - left, y), src.pixel(x0, sy), static_cast<size_t>(x1 - x0) * 3);
  }
  return out;
}

Rgb24Frame scaled(const Rgb24Frame& src, double s) {
  const int w = static_cast<int>(std::trunc(src.width * s));
  const int h = static_cast<int>(std::trunc(src.height * s));
  if (w <= 0 || h <= 0) return Rgb24Frame(std::max(w, 0), std::max(h, 0));
  Rgb24Frame out(w, h);
  std::vector<int> columns(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x)
    columns[static_cast<size_t>(x)] = std::min(src.width - 1, static_cast<int>(x / s));
  for (int y = 0; y < h; ++y) {
    const int sy = std::min(src.height - 1, static_cast<int>(y / s));
    uint8_t* o = out.pixel(0, y);
    for (int x = 0; x < w; ++x, o += 3) std::memcpy(o, src.pixel(columns[static_cast<size_t>(x)], sy), 3);
  }
  return out;
}

void postProcess(Rgb24Frame& frame, const PostProcess& p) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (p.flip) flipTopBottom(frame);
  if (p.mirror) mirrorLeftRight(frame);
  if (p.angle != 0) frame = rotated(frame, -p.angle);
  if (p.cutOut) frame = cutOut(frame, p.cutRect);
  if (p.scale != 1.0) frame = scaled(frame, p.scale);
}

}  // namespace lkb
