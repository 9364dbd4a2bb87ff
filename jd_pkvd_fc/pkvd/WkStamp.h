#pragma once
// The 16-byte date-time stamp of WK recordings: year (16-bit, 0 = no time), month, day, one
// unused byte, hour, minute, second, then millisecond, microsecond and nanosecond (16-bit each)
// and two unused bytes. Stored big-endian in the play record; held here in host order. Stamps
// are local times; whole seconds move through the local calendar, fractions with carries.

#include <cstdint>
#include <string>

namespace jd_pkvd_fc {

struct WkStamp {
  static constexpr size_t kSize = 16;

  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t unused4 = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
  uint16_t nanosecond = 0;
  uint8_t unused14[2] = {0, 0};

  // From / into the 16 stored bytes (big-endian numbers; unused bytes carried).
  static WkStamp Load(const uint8_t* bytes);
  void Store(uint8_t* bytes) const;

  bool operator==(const WkStamp&) const = default;
};

// Adds a signed count of nanoseconds. False when the date does not convert (the sub-second
// fields already hold their new values then).
bool AddNanoseconds(WkStamp& stamp, int64_t ns);
// Rounds half up to a multiple of 10^n nanoseconds. n = 0 leaves the time as it is and answers
// false. Exponents above 10 are treated as 10 (a unit of ten seconds).
bool RoundStamp(WkStamp& stamp, unsigned n);
// `in` advanced by frames / rate seconds, then rounded to 10^rounding ns. A date that does not
// convert gives the all-zero stamp (not rounded). A rate of 0 moves nothing.
WkStamp ShiftStampByFrames(const WkStamp& in, uint32_t rate, int64_t frames, unsigned rounding);

// "%02d%02d%02d%02d%02d%02d %03d %03d" (year modulo 100), and the form with nanoseconds.
std::string WkBlockCode(const WkStamp& s);
std::string WkBlockCodeNs(const WkStamp& s);
// "%04d/%02d/%02d %02d:%02d:%02d %03d %03d", and the form with nanoseconds.
std::string WkTimeText(const WkStamp& s);
std::string WkTimeTextNs(const WkStamp& s);

}  // namespace jd_pkvd_fc
