#include "common/datetime.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

#include "common/DebugLog.h"
#include "common/src/TextScan.h"

namespace pelmora {
namespace {

using detail::Printf;

std::atomic<DateTimeFailureReporter> gReporter{&ReportError};

// Reports an invalid value the way every failure of this module is logged, then the caller
// throws.
void ReportFailure(int line, unsigned code) {
  if (DateTimeFailureReporter reporter = gReporter.load()) reporter("datetime.cpp", line, code);
}

int ClampInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int64_t Saturate64(__int128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}

int YearLength(int fourDigitYear) { return IsLeapYear(fourDigitYear) ? 366 : 365; }

int MonthLength(int fourDigitYear, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(fourDigitYear) ? 29 : kDays[month - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Moves a calendar value by a few seconds for a rounding carry. With a date the carry runs
// through the calendar; without one only the time of day moves (wrapping at midnight).
YMDhms CarrySeconds(const YMDhms& d, int64_t seconds) {
  YMDhms r = d;
  if (seconds == 0) return r;
  if (!d.HasNoDate()) {
    r.FromSeconds(static_cast<uint32_t>(static_cast<int64_t>(d.ToSeconds()) + seconds));
    return r;
  }
  int64_t tod = (int64_t{d.hour} * 3600 + int64_t{d.minute} * 60 + d.second + seconds) % 86400;
  if (tod < 0) tod += 86400;
  r.hour = static_cast<int32_t>(tod / 3600);
  r.minute = static_cast<int32_t>(tod / 60 % 60);
  r.second = static_cast<int32_t>(tod % 60);
  return r;
}

// Sub-second fields rounded to a tenth of a microsecond. A rounding that reaches ten carries
// into the microseconds (and on), so the last digit always stays one digit.
struct TenthMicro {
  int64_t carrySeconds;
  int32_t ms, us, digit;
};
TenthMicro RoundToTenthMicro(int32_t ms, int32_t us, int32_t ns) {
  int64_t sub = int64_t{ms} * 1'000'000 + int64_t{us} * 1000 + ns;
  int64_t hundreds = FloorDiv(sub + 50, 100);
  int64_t carry = FloorDiv(hundreds, 10'000'000);
  hundreds -= carry * 10'000'000;
  return {carry, static_cast<int32_t>(hundreds / 10'000), static_cast<int32_t>(hundreds / 10 % 1000),
          static_cast<int32_t>(hundreds % 10)};
}

void FillSubMillisecond(AbsTime& t, int sub) {
  if (t.unit == 1) {
    t.microsecond = sub;
    t.tick = MicrosecondsToTicks(sub);
  } else {
    t.tick = sub;
    t.microsecond = TicksToMicroseconds(sub);
  }
}

// Sign and magnitude of a nanosecond count split into a TimeOffset's fields.
TimeOffset FromMagnitude(unsigned __int128 m, char sign, int rate) {
  TimeOffset r;
  r.sign = sign;
  r.rate = rate;
  unsigned __int128 s = m / 1'000'000'000;
  r.seconds = s > INT64_MAX ? INT64_MAX : static_cast<int64_t>(s);
  r.milliseconds = static_cast<int32_t>(m / 1'000'000 % 1000);
  r.microseconds = static_cast<int32_t>(m / 1000 % 1000);
  r.nanoseconds = static_cast<int32_t>(m % 1000);
  r.ticks = MicrosecondsToTicks(r.microseconds);
  return r;
}

int64_t CountToNanoseconds64(int rate, int64_t count) {
  if (rate <= 0) return 0;
  int64_t s = count >= 0 ? 1 : -1;
  return (count * 1'000'000'000 + s * (rate / 2)) / rate;
}

}  // namespace

bool IsUnsetTime(double seconds) { return seconds == kUnsetBeginTime || seconds == kUnsetEndTime; }

DateTimeFailureReporter SetDateTimeFailureReporter(DateTimeFailureReporter reporter) {
  return gReporter.exchange(reporter);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int ToFourDigitYear(int year) { return year < 80 ? 2000 + year : 1900 + year; }
int ToTwoDigitYear(int year) { return year >= 2000 ? year - 2000 : year - 1900; }

int TicksToMicroseconds(int ticks) { return ClampInt((int64_t{ticks} * 100 + 42) / 84); }
int MicrosecondsToTicks(int us) { return ClampInt((int64_t{us} * 84 + 50) / 100); }

int TickPeriod(int rate) { return rate > 0 ? 840'000 / rate : 0; }

int64_t CountToNanoseconds(int rate, int32_t count) { return CountToNanoseconds64(rate, count); }

NanosecondParts SplitNanoseconds(int64_t n) {
  return {n / 1'000'000'000, static_cast<int32_t>(n / 1'000'000 % 1000),
          static_cast<int32_t>(n / 1000 % 1000), static_cast<int32_t>(n % 1000)};
}

// --- YMDhms -------------------------------------------------------------------------------

YMDhms& YMDhms::operator=(const YMDhms& other) {
  if (!other.IsValid()) {
    ReportFailure(__LINE__, kInvalidYmdhmsCode);
    throw Invalid_arg();
  }
  year = other.year;
  month = other.month;
  day = other.day;
  hour = other.hour;
  minute = other.minute;
  second = other.second;
  return *this;
}

bool IsValidDate(const YMDhms& v) {
  if (v.month < 0 || v.month > 12) return false;
  int fy = ToFourDigitYear(v.year);
  int maxDay = v.month == 0 ? YearLength(fy) : MonthLength(fy, v.month);
  if (v.day < 0 || v.day > maxDay) return false;
  return v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

bool YMDhms::IsValid() const { return IsValidDate(*this); }

uint32_t YMDhms::ToSeconds() const {
  int fy = ToFourDigitYear(year);
  uint32_t days = 0;
  for (int y = 1980; y < fy && y < 2080; ++y) days += static_cast<uint32_t>(YearLength(y));
  for (int m = 1; m < month && m <= 12; ++m) days += static_cast<uint32_t>(MonthLength(fy, m));
  days += static_cast<uint32_t>(day);
  return ((days * 24 + static_cast<uint32_t>(hour)) * 60 + static_cast<uint32_t>(minute)) * 60 +
         static_cast<uint32_t>(second);
}

void YMDhms::FromSeconds(uint32_t n) {
  second = static_cast<int32_t>(n % 60);
  minute = static_cast<int32_t>(n / 60 % 60);
  hour = static_cast<int32_t>(n / 3600 % 24);
  uint32_t d = n / 86400;
  int y = 1980;
  while (d > static_cast<uint32_t>(YearLength(y))) d -= static_cast<uint32_t>(YearLength(y++));
  int m = 1;
  while (m < 12 && d > static_cast<uint32_t>(MonthLength(y, m))) d -= MonthLength(y, m++);
  year = ToTwoDigitYear(y);
  month = m;
  day = static_cast<int32_t>(d);
}

void YMDhms::MinusDays(int days) {
  FromSeconds(ToSeconds() - static_cast<uint32_t>(days) * 86400u);
}

// --- AbsTime ------------------------------------------------------------------------------

AbsTime::AbsTime(std::string_view separated, int yearForm, int layout, int unitArg) {
  unit = unitArg == 1 ? 1 : 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, sub = 0, ns = 0;
  int* const out[] = {&y, &mo, &d, &h, &mi, &s, &ms, &sub, &ns};
  if (yearForm == 0) {
    detail::ScanInts(separated, "%2d/%2d/%2d %d:%d:%d %d %d %d", out, 9);
  } else if (yearForm == 1) {
    if (detail::ScanInts(separated, "%4d/%2d/%2d %d:%d:%d %d %d %d", out, 9) > 0)
      y = ToTwoDigitYear(y);
  } else {
    throw Invalid_arg();
  }
  FillSubMillisecond(*this, sub);
  date = YMDhms(y, mo, d, h, mi, s);
  millisecond = ms;
  nanosecond = ns;
  if (!IsValid()) {
    ReportFailure(__LINE__, kInvalidBuiltTimeCode);
    throw Invalid_arg();
  }
  SetText(layout);
}

AbsTime::AbsTime(std::string_view digits, std::string_view msText, std::string_view subMsText,
                 std::string_view nsText, int layout, int unitArg) {
  if (digits.size() < 12 || msText.empty() || subMsText.empty()) return;
  unit = unitArg == 1 ? 1 : 0;
  auto pair = [&](size_t i) { return detail::DecimalValue(digits.substr(i, 2)); };
  date.year = pair(0);
  date.month = pair(2);
  date.day = pair(4);
  date.hour = pair(6);
  date.minute = pair(8);
  date.second = pair(10);
  millisecond = detail::DecimalValue(msText);
  FillSubMillisecond(*this, detail::DecimalValue(subMsText));
  nanosecond = nsText.empty() ? 0 : detail::DecimalValue(nsText);
  if (!IsValid()) {
    ReportFailure(__LINE__, kInvalidBuiltTimeCode);
    throw Invalid_arg();
  }
  SetText(layout);
}

AbsTime::AbsTime(const AbsTime& src, int rate, int32_t count, int layout) {
  if (!src.IsValid()) {
    ReportFailure(__LINE__, kInvalidAdvanceCode);
    throw Invalid_arg();
  }
  unit = src.unit;
  // The tick moves by whole ticks per frame and does not carry into other fields.
  int64_t t = src.tick + int64_t{TickPeriod(rate)} * count % 840;
  if (t < 0) t += 840;
  else if (t >= 840) t -= 840;
  tick = static_cast<int32_t>(t);

  NanosecondParts p = SplitNanoseconds(CountToNanoseconds(rate, count));
  int carry = 0;
  auto addNormalised = [&carry](int64_t value) {
    carry = 0;
    if (value < 0) {
      value += 1000;
      carry = -1;
    } else if (value >= 1000) {
      value -= 1000;
      carry = 1;
    }
    return static_cast<int32_t>(value);
  };
  nanosecond = addNormalised(int64_t{src.nanosecond} + p.nanoseconds);
  microsecond = addNormalised(int64_t{src.microsecond} + p.microseconds + carry);
  millisecond = addNormalised(int64_t{src.millisecond} + p.milliseconds + carry);
  if (!src.date.HasNoDate())
    date.FromSeconds(static_cast<uint32_t>(int64_t{src.date.ToSeconds()} + p.seconds + carry));
  SetText(layout);
}

AbsTime& AbsTime::operator=(const AbsTime& other) {
  if (!other.IsValid()) {
    ReportFailure(__LINE__, kInvalidAssignCode);
    throw Invalid_arg();
  }
  if (this == &other) return *this;
  date = other.date;
  millisecond = other.millisecond;
  tick = other.tick;
  microsecond = other.microsecond;
  nanosecond = other.nanosecond;
  unit = other.unit;
  text = other.text;
  return *this;
}

std::string AbsTime::Format(int layout) const {
  const YMDhms& d = date;
  switch (layout) {
    case 1:
      return Printf("%02d/%02d/%02d %02d:%02d:%02d %03d;%03d", d.year, d.month, d.day, d.hour,
                    d.minute, d.second, millisecond, tick);
    case 2:
      return Printf("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d", d.year, d.month, d.day, d.hour,
                    d.minute, d.second, millisecond, microsecond);
    case 3:
      return Printf("%02d:%02d:%02d.%03d%03d", d.hour, d.minute, d.second, millisecond,
                    microsecond);
    case 4:
      return Printf("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d%03d", d.year, d.month, d.day, d.hour,
                    d.minute, d.second, millisecond, microsecond, nanosecond);
    case 5:
      return Printf("%02d:%02d:%02d.%03d%03d%03d", d.hour, d.minute, d.second, millisecond,
                    microsecond, nanosecond);
    case 6:
    case 7: {
      TenthMicro r = RoundToTenthMicro(millisecond, microsecond, nanosecond);
      YMDhms c = CarrySeconds(d, r.carrySeconds);
      if (layout == 6)
        return Printf("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d%01d", c.year, c.month, c.day,
                      c.hour, c.minute, c.second, r.ms, r.us, r.digit);
      return Printf("%02d:%02d:%02d.%03d%03d%01d", c.hour, c.minute, c.second, r.ms, r.us,
                    r.digit);
    }
    default:
      return Printf("%02d/%02d/%02d %02d:%02d:%02d %03d.%1d", d.year, d.month, d.day, d.hour,
                    d.minute, d.second, millisecond, tick / 84);
  }
}

bool AbsTime::IsValid() const {
  return date.IsValid() && millisecond >= 0 && millisecond <= 999 && microsecond >= 0 &&
         microsecond <= 999;
}

bool AbsTime::operator<(const AbsTime& o) const {
  uint32_t a = date.ToSeconds(), b = o.date.ToSeconds();
  if (a != b) return a < b;
  if (millisecond != o.millisecond) return millisecond < o.millisecond;
  if (microsecond != o.microsecond) return microsecond < o.microsecond;
  return nanosecond < o.nanosecond;
}

TimeOffset AbsTime::Difference(const AbsTime& a, const AbsTime& b) {
  bool negative = a < b;
  const AbsTime& L = negative ? b : a;
  const AbsTime& E = negative ? a : b;
  TimeOffset r;
  r.sign = negative ? '-' : '+';
  int t = L.tick - E.tick;
  if (t < 0) t += 840;
  else if (t >= 840) t -= 840;
  r.ticks = t;
  int borrow = 0;
  auto sub = [&borrow](int64_t value) {
    borrow = 0;
    if (value < 0) {
      value += 1000;
      borrow = 1;
    }
    return static_cast<int32_t>(value);
  };
  r.nanoseconds = sub(int64_t{L.nanosecond} - E.nanosecond);
  r.microseconds = sub(int64_t{L.microsecond} - E.microsecond - borrow);
  r.milliseconds = sub(int64_t{L.millisecond} - E.millisecond - borrow);
  r.seconds = int64_t{L.date.ToSeconds()} - int64_t{E.date.ToSeconds()} - borrow;
  return r;
}

TimeOffset AbsTime::TickDifference(const AbsTime& a, const AbsTime& b) {
  bool negative = a < b;
  const AbsTime& L = negative ? b : a;
  const AbsTime& E = negative ? a : b;
  TimeOffset r;
  r.sign = negative ? '-' : '+';
  int borrow = 0;
  int64_t ns = int64_t{L.nanosecond} - E.nanosecond;
  if (ns < 0) {
    ns += 1000;
    borrow = 1;
  }
  r.nanoseconds = static_cast<int32_t>(ns);
  int64_t t = int64_t{L.tick} - E.tick - borrow;
  borrow = 0;
  if (t < 0) {
    t += 840;
    borrow = 1;
  }
  r.ticks = static_cast<int32_t>(t);
  int64_t ms = int64_t{L.millisecond} - E.millisecond - borrow;
  borrow = 0;
  if (ms < 0) {
    ms += 1000;
    borrow = 1;
  }
  r.milliseconds = static_cast<int32_t>(ms);
  r.seconds = int64_t{L.date.ToSeconds()} - int64_t{E.date.ToSeconds()} - borrow;
  r.microseconds = TicksToMicroseconds(r.ticks);
  return r;
}

AbsTime ParseAbsTime(std::string_view text, int yearForm, int layout) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, us = 0, ns = 0;
  int* const out[] = {&y, &mo, &d, &h, &mi, &s, &ms, &us, &ns};
  if (yearForm == 0) {
    detail::ScanInts(text, "%2d/%2d/%2d %02d:%02d:%02d.%3d%3d%3d", out, 9);
  } else if (yearForm == 1) {
    if (detail::ScanInts(text, "%4d/%2d/%2d %02d:%02d:%02d %3d%3d%3d", out, 9) > 0)
      y = ToTwoDigitYear(y);
  } else {
    throw AbsTime::Invalid_arg();
  }
  AbsTime r;
  r.date.year = y;
  r.date.month = mo;
  r.date.day = d;
  r.date.hour = h;
  r.date.minute = mi;
  r.date.second = s;
  r.millisecond = ms;
  r.microsecond = us;
  r.nanosecond = ns;
  r.tick = MicrosecondsToTicks(us);
  if (!r.IsValid()) {
    ReportFailure(__LINE__, kInvalidBuiltTimeCode);
    throw AbsTime::Invalid_arg();
  }
  r.SetText(layout);
  return r;
}

// --- TimeOffset ---------------------------------------------------------------------------

TimeOffset::TimeOffset(int rateArg, int32_t count, int layout) {
  int64_t magnitude = count < 0 ? -int64_t{count} : int64_t{count};
  *this = FromMagnitude(static_cast<unsigned __int128>(CountToNanoseconds64(rateArg, magnitude)),
                        count < 0 ? '-' : '+', rateArg);
  Format(layout);
}

TimeOffset::TimeOffset(int rateArg, double secondsArg) {
  double x = secondsArg * 1e9;
  // Keep the count within 64 bits; NaN counts as zero.
  constexpr double kLimit = 9.2e18;
  int64_t n = 0;
  if (x >= kLimit) n = static_cast<int64_t>(kLimit);
  else if (x <= -kLimit) n = -static_cast<int64_t>(kLimit);
  else if (x == x) n = static_cast<int64_t>(x);
  *this = FromMagnitude(static_cast<unsigned __int128>(n < 0 ? -n : n),
                        secondsArg < 0 ? '-' : '+', rateArg);
}

TimeOffset::TimeOffset(int rateArg, int32_t secondsArg, int32_t ms, int32_t tenths)
    : rate(rateArg), sign('+'), seconds(secondsArg), milliseconds(ms) {
  ticks = ClampInt(int64_t{tenths} * 84);
  microseconds = TicksToMicroseconds(ticks);
}

void TimeOffset::Format(int layout) {
  const char c = sign;
  const long long s = static_cast<long long>(seconds);
  switch (layout) {
    case 1:
      text = Printf("%c%04lld.%03d%03d", c, s, milliseconds, microseconds);
      return;
    case 2:
      text = Printf("%c%05lld.%03d%03d", c, s, milliseconds, microseconds);
      return;
    case 3:
      text = Printf("%c%lld.%03d%03d", c, s, milliseconds, microseconds);
      return;
    case 4:
      text = Printf("%c%04lld%03d.%03d", c, s, milliseconds, microseconds);
      return;
    case 5:
      text = Printf("%c%lld.%03d", c, static_cast<long long>(Saturate64(__int128{s} * 1000 +
                                                                         milliseconds)),
                    microseconds);
      return;
    case 6:
      text = Printf("%c%05lld%03d.%03d", c, s, milliseconds, microseconds);
      return;
    case 7:
      text = Printf("%c%04lld.%03d%03d%03d", c, s, milliseconds, microseconds, nanoseconds);
      return;
    case 8:
      text = Printf("%c%05lld.%03d%03d%03d", c, s, milliseconds, microseconds, nanoseconds);
      return;
    case 9:
    case 10:
    case 11:
    case 12: {
      TenthMicro r = RoundToTenthMicro(milliseconds, microseconds, nanoseconds);
      long long rs = static_cast<long long>(Saturate64(__int128{s} + r.carrySeconds));
      if (layout == 9) text = Printf("%c%04lld.%03d%03d%01d", c, rs, r.ms, r.us, r.digit);
      else if (layout == 10) text = Printf("%c%lld.%03d%03d%01d", c, rs, r.ms, r.us, r.digit);
      else text = Printf("%c%05lld%03d.%03d%01d", c, rs, r.ms, r.us, r.digit);
      return;
    }
    default:
      text = Printf("%c%04lld:%03d.%01d", c, s, milliseconds, ticks / 84);
      return;
  }
}

double TimeOffset::ToSeconds() const {
  double v = static_cast<double>(seconds) + milliseconds / 1e3 + microseconds / 1e6 +
             nanoseconds / 1e9;
  return sign == '-' ? -v : v;
}

double TimeOffset::ToMilliseconds() const {
  double v = static_cast<double>(seconds) * 1e3 + milliseconds + microseconds / 1e3 +
             nanoseconds / 1e6;
  return sign == '-' ? -v : v;
}

int64_t TimeOffset::ToMicroseconds() const {
  __int128 v = (__int128{seconds} * 1000 + milliseconds) * 1000 + microseconds;
  return Saturate64(sign == '-' ? -v : v);
}

int64_t TimeOffset::ToNanoseconds() const {
  __int128 v = ((__int128{seconds} * 1000 + milliseconds) * 1000 + microseconds) * 1000 +
               nanoseconds;
  return Saturate64(sign == '-' ? -v : v);
}

int32_t TimeOffset::ToCount() const {
  int64_t n = ToNanoseconds();
  __int128 s = n < 0 ? -1 : 1;
  __int128 v = (__int128{rate} * n + s * 500'000'000) / 1'000'000'000;
  return ClampInt(Saturate64(v));
}

TimeOffset TimeOffset::AbsoluteDifference(const TimeOffset& a, const TimeOffset& b) {
  __int128 m = __int128{a.ToNanoseconds()} - b.ToNanoseconds();
  return FromMagnitude(static_cast<unsigned __int128>(m < 0 ? -m : m), '+',
                       std::max(a.rate, b.rate));
}

TimeOffset TimeOffset::AbsoluteSum(const TimeOffset& a, const TimeOffset& b) {
  __int128 m = __int128{a.ToNanoseconds()} + b.ToNanoseconds();
  return FromMagnitude(static_cast<unsigned __int128>(m < 0 ? -m : m), '+',
                       std::max(a.rate, b.rate));
}

// --- free conversions ---------------------------------------------------------------------

int32_t SecondsToCount(double seconds, int rate) { return TimeOffset(rate, seconds).ToCount(); }

std::string FormatTimeOffset(int rate, int32_t count, int layout) {
  return TimeOffset(rate, count, layout).text;
}

std::string FormatDateTime(const AbsTime& src, int rate, int32_t count, int layout) {
  return AbsTime(src, rate, count, layout).text;
}

}  // namespace pelmora
