#pragma once
// The rounding of thinned frame numbers, shared by the frame list and the frame count of a job.

#include <cstdint>

namespace pelmora::detail {

// round(n × num / den), halves away from zero, exactly (den > 0).
inline int64_t RoundRatio(int64_t n, int64_t num, int64_t den) {
  const __int128 q = static_cast<__int128>(n) * num;
  const __int128 mag = q < 0 ? -q : q;
  const __int128 r = (2 * mag + den) / (2 * static_cast<__int128>(den));
  return static_cast<int64_t>(q < 0 ? -r : r);
}

// The number of output frames i whose source frame round(i × recording / conversion) lies in
// [first, last] (conversion rate at most the recording rate, both above 0).
inline int64_t ThinnedFrameCount(int64_t first, int64_t last, int64_t recording, int64_t conversion) {
  if (last < first) return 0;
  int64_t lo = first * conversion / recording - 2;
  while (RoundRatio(lo, recording, conversion) < first) ++lo;
  int64_t hi = last * conversion / recording + 2;
  while (RoundRatio(hi, recording, conversion) > last) --hi;
  return hi >= lo ? hi - lo + 1 : 0;
}

}  // namespace pelmora::detail
