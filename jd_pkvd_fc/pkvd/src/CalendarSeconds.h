#pragma once
// Whole seconds of a local calendar date and time, through the system's one local-time helper.

#include <cstdint>
#include <ctime>

namespace jd_pkvd_fc::detail {

struct CalendarFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// False when the fields do not name a date the calendar can convert (year before 1900, month
// outside 1..12, day outside 1..31, time fields out of range).
bool CalendarToTime(const CalendarFields& fields, std::time_t& out);
bool TimeToCalendar(std::time_t t, CalendarFields& out);

inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

}  // namespace jd_pkvd_fc::detail
