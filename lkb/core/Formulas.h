#pragma once
// The measurement formulas. Intermediate values are computed in extended precision and every
// result is rounded to single precision; all formulas use the sub-pixel positions.

#include <optional>
#include <span>
#include <string_view>

#include "lkb/core/MeasurePoint.h"

namespace lkb {

inline constexpr long double kPi = 3.14159265358979323846264338327950288L;
inline constexpr long double kDegreesPerRadian = 57.295779513082320877L;

// Sum of the segment lengths of the polyline, in calibrated units; 0 below two points.
float totalLength(std::span<const TMeasurePoint> points, float calFactor);
// Area of the closed polygon, in calibrated units squared; 0 below three points.
float polygonArea(std::span<const TMeasurePoint> points, float calFactor);

// Counterclockwise turn (as seen on the screen, y growing downwards) from vector a to vector b
// in radians, in [0, 2π]; 0 when either vector has no length.
float turnAngle(long double ax, long double ay, long double bx, long double by);
// Angle at the vertex p2 from the ray to p1 to the ray to p3, in radians.
float angle1(const TMeasurePoint& p1, const TMeasurePoint& p2, const TMeasurePoint& p3);
// Angle from direction p2→p1 to direction p4→p3, in radians.
float angle2(const TMeasurePoint& p1, const TMeasurePoint& p2, const TMeasurePoint& p3,
             const TMeasurePoint& p4);

float toDegrees(float radians);

struct RotationalFrequency {
  float counterclockwise = 0;  // revolutions per second
  float clockwise = 0;
};
// From the Angle 2 value in degrees, the frames apart and the integer frame rate; nothing
// when either count is 0.
std::optional<RotationalFrequency> rotationalFrequency(float degrees, int framesApart,
                                                       int frameRate);

// Metres per calibration unit; 1 for pixels and unknown units.
long double metresPerUnit(std::string_view calUnits);
// Factor of the velocity unit combo's item index (m/s, cm/s, mm/s, um/s, km/h, empty).
long double velocityUnitFactor(int itemIndex);

struct Velocity {
  float distance = 0;   // L, in calibrated units
  float deltaTime = 0;  // seconds
  float velocity = 0;   // in the velocity unit (pixels per second when uncalibrated)
};
// Two points on different frames. The zoom view's refinement uses |Δt|. A Δt of exactly 0
// gives nothing.
std::optional<Velocity> averageVelocity(const TMeasurePoint& p1, const TMeasurePoint& p2,
                                        float calFactor, std::string_view calUnits,
                                        int velocityUnitIndex, bool refinedInZoomView);
// Velocity again from a stored Δt (after a unit or frame-rate change).
float velocityFrom(float distance, float deltaTime, std::string_view calUnits,
                   int velocityUnitIndex);

}  // namespace lkb
