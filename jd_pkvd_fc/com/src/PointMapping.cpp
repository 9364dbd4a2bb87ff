#include "jd_pkvd_fc/com/src/PointMapping.h"

#include <cmath>
#include <cstdlib>

namespace jd_pkvd_fc {

namespace {

// The displayed size of a w x h frame turned by the angle.
void DisplayedSize(int angle, int w, int h, int& dw, int& dh) {
  const bool across = angle == 90 || angle == 270;
  dw = across ? h : w;
  dh = across ? w : h;
}

// trunc(cos θ × 4096) and trunc(sin θ × 4096) of θ = angle × 3.1415 / 180.
void TurnFactors(int angle, int32_t& c, int32_t& s) {
  const double theta = angle * static_cast<double>(3.1415f) / 180.0;
  c = static_cast<int32_t>(std::cos(theta) * 4096);
  s = static_cast<int32_t>(std::sin(theta) * 4096);
}

// (k v + 2048) >> 12, as a 16-bit value.
int16_t Scale(int32_t k, int32_t v) { return static_cast<int16_t>((k * v + 2048) >> 12); }

// The value v whose Scale (k, v) is t, the one nearest t × 4096 / k where two are (with
// |k| = 4095 the values 2048 and 2049 scale alike, as do -2048 and -2047). One lies within two
// of that quotient; t × 4096 / k rounded when none does.
int16_t Unscale(int32_t k, int16_t t) {
  const double exact = t * 4096.0 / k;
  const int32_t guess = static_cast<int32_t>(std::lround(exact));
  int32_t best = guess;
  double gap = 3;
  for (int32_t v = guess - 2; v <= guess + 2; ++v)
    if (Scale(k, v) == t && std::abs(v - exact) < gap) {
      best = v;
      gap = std::abs(v - exact);
    }
  return static_cast<int16_t>(best);
}

// MirrorPoint undone: its shifts of x taken back, its reflections of y are their own inverse.
Point16 UnmirrorPoint(int angle, int w, int h, Point16 p) {
  if (angle == 180 || angle == 270) p.x = static_cast<int16_t>(p.x - 1 + w);
  p.y = MirrorPoint(angle, w, h, {0, p.y}).y;
  return p;
}

// The point RotatePoint (angle) turns into p. At the right angles one of the factors is 0, so
// each coordinate comes from one coordinate and is scaled back alone; other angles turn back
// by 360 - angle.
Point16 UnrotatePoint(int angle, Point16 p) {
  int32_t c = 0, s = 0;
  TurnFactors(angle, c, s);
  if (s == 0 && c != 0) return {Unscale(c, p.x), Unscale(c, p.y)};
  if (c == 0 && s != 0) return {Unscale(s, p.y), Unscale(-s, p.x)};
  return RotatePoint(360 - angle, p);
}

}  // namespace

Point16 RotatePoint(int angle, Point16 p) {
  int32_t c = 0, s = 0;
  TurnFactors(angle, c, s);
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

Point16 DisplayToFrame(int angle, int w, int h, Point16 p) {
  int dw = 0, dh = 0;
  DisplayedSize(angle, w, h, dw, dh);
  return MirrorPoint(0, w, h, RotatePoint(angle, MirrorPoint(angle, dw, dh, p)));
}

Point16 FrameToDisplay(int angle, int w, int h, Point16 p) {
  int dw = 0, dh = 0;
  DisplayedSize(angle, w, h, dw, dh);
  return UnmirrorPoint(angle, dw, dh, UnrotatePoint(angle, MirrorPoint(0, w, h, p)));
}

}  // namespace jd_pkvd_fc
