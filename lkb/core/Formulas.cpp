#include "lkb/core/Formulas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lkb {
namespace {

long double dx(const TMeasurePoint& a, const TMeasurePoint& b) {
  return static_cast<long double>(a.SubX) - b.SubX;
}
long double dy(const TMeasurePoint& a, const TMeasurePoint& b) {
  return static_cast<long double>(a.SubY) - b.SubY;
}

}  // namespace

float totalLength(std::span<const TMeasurePoint> points, float calFactor) {
  float sum = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const long double x = dx(points[i], points[i + 1]);
    const long double y = dy(points[i], points[i + 1]);
    sum += static_cast<float>(std::sqrt(x * x + y * y) / calFactor);
  }
  return sum;
}

float polygonArea(std::span<const TMeasurePoint> points, float calFactor) {
  if (points.size() < 3) return 0;
  float s = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const TMeasurePoint& a = points[i];
    const TMeasurePoint& b = points[(i + 1) % points.size()];
    s += static_cast<float>(static_cast<long double>(a.SubX) * b.SubY -
                            static_cast<long double>(a.SubY) * b.SubX);
  }
  return static_cast<float>(std::fabs(static_cast<long double>(s)) / 2 /
                            (static_cast<long double>(calFactor) * calFactor));
}

float turnAngle(long double ax, long double ay, long double bx, long double by) {
  const long double la = std::sqrt(ax * ax + ay * ay);
  const long double lb = std::sqrt(bx * bx + by * by);
  if (static_cast<float>(la) == 0 || static_cast<float>(lb) == 0) return 0;
  // Rounding can carry the cosine just past ±1 for straight or opposite lines; clamp it so
  // that those give 0 and 180 degrees instead of NaN or a wrong 0.
  const long double c = std::clamp((ax * bx + ay * by) / (la * lb), -1.0L, 1.0L);
  long double theta = std::atan2(std::sqrt((1 + c) * (1 - c)), c);
  if (ax * by - ay * bx > 0) theta = 2 * kPi - theta;
  if (theta < 0) theta += 2 * kPi;
  return static_cast<float>(theta);
}

float angle1(const TMeasurePoint& p1, const TMeasurePoint& p2, const TMeasurePoint& p3) {
  return turnAngle(dx(p2, p1), dy(p2, p1), dx(p2, p3), dy(p2, p3));
}

float angle2(const TMeasurePoint& p1, const TMeasurePoint& p2, const TMeasurePoint& p3,
             const TMeasurePoint& p4) {
  return turnAngle(dx(p1, p2), dy(p1, p2), dx(p3, p4), dy(p3, p4));
}

float toDegrees(float radians) {
  return static_cast<float>(static_cast<long double>(radians) * kDegreesPerRadian);
}

std::optional<RotationalFrequency> rotationalFrequency(float degrees, int framesApart,
                                                       int frameRate) {
  if (framesApart == 0 || frameRate == 0) return std::nullopt;
  const long double period = static_cast<long double>(std::abs(framesApart)) / frameRate;
  return RotationalFrequency{static_cast<float>(degrees / 360.0L / period),
                             static_cast<float>((360.0L - degrees) / 360.0L / period)};
}

long double metresPerUnit(std::string_view calUnits) {
  if (calUnits == "um") return 0.000001L;
  if (calUnits == "mm") return 0.001L;
  if (calUnits == "cm") return 0.01L;
  if (calUnits == "m") return 1;
  if (calUnits == "inches") return 0.0254L;
  if (calUnits == "ft") return 0.3048L;
  return 1;
}

long double velocityUnitFactor(int itemIndex) {
  switch (itemIndex) {
    case 1: return 100;
    case 2: return 1000;
    case 3: return 1000000;
    case 4: return 3.6L;
    default: return 1;
  }
}

float velocityFrom(float distance, float deltaTime, std::string_view calUnits,
                   int velocityUnitIndex) {
  if (deltaTime == 0) return 0;
  const bool pixels = calUnits == "pixel" || calUnits == "pixels";
  const long double unitFactor = pixels ? 1 : velocityUnitFactor(velocityUnitIndex);
  return static_cast<float>(metresPerUnit(calUnits) * unitFactor * distance / deltaTime);
}

std::optional<Velocity> averageVelocity(const TMeasurePoint& p1, const TMeasurePoint& p2,
                                        float calFactor, std::string_view calUnits,
                                        int velocityUnitIndex, bool refinedInZoomView) {
  long double dt = static_cast<long double>(p2.Time) - p1.Time;
  if (refinedInZoomView) dt = std::fabs(dt);
  if (dt == 0) return std::nullopt;
  Velocity v;
  const TMeasurePoint pair[2] = {p1, p2};
  v.distance = totalLength(pair, calFactor);
  v.deltaTime = static_cast<float>(dt);
  v.velocity = velocityFrom(v.distance, v.deltaTime, calUnits, velocityUnitIndex);
  return v;
}

}  // namespace lkb
