#pragma once
// The 12-byte date-time of QV recordings (block times, frame times) and the arithmetic the QV
// frame times and texts run on: offsets in nanoseconds rounded to the microsecond, the distance
// between two date-times, a camera day of the year placed next to a reference date, frame
// periods in nanoseconds and microseconds, and the frame slot that holds a time.
//
// Whole seconds count on the plain calendar (the same helpers as the WK date-times), so a
// date keeps its hour whatever the local zone's daylight saving does. A date-time that is no
// calendar date from 1970 on cannot be moved: the operations then leave it unchanged and say so.

#include <cstdint>
#include <string>

namespace zelov56 {

struct DateTime {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t weekday = 0;  // never computed; 255 after DayOfYearToDate
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;

  // From the 12 bytes as a recording stores them (big-endian words).
  static DateTime FromStored(const uint8_t* bytes);
  bool operator==(const DateTime&) const = default;
};
static_assert(sizeof(DateTime) == 12);

// Moves `t` by a signed count of microseconds; false (t unchanged) when its calendar part is no
// date from 1970 on or the result leaves the years 1970 to 65535.
bool AddMicroseconds(DateTime& t, int64_t microseconds);
// The same by nanoseconds, with the sub-microsecond part kept in `remainder` (0 to 999 after).
bool AddNanoseconds(DateTime& t, int64_t nanoseconds, uint16_t& remainder);
// a - b in microseconds; 0 when either cannot be converted.
int64_t MicrosecondsBetween(const DateTime& a, const DateTime& b);
// The date-time truncated to its second.
DateTime TruncateToSecond(DateTime t);
// t truncated to its second, moved by `nanoseconds`, and one microsecond more when the
// sub-microsecond rest is 500 ns or more. False (t unchanged) as for AddNanoseconds.
bool PlaceNanoseconds(DateTime& t, int64_t nanoseconds);

// Date and time of a camera day of the year (1-based; wrapped into the year's length) placed in
// the year of the reference year and month that lies within six months of it, never before
// 1970; weekday 255, millisecond and microsecond left as they are in `out`. False, nothing
// written, for a reference that is no date (year 0, month outside 1 to 12).
bool DayOfYearToDate(int dayOfYear, int hour, int minute, int second, int referenceYear, int referenceMonth,
                     DateTime& out);

// n frame periods at `rate` frames per second in nanoseconds (0 without a rate), the part below
// a second rounded to the nearest nanosecond.
int64_t FramesToNanos(int64_t n, uint32_t rate);
// n frame periods in whole microseconds (truncated toward zero in the direction of n) and the
// nanoseconds past them in `residue` (0 to 999; the caller adds a microsecond at 500 or more).
int64_t FramesToMicros(int64_t n, uint32_t rate, int& residue);
// The start of the frame slot that holds t's part below the second, moved back by phase / 360
// of a period, in nanoseconds from t's second; 0 without a rate.
int64_t SlotStart(const DateTime& t, uint32_t rate, int phase);
// The same, one period later when t lies after the end of that slot's exposure of
// `exposureNs` nanoseconds.
int64_t SlotStartAfter(const DateTime& t, uint32_t rate, int phase, int64_t exposureNs);

// "yy/mm/dd hh:mm:ss.mmmuuu".
std::string DateTimeText(const DateTime& t);
// "hh:mm:ss.mmmuuu".
std::string TimeOfDayText(const DateTime& t);
// A signed time in microseconds as "+ssss.uuuuuu" (sign, whole seconds, microseconds).
std::string MicrosOffsetText(int64_t microseconds);
// The same as "+mmmmmmmm.uuu" (whole milliseconds, microseconds).
std::string MillisOffsetText(int64_t microseconds);

}  // namespace zelov56
