#include "jd_pkvd_fc/fc/SDCGamma.h"

#include <algorithm>
#include <cmath>

#include "jd_pkvd_fc/fc/src/ToneMath.h"

namespace jd_pkvd_fc {

using tone::toEntry;
using tone::truncClamp;

namespace {

// Output scale of a table: black, scale, white (where the knee or clip starts), floor and
// ceiling.
struct Scale {
  int black;
  int scale;
  int white;
  int floor;
  int top;
};

// Foot and gamma segment by devGammaKind: the foot ends at `footEnd` with slope `footSlope`
// (per white level); above it y = black + scale * (g * x^exponent - (g - 1)).
struct GammaShape {
  int footEnd;
  double footSlope;
  double exponent;
  double g;
};

GammaShape gammaShape(int devGammaKind, int scale, int linearEnd, int foot065, int foot045) {
  switch (devGammaKind) {
    case 1: return {linearEnd, static_cast<double>(scale), 1.0, 1.0};
    case 2: return {foot065, 2.0 * scale, 0.65, 1.05};
    default: return {foot045, std::floor(4.5 * scale), 0.45, 1.099};
  }
}

}  // namespace

SDCGamma::SDCGamma(int bitDepth) : bitDepth_(bitDepth) {
  table_.assign(Is12Bit() ? 4096 : 1024, 0);
  customInMax_ = Is12Bit() ? 4000 : 1023;
  // Processor limits kept for the readers of GetGammaParams; the builds below do not use them.
  SetGammaParams(16, 511, 64, 940, 1.0f);
  CGamma::SetKneeParams(2047, 1023, 1.0f);
}

bool SDCGamma::SetGammaType(int type) {
  devGammaKind_ = type;
  return Build();
}

bool SDCGamma::SetKneeType(int type) {
  kneeSwitch_ = type;
  return Build();
}

bool SDCGamma::SetKneeKind(int kind) {
  CGamma::SetKneeKind(kind);
  return Build();
}

bool SDCGamma::SetGainKind(int kind) {
  gainKind_ = kind;
  return Build();
}

bool SDCGamma::SetMode(int mode) {
  mode_ = mode;
  return Build();
}

bool SDCGamma::Build() {
  bool built;
  if (mode_ == 7) {
    if (kneeKind_ != 0 && !narrowOutput_) {
      // A knee kind without an expansion leaves the table as it is; its ends are recorded.
      built = HasKneeExpansion(kneeKind_) ? BuildKneeExpansion() : true;
    } else {
      BuildLinear();
      built = true;
    }
  } else if (mode_ == 9) {
    BuildCustom();
    built = true;
  } else if (kneeKind_ != 0) {
    built = BuildGammaKnee();
  } else {
    built = BuildGain();
  }
  if (!built) return false;
  const int16_t first = static_cast<int16_t>(table_.front());
  const int16_t last = static_cast<int16_t>(table_.back());
  if (mode_ == 9 && customInMin_ > customInMax_) {
    lowValue_ = last;
    highValue_ = first;
  } else {
    lowValue_ = first;
    highValue_ = last;
  }
  return true;
}

void SDCGamma::BuildLinear() {
  const int n = static_cast<int>(table_.size());
  const int shift = Is12Bit() ? 4 : 2;
  const int wideOffset = Is12Bit() ? 128 : 112;
  for (int t = 0; t < n; ++t)
    table_[t] = static_cast<uint16_t>(narrowOutput_ ? std::clamp(t >> shift, 1, 254)
                                                    : t + wideOffset);
}

bool SDCGamma::BuildKneeExpansion() {
  int breakLevel;
  double factor;
  switch (kneeKind_) {
    case 1: breakLevel = Is12Bit() ? 1724 : 430; factor = 2.44; break;
    case 2: breakLevel = Is12Bit() ? 1304 : 325; factor = 4.55; break;
    case 3: breakLevel = Is12Bit() ? 1143 : 285; factor = 9.09; break;
    default: return false;
  }
  const int n = static_cast<int>(table_.size());
  const int offset = LevelOffset();
  for (int t = 0; t < n; ++t) {
    const int i = t - offset;
    table_[t] = i < breakLevel ? static_cast<uint16_t>(i + 128)
                               : toEntry((i - breakLevel) * factor + breakLevel + 128);
  }
  return true;
}

bool SDCGamma::BuildGammaKnee() {
  int breakLevel;
  int step;
  int divisor;
  const bool wide12 = Is12Bit();
  switch (kneeKind_) {
    case 1: breakLevel = wide12 ? 2048 : 512; step = 3; divisor = wide12 ? 6608 : 1652; break;
    case 2: breakLevel = wide12 ? 1636 : 409; step = 6; divisor = wide12 ? 14608 : 3652; break;
    case 3:
    case 5: breakLevel = wide12 ? 1488 : 372; step = 12; divisor = wide12 ? 30588 : 7647; break;
    default: return false;  // no knee of this kind
  }
  Scale s;
  if (narrowOutput_) {
    s = {12, 162, 174, 1, 254};
  } else if (Is12Bit()) {
    s = {128, 2592, 2720, 0, 5280};
  } else {
    s = {128, 648, 776, 0, 1096};
  }
  const int white = Is12Bit() ? 1380 : 345;
  const GammaShape shape =
      gammaShape(devGammaKind_, s.scale, white, Is12Bit() ? 64 : 24, Is12Bit() ? 22 : 10);
  const double gMinusOne = shape.g - 1.0;
  const int n = static_cast<int>(table_.size());
  const int offset = LevelOffset();
  for (int t = 0; t < n; ++t) {
    const int i = t - offset;
    double y;
    if (i < shape.footEnd) {
      y = s.black + shape.footSlope * i / white;
    } else if (i < white) {
      y = s.black +
          s.scale * (shape.g * std::pow(static_cast<double>(i) / white, shape.exponent) - gMinusOne);
    } else if (i < breakLevel) {
      y = s.white + static_cast<double>(s.top - s.white) * (i - white) / divisor;
    } else {
      y = s.white + static_cast<double>(s.top - s.white) *
                        ((breakLevel - white) + static_cast<double>(i - breakLevel) * step) /
                        divisor;
    }
    table_[t] = truncClamp(y + 0.5, s.floor, s.top);
  }
  return true;
}

bool SDCGamma::BuildGain() {
  int whiteLevel;  // R: the level that maps to white
  int end;         // end of the gamma segment
  int divisor;     // h: levels from white to the ceiling
  int kindIndex;
  const bool b12 = Is12Bit();
  switch (gainKind_) {
    case 1: whiteLevel = b12 ? 2047 : 511; end = b12 ? 2048 : 512; divisor = b12 ? 1984 : 496;
      kindIndex = 0; break;
    case 2: whiteLevel = b12 ? 1023 : 255; end = b12 ? 1024 : 256; divisor = b12 ? 3008 : 752;
      kindIndex = 1; break;
    case 3: whiteLevel = b12 ? 511 : 127; end = b12 ? 512 : 128; divisor = b12 ? 1536 : 384;
      kindIndex = 2; break;
    default: return false;  // no gain of this kind
  }
  Scale s;
  if (narrowOutput_) {
    s = {12, 220, 232, 1, 254};
  } else if (b12) {
    s = {128, 3520, 3648, 0, 4000};
  } else {
    s = {128, 880, 1008, 0, 1096};
  }
  const int n = static_cast<int>(table_.size());
  const int offset = LevelOffset();
  const int lastLevel = n - 1 - offset;
  if (kneeSwitch_ == 1) end = lastLevel + 1;  // no clip segment: gamma over the whole table
  static constexpr int foot065[2][3] = {{24, 12, 6}, {96, 48, 24}};
  static constexpr int foot045[2][3] = {{10, 5, 3}, {40, 20, 12}};
  const GammaShape shape = gammaShape(devGammaKind_, s.scale, end, foot065[b12][kindIndex],
                                      foot045[b12][kindIndex]);
  const double gMinusOne = shape.g - 1.0;
  for (int t = 0; t < n; ++t) {
    const int i = t - offset;
    double y;
    if (i < shape.footEnd) {
      y = s.black + shape.footSlope * i / whiteLevel;
    } else if (i < end) {
      y = s.black + s.scale * (shape.g * std::pow(static_cast<double>(i) / whiteLevel,
                                                  shape.exponent) -
                               gMinusOne);
    } else {
      y = s.white + static_cast<double>(s.top - s.white) * (i - whiteLevel) / divisor;
    }
    table_[t] = truncClamp(y + 0.5, s.floor, s.top);
  }
  return true;
}

void SDCGamma::BuildCustom() {
  const int last = Is12Bit() ? 4095 : 1023;
  int lo = std::min<int>(customInMin_, last);
  int hi = std::min<int>(customInMax_, last);
  if (lo == hi) {
    if (lo == last) {
      lo = hi - 1;
    } else {
      hi = lo + 1;
    }
  }
  int bottom;
  int top;
  if (narrowOutput_) {
    bottom = 1;
    top = 254;
  } else if (Is12Bit()) {
    bottom = 64;
    top = 4159;
  } else {
    bottom = 112;
    top = 1135;
  }
  const int span = top - bottom;
  const double gamma = customGamma_;
  // The power term lies in [0, span] for a positive exponent; other exponents are held there.
  auto term = [&](double x) { return truncClamp(span * std::pow(x, gamma) + 0.5, 0, span); };
  const int n = static_cast<int>(table_.size());
  for (int t = 0; t < n; ++t) {
    int v;
    if (lo < hi) {
      if (t < lo) {
        v = bottom;
      } else if (t < hi) {
        v = bottom + term(static_cast<double>(t - lo) / (hi - lo));
      } else {
        v = top;
      }
    } else {
      if (t < hi) {
        v = top;
      } else if (t < lo) {
        v = top - term(static_cast<double>(t - hi) / (lo - hi));
      } else {
        v = bottom;
      }
    }
    table_[t] = static_cast<uint16_t>(v);
  }
}

bool WkSDCGamma::BuildKneeExpansion() {
  if (kneeKind_ != 5) return SDCGamma::BuildKneeExpansion();
  const int n = static_cast<int>(table_.size());
  const int offset = LevelOffset();
  const uint32_t p1 = kneeParam1_;
  const uint32_t p2 = kneeParam2_;
  const uint32_t p3 = kneeParam3_;
  if (p1 == 0 || p2 == 0 || p3 == 0) {
    for (int t = 0; t < n; ++t) table_[t] = static_cast<uint16_t>(t - offset + 128);
    return true;
  }
  // Both segment divisors must be non-zero in the camera's 32-bit arithmetic.
  const uint32_t firstDivisor = p3 - p1 - p2;
  const uint32_t middleDivisor = p1 + p2;
  if (firstDivisor == 0 || middleDivisor == 0) return false;
  const uint32_t m = Is12Bit() ? 4095u : 1023u;
  const uint32_t third = m / 3;
  const uint32_t twoThirds = 2 * m / 3;
  const long long t1 = (p3 * m / firstDivisor) / 3;
  const long long t2 = ((p2 + 2 * p1) * m / p1) / 3;
  auto capped = [](uint32_t v) {
    return static_cast<uint16_t>(std::min<uint64_t>(static_cast<uint64_t>(v) + 128, 65535));
  };
  for (int t = 0; t < n; ++t) {
    const int i = t - offset;
    if (i < t1) {
      table_[t] = static_cast<uint16_t>(i + 128);
    } else if (i < t2) {
      table_[t] = capped(p3 * (static_cast<uint32_t>(i) - third) / middleDivisor);
    } else {
      table_[t] = capped(p3 * (static_cast<uint32_t>(i) - twoThirds) / p2);
    }
  }
  return true;
}

}  // namespace jd_pkvd_fc
