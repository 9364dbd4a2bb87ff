// A frame stamp of an exposure on 15 June (day 166) at 10:30 with a trigger, on a stored block
// date-time of the same day, moved by a second at 1000 frames per second; and one across the
// year's turn (day 365 on a January reference).

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

std::vector<uint8_t> QvTimeSeed(uint16_t frameDate, uint32_t start, uint32_t end, uint16_t year, uint8_t month) {
  std::vector<uint8_t> s(32, 0);
  auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(s.data() + at, v, n); };
  put(4, &start, 4);
  put(8, &end, 4);
  s[13] = 1;
  put(14, &frameDate, 2);
  put(16, &start, 4);
  put(20, &frameDate, 2);
  const uint8_t stored[12] = {uint8_t(year >> 8), uint8_t(year), month, 15, 0, 10, 30, 0, 0, 0, 0, 0};
  s.insert(s.end(), stored, stored + 12);
  const int64_t offset = 1000000;
  const int32_t frame = 25;
  const uint32_t rate = 1000;
  const int16_t phase = 180;
  const size_t at = s.size();
  s.resize(at + 18);
  std::memcpy(s.data() + at, &offset, 8);
  std::memcpy(s.data() + at + 8, &frame, 4);
  std::memcpy(s.data() + at + 12, &rate, 4);
  std::memcpy(s.data() + at + 16, &phase, 2);
  return s;
}

constexpr uint32_t QvSeedCode(int minute, int second, int ms, int us) {
  return uint32_t(minute) | uint32_t(second) << 6 | uint32_t(ms) << 12 | uint32_t(us) << 22;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      {"june", QvTimeSeed(uint16_t(2 | 166 << 2 | 10 << 11), QvSeedCode(30, 0, 0, 100), QvSeedCode(30, 0, 0, 301), 2011, 6)},
      {"new-year", QvTimeSeed(uint16_t(3 | 365 << 2 | 23 << 11), QvSeedCode(59, 59, 999, 900), QvSeedCode(0, 0, 0, 100),
                              2012, 1)},
  };
}
