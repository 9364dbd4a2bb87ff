#pragma once
// The one place where wall-clock time becomes local calendar time. Everything that shows or
// stores a local date or time goes through here, so that tests can pin TZ and get fixed texts.

#include <cstdint>
#include <ctime>

namespace ulvo {

struct LocalTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60
  int millisecond = 0;
  int weekday = 0;  // 0 = Sunday
};

// Local calendar time of a moment given as seconds (and milliseconds) since the epoch.
LocalTime toLocalTime(std::time_t seconds, int millisecond = 0);
// The current local time, to the millisecond.
LocalTime currentLocalTime();
// Seconds since the epoch of a local calendar time; -1 when it cannot be represented.
std::time_t fromLocalTime(const LocalTime& t);

}  // namespace ulvo
