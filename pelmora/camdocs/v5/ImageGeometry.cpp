#include "pelmora/camdocs/v5/ImageGeometry.h"

#include <algorithm>
#include <utility>

namespace pelmora {
namespace {

bool Inside(const PixelRect& r, const PixelPoint& p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

void Ascending(PixelPoint& a, PixelPoint& b) {
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
}

}  // namespace

PixelRect Normalized(PixelRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

PixelRect RotateRect(int angle, int32_t width, int32_t height, const PixelRect& r) {
  PixelRect out;
  switch (angle) {
    case 0: out = r; break;
    case 90: out = {width - r.top - 1, r.left, width - r.bottom - 1, r.right}; break;
    case 180:
      out = {width - r.left - 1, height - r.top - 1, width - r.right - 1, height - r.bottom - 1};
      break;
    case 270: out = {r.top, height - r.left - 1, r.bottom, height - r.right - 1}; break;
    default: out = {r.left, r.top, r.left, r.top}; break;
  }
  return Normalized(out);
}

PixelRect MirrorRect(bool leftRight, bool topBottom, int32_t width, int32_t height,
                     const PixelRect& r) {
  PixelRect out = r;
  if (leftRight) {
    out.left = width - r.left - 1;
    out.right = width - r.right - 1;
  }
  if (topBottom) {
    out.top = height - r.top - 1;
    out.bottom = height - r.bottom - 1;
  }
  return Normalized(out);
}

bool ClipSegmentToRect(const PixelRect& rect, PixelPoint& a, PixelPoint& b) {
  const bool aIn = Inside(rect, a);
  const bool bIn = Inside(rect, b);
  if (aIn && bIn) return true;
  Ascending(a, b);
  if (a.y == b.y) {  // horizontal
    if (a.y < rect.top || a.y > rect.bottom || b.x < rect.left || a.x > rect.right) return false;
    a.x = std::max(a.x, rect.left);
    b.x = std::min(b.x, rect.right);
    return true;
  }
  if (a.x == b.x) {  // vertical
    if (a.x < rect.left || a.x > rect.right || b.y < rect.top || a.y > rect.bottom) return false;
    a.y = std::max(a.y, rect.top);
    b.y = std::min(b.y, rect.bottom);
    return true;
  }
  return false;
}

}  // namespace pelmora
