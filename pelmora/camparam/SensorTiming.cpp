#include "pelmora/camparam/SensorTiming.h"

#include <algorithm>
#include <cmath>

namespace pelmora {
namespace {

constexpr double kClockHz = 70000000.0;
constexpr double kClock = 1.0 / 70000000.0;         // seconds per clock
constexpr double kNsPerClock = 14.285714285714286;  // nanoseconds per clock
constexpr uint32_t kModeSplitRate = 100000;
constexpr uint32_t kLineClocks = 10;  // P of both constant sets
constexpr uint32_t kExposureCapNs = 10000000;

struct ModeConstants {
  uint32_t k, qn, qp, t;
};
constexpr ModeConstants kModes[2] = {{69, 68, 68, 70}, {104, 100, 103, 105}};

const ModeConstants& Mode(int mode) { return kModes[mode == 1 ? 1 : 0]; }

uint32_t Nearest(double value) { return static_cast<uint32_t>(value + 0.5); }

bool IsAligned(uint32_t width, uint32_t height) { return width % 16 == 0 && height % 4 == 0; }

// Seconds of one straddling pair at (width, height, qp).
double StraddlingPeriod(uint32_t width, uint32_t height, uint32_t qp) {
  const double line = width / 16 + kLineClocks;
  const double m = line * (height / 4 + 1) + 110;
  const double a = ((qp + 3) * kClock + 30 * kClock + 0.0000002) + m * kClock;
  const double b = (m * kClock + 0.0000002) + 10 * kClock;
  return a + b;
}

}  // namespace

bool IsRateAllowed70(uint32_t width, uint32_t k, uint32_t rate, uint32_t height, uint32_t qn) {
  if (rate == 0) return false;
  const double line = width / 16 + 10;
  const double n = (height / 4 + 3) * line + k + 1;
  if (!(kClockHz / n > rate)) return false;
  const double x = std::trunc(((1.0 / rate) - (static_cast<double>(k) + 3 - qn) / kClockHz) *
                              (-kClockHz) / line);
  return -2 - x >= 1 - std::floor(-static_cast<double>(qn) / line);
}

bool CheckRate70(uint32_t rate, uint32_t width, uint32_t height, int& mode) {
  if (!IsAligned(width, height)) return false;
  const bool okA = IsRateAllowed70(width, 69, rate, height, 68);
  if (rate >= kModeSplitRate) {
    if (okA) mode = 0;
    return okA;
  }
  if (IsRateAllowed70(width, 104, rate, height, 100)) {
    mode = 1;
    return true;
  }
  if (okA && IsRateAllowed70(width, 69, kModeSplitRate, height, 68)) {
    mode = 0;
    return true;
  }
  return false;
}

uint32_t MaxRate70(uint32_t width, uint32_t height, uint32_t p, uint32_t qn, uint32_t k) {
  const double line = width / 16 + p;
  const double n = (height / 4 + 3) * line + k + 1;
  const double q1 = kClockHz / n;
  double r1 = std::trunc(q1);
  if (r1 == q1) r1 -= 1;
  const double r2 =
      std::trunc(kClockHz / ((std::ceil(qn / line) + 3) * line + (k + 1.0) - qn + 2));
  return static_cast<uint32_t>(std::max(0.0, std::min(r1, r2)));
}

uint32_t GetQv8MaxRate(uint32_t width, uint32_t height) {
  const uint32_t rate = MaxRate70(width, height, kLineClocks, 68, 69);
  if (rate < kModeSplitRate) return MaxRate70(width, height, kLineClocks, 100, 104);
  return rate;
}

bool IsRateAllowedPIV(uint32_t width, uint32_t rate, uint32_t height, uint32_t qp) {
  return 1.0 / (rate + 0.000000001) - StraddlingPeriod(width, height, qp) > 0;
}

bool CheckRatePIV(uint32_t rate, uint32_t width, uint32_t height, int& mode) {
  if (!IsAligned(width, height)) return false;
  const bool okA = IsRateAllowedPIV(width, rate, height, 68);
  if (rate >= kModeSplitRate) {
    if (okA) mode = 0;
    return okA;
  }
  if (IsRateAllowedPIV(width, rate, height, 103)) {
    mode = 1;
    return true;
  }
  if (okA && IsRateAllowedPIV(width, kModeSplitRate, height, 68)) {
    mode = 0;
    return true;
  }
  return false;
}

uint32_t MaxRatePIV(uint32_t width, uint32_t height, uint32_t p, uint32_t qp) {
  (void)p;  // both constant sets add the same clocks to a line
  const double f = 1.0 / StraddlingPeriod(width, height, qp);
  const double n = std::trunc(f);
  return static_cast<uint32_t>(f - 0.000000001 > n ? n : n - 1);
}

uint32_t GetQv8MaxPIVRate(uint32_t width, uint32_t height) {
  const uint32_t rate = MaxRatePIV(width, height, kLineClocks, 68);
  if (rate < kModeSplitRate) return MaxRatePIV(width, height, kLineClocks, 103);
  return rate;
}

bool CheckQv8Rate(uint32_t rate, uint32_t width, uint32_t height, bool straddling, int& mode) {
  const uint32_t w = static_cast<uint16_t>(width);
  const uint32_t h = static_cast<uint16_t>(height);
  if (straddling) return CheckRatePIV(rate / 2, w, h, mode);
  return CheckRate70(rate, w, h, mode);
}

bool GetExposureRange70(uint32_t& minimum, uint32_t& maximum, uint32_t rate, uint32_t width,
                        uint32_t height, int mode, bool cap10ms) {
  const uint32_t w = static_cast<uint16_t>(width);
  const uint32_t h = static_cast<uint16_t>(height);
  if (rate == 0 || !IsAligned(w, h)) return false;
  const ModeConstants& c = Mode(mode);
  const double line = w / 16 + 10;
  const double z = static_cast<double>(c.t) - c.qn + 1;
  const double v = std::trunc(((1.0 / rate) - z / kClockHz) * (-kClockHz) / line);
  minimum = Nearest((1 - std::floor(-static_cast<double>(c.qn) / line)) * line * kNsPerClock);
  const double longest = (-2 - v) * line * kNsPerClock;
  maximum = longest <= 0 ? 0 : Nearest(longest);
  if (cap10ms) maximum = std::min(maximum, kExposureCapNs);
  return true;
}

uint32_t GetPIVGapClocks(uint32_t gap, uint32_t width, int mode) {
  if (gap != 0) return gap;
  const ModeConstants& c = Mode(mode);
  return (kLineClocks + width / 16) * 2 - c.qp + c.t;
}

uint32_t GetPIVMinExposure(int mode) { return Nearest((Mode(mode).qp + 3) * kNsPerClock); }

uint32_t GetPIVMaxExposure(uint32_t rate, uint32_t width, uint32_t height, int mode, uint32_t gap) {
  const uint32_t shortest = GetPIVMinExposure(mode);
  const uint32_t half = rate / 2;
  if (half == 0) return shortest;
  const double x = GetPIVGapClocks(gap, width, mode);
  const double line = width / 16 + 10;
  const double m = line * (height / 4 + 1) + 110;
  const double g = 1.0 / half - (((m * kClock + x * kClock) + 10 * kClock) +
                                 (m * kClock + (x * kClock + 30 * kClock)));
  if (g <= 0) return shortest;
  double clocks = std::trunc(g * kClockHz);
  if (!(clocks * kClock < g)) clocks -= 1;
  const uint32_t ns = Nearest(clocks * kClock * 1000000000.0);
  return std::max(ns, shortest);
}

bool GetQv8ExposureRange(uint32_t& minimum, uint32_t& maximum, uint32_t rate, uint32_t width,
                         uint32_t height, bool aEst, bool straddling, uint32_t gap, bool cap10ms) {
  (void)aEst;
  int mode = 0;
  if (!CheckQv8Rate(rate, width, height, straddling, mode)) return false;
  if (!GetExposureRange70(minimum, maximum, rate, width, height, mode, cap10ms)) return false;
  if (!straddling) {
    minimum = 500;
    return true;
  }
  minimum = GetPIVMinExposure(mode);
  maximum = std::min(maximum, GetPIVMaxExposure(rate, static_cast<uint16_t>(width),
                                                static_cast<uint16_t>(height), mode, gap));
  return true;
}

uint32_t GetMaxRate50(uint32_t width, uint32_t height, int flags) {
  const bool a = (flags & 1) != 0;
  const bool b = (flags & 2) != 0;
  if (!a && !b) return 0;
  const double w = width;
  const double h = height;
  uint32_t result = 0xFFFFFFFFu;
  if (a) {
    const uint64_t denominator = static_cast<uint64_t>(width / 8 + 9) * height + 160;
    result = static_cast<uint32_t>(50000000u / denominator);
  }
  if (b) {
    const double denominator =
        static_cast<double>(2ull * width / 4 + 4) * static_cast<double>(2ull * height / 8 + 10) +
        160;
    const uint32_t rb = static_cast<uint32_t>(std::trunc(50000000.0 / denominator));
    if (result >= rb) result = rb;
  }
  if (result == 0) return 0;
  const double k = 1.0 / result;

  double i = 0, lineA = 0, hA = 0, cA = 0;
  double g = 0, lineB = 0, lB = 0, cB = 0;
  if (a) {
    i = w * 0.125 + 9;
    lineA = i * 0.02;
    hA = std::floor((k - 0.0000032) / i / 0.00000002) * lineA;
  }
  if (b) {
    g = h * 0.25 + 10;
    lineB = g * 0.02;
    lB = (std::floor((k - 0.00000152) * 50000000 / g) - 2) * lineB;
  }
  if (a) {
    cA = hA / lineA;
    if (lB > 0 && hA >= lB && hA - lB > 0.5 * lineA) cA -= std::floor((hA - lB) / lineA + 0.5);
  }
  if (b) {
    cB = lB / lineB;
    if (hA > 0 && lB >= hA && lB - hA > 0.5 * lineB) cB -= std::floor((lB - hA) / lineB + 0.5);
  }
  const double vA = a ? std::ceil(6 * i / 25) + 36 : 0;
  const double vB = b ? std::ceil(16 * g / 25) + 15 : 0;
  const double v = std::max(vA, vB);
  const double sa = lineA * cA;
  const double qb = lineB * cB;
  const double tA = a ? std::ceil(sa * 1000 / 200) + 4 : 0;
  const double tB = b ? std::ceil(qb * 1000 / 200) + 4 : 0;
  const double t = std::max(tA, tB);
  const double x = v * 0.1;
  const double y = t * 0.2 + x;
  const double x2 = x - 2 + 0.45;
  const double p = k * 1000000;
  double m1 = 0, m2 = 0, m3 = 0, m4 = 0;
  if (a) {
    const double wa = i * h * 0.02 - 0.18;
    const double za = y - (sa + 3.6);
    m1 = (p - wa) - za;
    m3 = p - wa - x2;
  }
  if (b) {
    const double vb = w * g * 0.5 * 0.02 - 0.2;
    const double ab = y - (qb + (lineB * 2 + 1.5));
    m2 = (p - vb) - ab;
    m4 = p - vb - x2;
  }
  const double m = std::min(std::min(m1, m2), std::min(m3, m4));
  if (m < 0) return static_cast<uint32_t>(std::trunc(1.0 / (k - m / 1000000)));
  return result;
}

}  // namespace pelmora
