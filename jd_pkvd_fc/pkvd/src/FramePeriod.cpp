#include "jd_pkvd_fc/pkvd/src/FramePeriod.h"

#include <cmath>

namespace jd_pkvd_fc::detail {
namespace {
int64_t Trunc(double v) { return static_cast<int64_t>(v); }
}  // namespace

int64_t BoundaryNs(double d, double r, uint16_t phase) {
  if (!(r > 0)) return 0;
  return Trunc((std::floor(d * r) - phase / 360.0) / r * 1e9);
}

int64_t BoundaryAfterExposureNs(double d, int64_t w, double r, uint16_t phase) {
  if (!(r > 0)) return 0;
  const double f = (std::floor(d * r) - phase / 360.0) / r;
  return d > f + w / 1e9 ? Trunc((f + 1.0 / r) * 1e9) : Trunc(f * 1e9);
}

int64_t PhaseOffsetNs(double d, int64_t frame, bool enabled, double r) {
  if (!enabled || frame < 0 || !(r > 0)) return 0;
  const double dns = d * 1e9;
  return Trunc(dns - std::floor(dns / 1e9 * r) / r * 1e9);
}

int64_t FramesToNs(int64_t frames, uint32_t rate) {
  if (rate == 0) return 0;
  const uint64_t magnitude = frames < 0 ? 0u - static_cast<uint64_t>(frames)
                                        : static_cast<uint64_t>(frames);
  // Whole seconds and the remainder separately, so that large counts do not overflow.
  const uint64_t whole = magnitude / rate;
  const uint64_t rest = magnitude % rate;
  const uint64_t product = rest * 1000000000u;
  uint64_t q = whole * 1000000000u + product / rate;
  if (2 * (product % rate) >= rate) ++q;
  return frames < 0 ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

int64_t EffectiveFrame(int64_t n, uint16_t skip, int32_t skipStart) {
  if (skip == 0) return n;
  const int64_t step = int64_t{skip} + 1;
  if (n < 0) return step * n;
  if (n >= skipStart) return skipStart + step * (n - skipStart);
  return n;
}

bool StraddleOffsets(const StraddleTerms& t, double dFrame, double dTrigger, int64_t& frameNs,
                     int64_t& triggerNs) {
  if (t.pairRate == 0) return false;
  const int64_t e = t.exposureNs, gap = t.gapNs, line = t.lineNs, margin = t.marginNs;
  const int64_t k = t.frame;
  const int64_t pair = t.first ? k / 2 : (k + 1) / 2;
  const int64_t w = t.first ? e : e + gap + line;
  const double r = t.pairRate;
  const int64_t b = BoundaryAfterExposureNs(dFrame, w + margin, r, t.phase);
  const bool odd = k % 2 != 0;
  const bool longForm = (t.first && odd) || (!t.first && !odd);
  frameNs = longForm ? FramesToNs(pair, t.pairRate) + gap + line / 2 + margin + b + e
                     : FramesToNs(pair, t.pairRate) + margin + b + e / 2;
  triggerNs = BoundaryAfterExposureNs(dTrigger, w + margin, r, t.phase) +
              (t.first ? e / 2 : line / 2 + gap + e + margin);
  return true;
}

}  // namespace jd_pkvd_fc::detail
