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
    // In tiles, so that both the rows read and the columns written stay in the cache.
    constexpr int kTile = 32;
    const size_t outRow = static_cast<size_t>(h) * 3;
    for (int ty = 0; ty < h; ty += kTile) {
      const int yEnd = std::min(h, ty + kTile);
      for (int tx = 0; tx < w; tx += kTile) {
        const int xEnd = std::min(w, tx + kTile);
        for (int y = ty; y < yEnd; ++y) {
          const uint8_t* s = src.pixel(tx, y);
          // Counterclockwise on the screen: the top row becomes the left column, read upwards.
          const int ox = d == 90 ? y : h - 1 - y;
          uint8_t* o = out.data.data() + static_cast<size_t>(ox) * 3 +
                       (d == 90 ? static_cast<size_t>(w - 1 - tx) : static_cast<size_t>(tx)) * outRow;
          const ptrdiff_t step = d == 90 ? -static_cast<ptrdiff_t>(outRow) : static_cast<ptrdiff_t>(outRow);
          for (int x = tx; x < xEnd; ++x, s += 3, o += step) {
            o[0] = s[0];
            o[1] = s[1];
            o[2] = s[2];
          }
        }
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

namespace {

// Flip, mirror and a quarter turn in one pass over the frame, in tiles so that both the rows
// read and the rows written stay in the cache.
Rgb24Frame oriented(const Rgb24Frame& src, bool flip, bool mirror, int quarterDegrees) {
  const int w = src.width, h = src.height;
  const bool swapped = quarterDegrees == 90 || quarterDegrees == 270;
  Rgb24Frame out(swapped ? h : w, swapped ? w : h);
  const ptrdiff_t outRow = static_cast<ptrdiff_t>(out.width) * 3;
  // Where the source pixel (x, y) lands, as an offset into the output.
  const auto offset = [&](int x, int y) -> ptrdiff_t {
    const int mx = mirror ? w - 1 - x : x;
    const int my = flip ? h - 1 - y : y;
    int ox = mx, oy = my;
    switch (quarterDegrees) {
      case 90: ox = my; oy = w - 1 - mx; break;      // counterclockwise on the screen
      case 180: ox = w - 1 - mx; oy = h - 1 - my; break;
      case 270: ox = h - 1 - my; oy = mx; break;
      default: break;
    }
    return oy * outRow + static_cast<ptrdiff_t>(ox) * 3;
  };
  const ptrdiff_t stepX = w > 1 ? offset(1, 0) - offset(0, 0) : 3;
  constexpr int kTile = 32;
  for (int ty = 0; ty < h; ty += kTile) {
    const int yEnd = std::min(h, ty + kTile);
    for (int tx = 0; tx < w; tx += kTile) {
      const int xEnd = std::min(w, tx + kTile);
      for (int y = ty; y < yEnd; ++y) {
        const uint8_t* s = src.pixel(tx, y);
        uint8_t* o = out.data.data() + offset(tx, y);
        for (int x = tx; x < xEnd; ++x, s += 3, o += stepX) {
          o[0] = s[0];
          o[1] = s[1];
          o[2] = s[2];
        }
      }
    }
  }
  return out;
}

// Quarter turns with cut-out and scale: each output pixel is fetched from its source pixel
// once, so that only the pixels kept are touched. Gives what the single steps give.
Rgb24Frame fusedQuarter(const Rgb24Frame& src, const PostProcess& p, int turn) {
  const int w = src.width, h = src.height;
  const bool swapped = turn == 90 || turn == 270;
  const int ow = swapped ? h : w, oh = swapped ? w : h;
  int cl = 0, ct = 0, cw = ow, ch = oh;
  if (p.cutOut) {
    const CutRect& r = p.cutRect;
    if (r.right != r.left && r.bottom != r.top) {
      cw = std::abs(r.right - r.left);
      ch = std::abs(r.bottom - r.top);
      cl = std::min(r.left, r.right);
      ct = std::min(r.top, r.bottom);
    }
  }
  const bool scaling = p.scale != 1.0;
  const int fw = scaling ? static_cast<int>(std::trunc(cw * p.scale)) : cw;
  const int fh = scaling ? static_cast<int>(std::trunc(ch * p.scale)) : ch;
  if (fw <= 0 || fh <= 0) return Rgb24Frame(std::max(fw, 0), std::max(fh, 0));
  Rgb24Frame out(fw, fh);
  std::vector<int> columns(static_cast<size_t>(fw));
  for (int x = 0; x < fw; ++x)
    columns[static_cast<size_t>(x)] =
        cl + (scaling ? std::min(cw - 1, static_cast<int>(x / p.scale)) : x);
  for (int y = 0; y < fh; ++y) {
    const int oy = ct + (scaling ? std::min(ch - 1, static_cast<int>(y / p.scale)) : y);
    uint8_t* o = out.pixel(0, y);
    if (oy < 0 || oy >= oh) continue;  // black outside the frame
    for (int x = 0; x < fw; ++x, o += 3) {
      const int ox = columns[static_cast<size_t>(x)];
      if (ox < 0 || ox >= ow) continue;
      int mx = ox, my = oy;
      switch (turn) {
        case 90: mx = w - 1 - oy; my = ox; break;
        case 180: mx = w - 1 - ox; my = h - 1 - oy; break;
        case 270: mx = oy; my = h - 1 - ox; break;
        default: break;
      }
      const uint8_t* s = src.pixel(p.mirror ? w - 1 - mx : mx, p.flip ? h - 1 - my : my);
      o[0] = s[0];
      o[1] = s[1];
      o[2] = s[2];
    }
  }
  return out;
}

}  // namespace

void postProcess(Rgb24Frame& frame, const PostProcess& p) {
  if (frame.width <= 0 || frame.height <= 0) return;
  const int turn = ((-p.angle % 360) + 360) % 360;
  if (turn % 90 == 0) {
    if (p.cutOut || p.scale != 1.0) frame = fusedQuarter(frame, p, turn);
    else if (p.flip || p.mirror || turn != 0) frame = oriented(frame, p.flip, p.mirror, turn);
    return;
  }
  if (p.flip) flipTopBottom(frame);
  if (p.mirror) mirrorLeftRight(frame);
  frame = rotated(frame, -p.angle);
  if (p.cutOut) frame = cutOut(frame, p.cutRect);
  if (p.scale != 1.0) frame = scaled(frame, p.scale);
}

}  // namespace lkb
