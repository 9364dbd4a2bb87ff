#include "zelov56/Util/CamDateTime.h"

#include <cstdio>
#include <cstdlib>

namespace zelov56 {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 65535;

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// Whole seconds since 1970 of the record's date and time; false for an invalid or early date.
bool ToSeconds(const CamDateTime* r, int64_t& seconds) {
  if (CheckCamDateTime(r) != 0 || r->year < kFirstYear) return false;
  seconds = DaysFromCivil(r->year, r->month, r->day) * 86400 + r->hour * 3600 + r->minute * 60 +
            r->second;
  return true;
}

bool FromSeconds(int64_t seconds, CamDateTime* r) {
  const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const int64_t rest = seconds - days * 86400;
  int64_t y, m, d;
  CivilFromDays(days, y, m, d);
  if (y < kFirstYear || y > kLastYear) return false;
  r->year = static_cast<uint16_t>(y);
  r->month = static_cast<uint8_t>(m);
  r->day = static_cast<uint8_t>(d);
  r->hour = static_cast<uint8_t>(rest / 3600);
  r->minute = static_cast<uint8_t>(rest / 60 % 60);
  r->second = static_cast<uint8_t>(rest % 60);
  return true;
}

int Digits(int digits) { return digits < 0 || digits > 9 ? 9 : digits; }

// ".fff" with 9 - digits digits of a nanosecond fraction (0..999999999), or nothing.
std::string Fraction(uint64_t nanoseconds, int digits) {
  digits = Digits(digits);
  if (digits == 9) return {};
  uint64_t divisor = 1;
  for (int i = 0; i < digits; ++i) divisor *= 10;
  char text[16];
  std::snprintf(text, sizeof text, ".%.*llu", 9 - digits,
                static_cast<unsigned long long>(nanoseconds / divisor));
  return text;
}

char Sign(int64_t v) { return v < 0 ? '-' : '+'; }
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

uint64_t SubSecondNs(const CamDateTime& r) {
  return uint64_t{r.millisecond} * 1000000 + uint64_t{r.microsecond} * 1000 + r.nanosecond;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int CheckCamDateTime(const CamDateTime* r) {
  if (r == nullptr || r->year == 0 || r->month < 1 || r->month > 12) return -1;
  if (r->day < 1 || r->day > DaysInMonth(r->year, r->month)) return -1;
  if (r->hour >= 24 || r->minute >= 60 || r->second >= 60) return -1;
  return 0;
}

int CamDateTimeToDoy(const CamDateTime* r, DoyTime* out) {
  if (CheckCamDateTime(r) != 0 || out == nullptr) return -1;
  int doy = r->day;
  for (int m = 1; m < r->month; ++m) doy += DaysInMonth(r->year, m);
  out->dayOfYear = static_cast<uint16_t>(doy);
  out->hour = r->hour;
  out->minute = r->minute;
  out->second = r->second;
  out->year = r->year;
  return 0;
}

void DoyToMonthDay(uint16_t dayOfYear, int year, uint8_t* month, uint8_t* day, int yearLength) {
  if (month == nullptr || day == nullptr) return;
  if (yearLength <= 0) yearLength = 365 + (IsLeapYear(year) ? 1 : 0);
  const unsigned length = static_cast<unsigned>(yearLength);
  unsigned rest = (length + dayOfYear - 1u) % length + 1u;
  int m = 1;
  while (m <= 12 && rest > static_cast<unsigned>(DaysInMonth(year, m))) rest -= DaysInMonth(year, m++);
  *month = static_cast<uint8_t>(m);
  *day = static_cast<uint8_t>(rest);
}

int DoyTimeToCamDateTime(const DoyTime* time, const CamDateTime* reference, CamDateTime* out) {
  DoyTime check;
  if (time == nullptr || out == nullptr || CamDateTimeToDoy(reference, &check) != 0) return -1;
  const int Y = reference->year, M = reference->month;
  const int length = ((IsLeapYear(Y) && M >= 7) || (IsLeapYear(Y - 1) && M <= 6)) ? 366 : 365;
  uint8_t m = 0, d = 0;
  DoyToMonthDay(time->dayOfYear, Y, &m, &d, length);
  int year = Y;
  if (m >= M + 6)
    year = Y - 1;
  else if (m < M - 6)
    year = Y + 1;
  if (year < kFirstYear) year = kFirstYear;
  DoyToMonthDay(time->dayOfYear, year, &m, &d, length);
  if (m > 12) {  // a day past the year's end (a 366-day length in a common year)
    ++year;
    m = 1;
  }
  *out = CamDateTime{};
  out->year = static_cast<uint16_t>(year);
  out->month = m;
  out->day = d;
  out->weekday = 255;
  out->hour = time->hour;
  out->minute = time->minute;
  out->second = time->second;
  out->millisecond = time->millisecond;
  out->microsecond = time->microsecond;
  return 0;
}

int IrigToCamDateTime(CamDateTime* out, const DoyTime* source, int year, int month) {
  if (out == nullptr) return -1;
  CamDateTime reference;
  reference.year = static_cast<uint16_t>(year);
  reference.month = static_cast<uint8_t>(month);
  reference.day = 1;
  CamDateTime result;
  const int status = DoyTimeToCamDateTime(source, &reference, &result);
  if (status != 0) return status;
  out->year = result.year;
  out->month = result.month;
  out->day = result.day;
  out->weekday = result.weekday;
  out->hour = result.hour;
  out->minute = result.minute;
  out->second = result.second;
  return 0;
}

int AddNanoseconds(CamDateTime* r, int64_t offset) {
  int64_t seconds = 0;
  if (r == nullptr || !ToSeconds(r, seconds)) return -1;
  const int64_t s = offset / kNsPerSecond;
  const int64_t ms = offset / 1000000 % 1000, us = offset / 1000 % 1000, ns = offset % 1000;
  // Biased carries keep every partial sum positive.
  const int64_t n = ns + r->nanosecond + 1000;
  const int64_t u = n / 1000 + us + r->microsecond + 999;
  const int64_t m = u / 1000 + ms + r->millisecond + 999;
  r->nanosecond = static_cast<uint16_t>(n % 1000);
  r->microsecond = static_cast<uint16_t>(u % 1000);
  r->millisecond = static_cast<uint16_t>(m % 1000);
  seconds += s + m / 1000 - 1;
  CamDateTime moved = *r;
  if (!FromSeconds(seconds, &moved)) return -1;
  *r = moved;
  return 0;
}

int AddMicroseconds(CamDateTime* r, int64_t offset) {
  int64_t seconds = 0;
  if (r == nullptr || !ToSeconds(r, seconds)) return -1;
  const int64_t s = offset / 1000000;
  const int64_t ms = offset / 1000 % 1000, us = offset % 1000;
  const int64_t u = us + r->microsecond + 1000;
  const int64_t m = u / 1000 + ms + r->millisecond + 999;
  r->microsecond = static_cast<uint16_t>(u % 1000);
  r->millisecond = static_cast<uint16_t>(m % 1000);
  seconds += s + m / 1000 - 1;
  CamDateTime moved = *r;
  if (!FromSeconds(seconds, &moved)) return -1;
  *r = moved;
  return 0;
}

int DiffNanoseconds(int64_t* out, const CamDateTime* a, const CamDateTime* b) {
  if (out == nullptr) return -1;
  *out = 0;
  int64_t sa = 0, sb = 0;
  if (!ToSeconds(a, sa) || !ToSeconds(b, sb)) return -1;
  // Dates far apart (the year is a 16-bit field) differ by more nanoseconds than 64 bits hold:
  // the difference is taken in 128 bits and held at the limits of the result.
  const __int128 ns = static_cast<__int128>(sa - sb) * kNsPerSecond +
                      (int64_t{a->millisecond} - b->millisecond) * 1000000 +
                      (int64_t{a->microsecond} - b->microsecond) * 1000 + (int64_t{a->nanosecond} - b->nanosecond);
  *out = ns > INT64_MAX ? INT64_MAX : ns < INT64_MIN ? INT64_MIN : static_cast<int64_t>(ns);
  return 0;
}

int RoundCamDateTime(CamDateTime* r, int digits) {
  if (r == nullptr) return -1;
  if (digits <= 0) return 0;
  if (digits > 9) digits = 9;
  int64_t unit = 1;
  for (int i = 0; i < digits; ++i) unit *= 10;
  const int64_t sub = static_cast<int64_t>(SubSecondNs(*r));
  const int64_t rounded = (sub + unit / 2) / unit * unit;
  return AddNanoseconds(r, rounded - sub);
}

std::string FormatCamDateTimeNs(const CamDateTime& r) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u%.3u", r.year % 100u,
                unsigned{r.month}, unsigned{r.day}, unsigned{r.hour}, unsigned{r.minute},
                unsigned{r.second}, unsigned{r.millisecond}, unsigned{r.microsecond},
                unsigned{r.nanosecond});
  return text;
}

std::string FormatCamDateTime(const CamDateTime& r, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2u/%.2u/%.2u %.2u:%.2u:%.2u", r.year % 100u, unsigned{r.month},
                unsigned{r.day}, unsigned{r.hour}, unsigned{r.minute}, unsigned{r.second});
  return text + Fraction(SubSecondNs(r), digits);
}

std::string FormatTimeOfDay(const CamDateTime& r, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u", unsigned{r.hour}, unsigned{r.minute},
                unsigned{r.second});
  return text + Fraction(SubSecondNs(r), digits);
}

std::string FormatNsOffset(int64_t v) {
  const uint64_t a = Magnitude(v);
  char text[48];
  std::snprintf(text, sizeof text, "%c%.4llu.%.9llu", Sign(v),
                static_cast<unsigned long long>(a / kNsPerSecond),
                static_cast<unsigned long long>(a % kNsPerSecond));
  return text;
}

std::string FormatNsOffsetByRate(int64_t v, uint32_t rate) {
  const uint64_t a = Magnitude(v);
  const unsigned long long s = a / kNsPerSecond;
  const unsigned ms = static_cast<unsigned>(a / 1000000 % 1000), us = static_cast<unsigned>(a / 1000 % 1000),
                 ns = static_cast<unsigned>(a % 1000);
  char text[48];
  if (rate <= 1000000)
    std::snprintf(text, sizeof text, "%c%llu.%.3u%.3u", Sign(v), s, ms, us);
  else
    std::snprintf(text, sizeof text, "%c%llu.%.3u%.3u%.1u", Sign(v), s, ms, us, ns / 100);
  return text;
}

std::string FormatRelSeconds(int64_t v, int digits) {
  const uint64_t a = Magnitude(v);
  char text[32];
  std::snprintf(text, sizeof text, "%c%.5llu", Sign(v), static_cast<unsigned long long>(a / kNsPerSecond));
  return text + Fraction(a % kNsPerSecond, digits);
}

std::string FormatRelMicroseconds(int64_t v, int digits) {
  const uint64_t a = Magnitude(v);
  char text[32];
  std::snprintf(text, sizeof text, "%c%.8llu", Sign(v), static_cast<unsigned long long>(a / 1000000));
  return text + Fraction(a % 1000000 * 1000, digits);
}

}  // namespace zelov56
