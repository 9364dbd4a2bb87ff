#include "zelov56/FcDL/QvDateTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "zelov56/Util/CamDateTime.h"

namespace zelov56 {

namespace {

constexpr int64_t kQvNsPerSecond = 1000000000;

CamDateTime ToCam(const DateTime& t) {
  CamDateTime c;
  c.year = t.year;
  c.month = t.month;
  c.day = t.day;
  c.weekday = t.weekday;
  c.hour = t.hour;
  c.minute = t.minute;
  c.second = t.second;
  c.millisecond = t.millisecond;
  c.microsecond = t.microsecond;
  return c;
}

void FromCam(const CamDateTime& c, DateTime& t) {
  t.year = c.year;
  t.month = c.month;
  t.day = c.day;
  t.hour = c.hour;
  t.minute = c.minute;
  t.second = c.second;
  t.millisecond = c.millisecond;
  t.microsecond = c.microsecond;
}

// The sub-second part in nanoseconds.
double SubSecondNs(const DateTime& t) { return t.millisecond * 1e6 + t.microsecond * 1e3; }

}  // namespace

DateTime DateTime::FromStored(const uint8_t* b) {
  DateTime t;
  t.year = static_cast<uint16_t>((b[0] << 8) | b[1]);
  t.month = b[2];
  t.day = b[3];
  t.weekday = b[4];
  t.hour = b[5];
  t.minute = b[6];
  t.second = b[7];
  t.millisecond = static_cast<uint16_t>((b[8] << 8) | b[9]);
  t.microsecond = static_cast<uint16_t>((b[10] << 8) | b[11]);
  return t;
}

bool AddMicroseconds(DateTime& t, int64_t microseconds) {
  CamDateTime c = ToCam(t);
  if (zelov56::AddMicroseconds(&c, microseconds) != 0) return false;
  FromCam(c, t);
  return true;
}

bool AddNanoseconds(DateTime& t, int64_t nanoseconds, uint16_t& remainder) {
  CamDateTime c = ToCam(t);
  c.nanosecond = static_cast<uint16_t>(remainder % 1000);
  if (zelov56::AddNanoseconds(&c, nanoseconds) != 0) return false;
  FromCam(c, t);
  remainder = c.nanosecond;
  return true;
}

int64_t MicrosecondsBetween(const DateTime& a, const DateTime& b) {
  const CamDateTime ca = ToCam(a), cb = ToCam(b);
  int64_t ns = 0;
  if (DiffNanoseconds(&ns, &ca, &cb) != 0) return 0;
  return ns / 1000;
}

DateTime TruncateToSecond(DateTime t) {
  t.millisecond = 0;
  t.microsecond = 0;
  return t;
}

bool PlaceNanoseconds(DateTime& t, int64_t nanoseconds) {
  DateTime moved = TruncateToSecond(t);
  uint16_t rest = 0;
  if (!AddNanoseconds(moved, nanoseconds, rest)) return false;
  if (rest >= 500 && !AddMicroseconds(moved, 1)) return false;
  t = moved;
  return true;
}

bool DayOfYearToDate(int dayOfYear, int hour, int minute, int second, int y, int m, DateTime& out) {
  if (y <= 0 || m < 1 || m > 12) return false;
  const int length = ((IsLeapYear(y) && m >= 7) || (IsLeapYear(y - 1) && m <= 6)) ? 366 : 365;
  const int wrapped = ((length + dayOfYear - 1) % length + length) % length + 1;
  uint8_t month = 0, day = 0;
  DoyToMonthDay(static_cast<uint16_t>(wrapped), y, &month, &day, length);
  int year = y;
  if (month >= m + 6)
    year = y - 1;
  else if (month < m - 6)
    year = y + 1;
  if (year < 1970) year = 1970;
  DoyToMonthDay(static_cast<uint16_t>(wrapped), year, &month, &day, length);
  if (month > 12) {  // day 366 of a 366-day length in a common year: the next year's first day
    ++year;
    month = 1;
  }
  if (year > UINT16_MAX) return false;  // beyond what the year field holds: nothing is written
  out.year = static_cast<uint16_t>(year);
  out.month = month;
  out.day = day;
  out.weekday = 255;
  out.hour = static_cast<uint8_t>(hour);
  out.minute = static_cast<uint8_t>(minute);
  out.second = static_cast<uint8_t>(second);
  return true;
}

int64_t FramesToNanos(int64_t n, uint32_t rate) {
  if (rate == 0) return 0;
  const int64_t sign = n < 0 ? -1 : 1;
  const uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const long double part = static_cast<long double>(m % rate) / rate * 1e9L;
  return sign * static_cast<int64_t>((m / rate) * kQvNsPerSecond + static_cast<uint64_t>(std::llround(part)));
}

int64_t FramesToMicros(int64_t n, uint32_t rate, int& residue) {
  residue = 0;
  if (rate == 0) return 0;
  const int64_t sign = n < 0 ? -1 : 1;
  const uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const long double g = (1e9L / rate) * static_cast<long double>(m % rate);
  residue = static_cast<int>(static_cast<uint64_t>(g + 0.5L) % 1000);
  return sign * static_cast<int64_t>((m / rate) * 1000000 + static_cast<uint64_t>(g / 1000));
}

int64_t SlotStart(const DateTime& t, uint32_t rate, int phase) {
  if (rate == 0) return 0;
  const double k = std::trunc(SubSecondNs(t) / 1e9 * rate);
  return static_cast<int64_t>(std::trunc((k - phase / 360.0) / rate * 1e9));
}

int64_t SlotStartAfter(const DateTime& t, uint32_t rate, int phase, int64_t exposureNs) {
  if (rate == 0) return 0;
  const double d = SubSecondNs(t) / 1e9;
  const double f = (std::trunc(d * rate) - phase / 360.0) / rate;
  if (d > f + static_cast<double>(exposureNs) / 1e9) return static_cast<int64_t>(std::trunc((f + 1.0 / rate) * 1e9));
  return static_cast<int64_t>(std::trunc(f * 1e9));
}

std::string DateTimeText(const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u", unsigned(t.year % 100), unsigned(t.month),
                unsigned(t.day), unsigned(t.hour), unsigned(t.minute), unsigned(t.second), unsigned(t.millisecond),
                unsigned(t.microsecond));
  return text;
}

std::string TimeOfDayText(const DateTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u.%.3u%.3u", unsigned(t.hour), unsigned(t.minute), unsigned(t.second),
                unsigned(t.millisecond), unsigned(t.microsecond));
  return text;
}

std::string MicrosOffsetText(int64_t us) {
  const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
  char text[48];
  std::snprintf(text, sizeof text, "%c%.4llu.%.6llu", us < 0 ? '-' : '+', static_cast<unsigned long long>(a / 1000000),
                static_cast<unsigned long long>(a % 1000000));
  return text;
}

std::string MillisOffsetText(int64_t us) {
  const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
  char text[48];
  std::snprintf(text, sizeof text, "%c%.8llu.%.3llu", us < 0 ? '-' : '+', static_cast<unsigned long long>(a / 1000),
                static_cast<unsigned long long>(a % 1000));
  return text;
}

}  // namespace zelov56
