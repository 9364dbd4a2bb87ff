#pragma once
// Real numbers made whole for a field that cannot hold every value they may take: times and
// frame numbers computed from what a recording or a camera says are held at the field's limits
// (a value that is not a number gives 0) instead of overflowing.

#include <cmath>
#include <cstdint>
#include <limits>

namespace zelov56 {

template <class Int>
Int SaturatingCast(double v) {
  if (std::isnan(v)) return 0;
  // The limits as doubles: the largest is rounded up to a power of two, so the comparison
  // with >= keeps every value that converts exactly.
  constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max());
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  if (v >= kHigh) return std::numeric_limits<Int>::max();
  if (v <= kLow) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}

// A time in nanoseconds (from seconds) held within about 36 years either way: values of that size
// can still be added to a few others without overflow.
inline int64_t BoundedNanoseconds(double seconds) {
  constexpr double kLimit = static_cast<double>(int64_t{1} << 60);
  const double ns = seconds * 1e9 + 0.5;
  if (std::isnan(ns)) return 0;
  return static_cast<int64_t>(ns >= kLimit ? kLimit : ns <= -kLimit ? -kLimit : ns);
}

}  // namespace zelov56
