#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"

#include "ulvolib/Utility/LocalTime.h"

namespace jd_pkvd_fc::detail {

bool CalendarToTime(const CalendarFields& f, std::time_t& out) {
  if (f.year < 1900 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour < 0 ||
      f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 60)
    return false;
  ulvo::LocalTime lt;
  lt.year = f.year;
  lt.month = f.month;
  lt.day = f.day;
  lt.hour = f.hour;
  lt.minute = f.minute;
  lt.second = f.second;
  const std::time_t t = ulvo::fromLocalTime(lt);
  if (t == static_cast<std::time_t>(-1)) {
    // -1 is also one valid moment; accept it only when it converts back to the same fields.
    const ulvo::LocalTime back = ulvo::toLocalTime(t);
    if (back.year != f.year || back.month != f.month || back.day != f.day) return false;
  }
  out = t;
  return true;
}

bool TimeToCalendar(std::time_t t, CalendarFields& out) {
  const ulvo::LocalTime lt = ulvo::toLocalTime(t);
  if (lt.year < 1 || lt.year > 65535) return false;
  out = {lt.year, lt.month, lt.day, lt.hour, lt.minute, lt.second};
  return true;
}

}  // namespace jd_pkvd_fc::detail
