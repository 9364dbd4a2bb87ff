#pragma once
// Small numeric helpers shared by the tone-curve builders.

#include <cmath>
#include <cstdint>

namespace jd_pkvd_fc::tone {

// Rounds to single precision, as the curve formulas prescribe between their steps.
inline double f32(double v) { return static_cast<double>(static_cast<float>(v)); }

// Truncates toward zero into the range of a table entry; NaN and values below 0 give 0.
inline uint16_t toEntry(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(v);
}

// Truncates toward zero and limits the result to [lo, hi] (lo <= hi); NaN gives lo.
inline uint16_t truncClamp(double v, int lo, int hi) {
  if (!(v >= lo)) return static_cast<uint16_t>(lo);
  if (v >= hi) return static_cast<uint16_t>(hi);
  return static_cast<uint16_t>(static_cast<int>(v));
}

}  // namespace jd_pkvd_fc::tone
