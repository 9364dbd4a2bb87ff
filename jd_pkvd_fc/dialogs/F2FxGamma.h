#pragma once
// F2FxGamma: the JD series' tone curve as the gamma dialog owns it, the conversion engine's
// F2JdGamma under the dialog's names. SetGammaType takes the exponent of the type (-1: the
// custom gamma, 2: 0.85, 3: 0.7, others 1.0) over inputs 16..511 and outputs 64..940;
// SetKneeType the knee slope (2: 0.164, others 1.0) up to input 2047, capped at 1023. Each
// rebuilds the table.

#include "jd_pkvd_fc/fc/GammaPresets.h"

namespace jd_pkvd_fc {

class F2FxGamma : public F2JdGamma {
 public:
  F2FxGamma() : F2JdGamma(0) {}
  // The exponent of type -1, used from the next SetGammaType(-1).
  void SetCustomGamma(float gamma) { SetGammaValue(gamma); }
  // The curve's points: input high, output low, output high and exponent.
  void GetCurve(int& inHigh, int& outLow, int& outHigh, float& exponent) const {
    inHigh = GetInMax();
    outLow = GetOutMin();
    outHigh = GetOutMax();
    exponent = GetGamma();
  }
};

}  // namespace jd_pkvd_fc
