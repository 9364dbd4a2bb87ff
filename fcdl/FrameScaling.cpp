#include "fcdl/FrameScaling.h"

#include <cmath>

namespace fcdl {

namespace {

int32_t PassRate(int32_t r, int32_t p) { return (p <= 0 || p > r) ? r : p; }

}  // namespace

int64_t OutputToRecordFrame(int64_t n, int32_t r, int32_t p) {
  if (r <= 0) return n;
  p = PassRate(r, p);
  const double m = std::floor(std::fabs(static_cast<double>(n)) * r / p + 0.5);
  const int64_t v = static_cast<int64_t>(m);
  return n < 0 ? -v : v;
}

int64_t RecordToOutputFrame(int64_t f, int32_t r, int32_t p) {
  if (r <= 0) return f;
  p = PassRate(r, p);
  const int64_t magnitude = f < 0 ? -f : f;
  double e = static_cast<double>(p) / r * static_cast<double>(magnitude);
  if (f < 0) e = std::ceil(e);
  int64_t k = static_cast<int64_t>(e);
  if (magnitude >= OutputToRecordFrame(k + 1, r, p)) ++k;
  return f < 0 ? -k : k;
}

int64_t BlockRecordToOutputFrame(int64_t f, int32_t r, int32_t p, int b, const CGnBlks& list) {
  if (!list.mode4) return RecordToOutputFrame(f, r, p);
  int64_t sum = 0;
  int32_t first = 0, last = -1;
  for (int i = 0; i < b; ++i) {
    if (list.Recorded(i) == 0) continue;
    list.RecordedRange(i, first, last);
    sum += RecordToOutputFrame(int64_t{last} - first, r, p) + 1;
  }
  list.RecordedRange(b, first, last);
  return sum + RecordToOutputFrame(f - first, r, p);
}

int64_t BlockOutputToRecordFrame(int64_t n, int32_t r, int32_t p, int b, const CGnBlks& list) {
  if (!list.mode4) return OutputToRecordFrame(n, r, p);
  int32_t first = 0, last = -1;
  list.RecordedRange(b, first, last);
  return OutputToRecordFrame(n - BlockRecordToOutputFrame(first, r, p, b, list), r, p) + first;
}

int64_t FirstOutputFrame(int64_t f, int32_t r, int32_t p, int b, const CGnBlks& list) {
  const int64_t s = BlockRecordToOutputFrame(f, r, p, b, list);
  return BlockOutputToRecordFrame(s, r, p, b, list) < f ? s + 1 : s;
}

int64_t LastOutputFrame(int64_t l, int32_t r, int32_t p, int b, const CGnBlks& list) {
  return BlockRecordToOutputFrame(l, r, p, b, list);
}

}  // namespace fcdl
