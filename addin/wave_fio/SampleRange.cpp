#include "addin/wave_fio/SampleRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fiowvwf {

namespace {

using Wide = __int128;

constexpr double kMicrosPerSecond = 1000000.0;
// Times are held as microseconds in 64 bits; beyond this they are taken at this limit.
constexpr double kMaxMicros = 9.0e18;
// Sample numbers beyond this are taken at this limit (any held sample is far inside it).
constexpr Wide kMaxSample = Wide(1) << 62;

std::optional<std::int64_t> SampleOfTime(double t, std::uint32_t f) {
  if (std::isnan(t)) return std::nullopt;
  const double micros = std::clamp(t * kMicrosPerSecond, -kMaxMicros, kMaxMicros);
  const Wide tUs = static_cast<Wide>(static_cast<std::int64_t>(micros));  // truncated toward zero
  const Wide scaled = Wide(f) * tUs;
  const Wide half = 500000;
  Wide s = (scaled >= 0 ? scaled + half : scaled - half) / 1000000;
  s = std::clamp(s, -kMaxSample, kMaxSample);
  return static_cast<std::int64_t>(s);
}

double SecondsOfSample(std::int64_t s, std::uint32_t f) {
  const Wide magnitude = s < 0 ? -Wide(s) : Wide(s);
  const Wide us = (magnitude * 1000000 + f / 2) / f;
  const double seconds = static_cast<double>(us) / kMicrosPerSecond;
  return s < 0 ? -seconds : seconds;
}

}  // namespace

std::optional<SampleSpan> SamplesOfTimes(double t0, double t1, std::uint32_t frequency) {
  if (frequency == 0) return std::nullopt;
  const auto s0 = SampleOfTime(t0, frequency);
  const auto s1 = SampleOfTime(t1, frequency);
  if (!s0 || !s1) return std::nullopt;
  SampleSpan span;
  span.first = t0 < SecondsOfSample(*s0, frequency) ? *s0 - 1 : *s0;
  span.last = SecondsOfSample(*s1, frequency) < t1 ? *s1 + 1 : *s1;
  return span;
}

SampleSpan ClampToHeld(const std::optional<SampleSpan>& span, std::int32_t firstHeld, std::uint32_t held) {
  if (!span || held == 0) return SampleSpan{};
  const std::int64_t lastHeld = std::int64_t{firstHeld} + held - 1;
  return SampleSpan{std::max<std::int64_t>(span->first, firstHeld), std::min(span->last, lastHeld)};
}

}  // namespace fiowvwf
