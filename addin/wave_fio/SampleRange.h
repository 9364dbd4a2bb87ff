#pragma once
// Sample numbers of a time range, for a block sampled at f samples per second. Times are
// seconds relative to the trigger; sample number s lies at s / f.
//   s(t)  = f x trunc(t x 1 000 000) / 1 000 000, rounded half away from zero
//   ts(s) = sign(s) x ((|s| x 1 000 000 + floor(f / 2)) / f) microseconds
//   start = s(t0) - 1 when t0 < ts(s(t0)), else s(t0)   (the last sample at or before t0)
//   end   = s(t1) + 1 when ts(s(t1)) < t1, else s(t1)   (the first sample at or after t1)

#include <cstdint>
#include <optional>

namespace fiowvwf {

struct SampleSpan {
  std::int64_t first = 0;
  std::int64_t last = -1;
  bool Empty() const { return last < first; }
  std::int64_t Count() const { return Empty() ? 0 : last - first + 1; }
};

// The unclamped span of [t0, t1]; none for a frequency of 0 or a time that is not a number.
std::optional<SampleSpan> SamplesOfTimes(double t0, double t1, std::uint32_t frequency);

// The span clamped to the held samples [firstHeld, firstHeld + held - 1]; empty when it misses
// them, when nothing is held, or when there is no span.
SampleSpan ClampToHeld(const std::optional<SampleSpan>& span, std::int32_t firstHeld, std::uint32_t held);

}  // namespace fiowvwf
