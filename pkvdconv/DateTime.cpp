#include "pkvdconv/DateTime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/DebugLog.h"
#include "common/datetime.h"

namespace pkvdconv {

namespace {

// Writes the module's error line and throws the shared invalid-argument error.
[[noreturn]] void Fail(int line, unsigned code) {
  pelmora::ReportError("datetime", line, code);
  throw pelmora::AbsTime::Invalid_arg();
}

pelmora::YMDhms Calendar(const DateTime& t) {
  return pelmora::YMDhms(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void SetCalendar(DateTime& t, const pelmora::YMDhms& d) {
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
  t.hour = d.hour;
  t.minute = d.minute;
  t.second = d.second;
}

// The sub-millisecond number of a text: microseconds (ticks derived) or ticks (microseconds
// derived).
void SetSubMillisecond(DateTime& t, int32_t value) {
  if (t.microsecondMode) {
    t.microsecond = value;
    t.tick = pelmora::MicrosecondsToTicks(value);
  } else {
    t.tick = value;
    t.microsecond = pelmora::TicksToMicroseconds(value);
  }
}

bool SubSecondValid(const DateTime& t) {
  return t.millisecond >= 0 && t.millisecond <= 999 && t.microsecond >= 0 && t.microsecond <= 999 &&
         t.tick >= 0 && t.tick <= 839;
}

template <class... Args>
std::string Printf96(const char* format, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

int32_t ToNumber(std::string_view text) {
  const std::string s(text);
  return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

}  // namespace

int64_t FrameTimeMicroseconds(int rate, int64_t frames) {
  if (rate <= 0) return 0;
  const int64_t s = frames < 0 ? -1 : 1;
  return (frames * 1'000'000 + s * (rate / 2)) / rate;
}

// ---- DateTime --------------------------------------------------------------------------------

bool DateTime::IsValid() const { return Calendar(*this).IsValid() && SubSecondValid(*this); }

uint32_t DateTime::Seconds() const { return Calendar(*this).ToSeconds(); }

DateTime& DateTime::operator=(const DateTime& other) {
  if (this == &other) return *this;
  if (!other.IsValid()) Fail(__LINE__, kDateTimeInvalidCopy);
  year = other.year;
  month = other.month;
  day = other.day;
  hour = other.hour;
  minute = other.minute;
  second = other.second;
  millisecond = other.millisecond;
  tick = other.tick;
  text = other.text;
  microsecond = other.microsecond;
  microsecondMode = other.microsecondMode;
  return *this;
}

DateTime DateTime::Parse(std::string_view text, int yearForm, int layout, bool microsecondMode) {
  if (yearForm != 0 && yearForm != 1) throw pelmora::AbsTime::Invalid_arg();
  const std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0, sub = 0;
  const int read = std::sscanf(s.c_str(), yearForm == 0 ? "%2d/%2d/%2d %d:%d:%d %d %d" : "%4d/%2d/%2d %d:%d:%d %d %d",
                               &y, &mo, &d, &h, &mi, &sec, &ms, &sub);
  if (read < 6) Fail(__LINE__, kDateTimeInvalidFields);  // no date and clock in the text
  DateTime t;
  t.microsecondMode = microsecondMode;
  t.year = yearForm == 1 && y != 0 ? pelmora::ToTwoDigitYear(y) : y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = sec;
  if (!Calendar(t).IsValid() || (yearForm == 0 && (y < 0 || y > 99))) Fail(__LINE__, kDateTimeInvalidFields);
  t.millisecond = ms;
  if (sub < 0 || sub > (microsecondMode ? 999 : 839)) Fail(__LINE__, kDateTimeInvalidValue);
  SetSubMillisecond(t, sub);
  if (!SubSecondValid(t)) Fail(__LINE__, kDateTimeInvalidValue);
  t.SetText(layout);
  return t;
}

DateTime DateTime::ParseFraction(std::string_view text, int yearForm, int layout) {
  if (yearForm != 0 && yearForm != 1) throw pelmora::AbsTime::Invalid_arg();
  const std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0, us = 0;
  const int read = std::sscanf(
      s.c_str(), yearForm == 0 ? "%2d/%2d/%2d %02d:%02d:%02d.%3d%3d" : "%4d/%2d/%2d %02d:%02d:%02d %3d%3d", &y, &mo,
      &d, &h, &mi, &sec, &ms, &us);
  if (read < 8) Fail(__LINE__, kDateTimeInvalidValue);
  DateTime t;
  t.microsecondMode = true;
  t.year = yearForm == 1 && y != 0 ? pelmora::ToTwoDigitYear(y) : y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = sec;
  t.millisecond = ms;
  t.microsecond = us;
  t.tick = pelmora::MicrosecondsToTicks(us);
  if (!t.IsValid() || (yearForm == 0 && (y < 0 || y > 99))) Fail(__LINE__, kDateTimeInvalidValue);
  t.SetText(layout);
  return t;
}

DateTime DateTime::FromFields(std::string_view date, std::string_view msText, std::string_view subText,
                              int layout, bool microsecondMode) {
  DateTime t;
  if (date.size() < 12 || msText.empty() || subText.empty()) return t;
  t.microsecondMode = microsecondMode;
  int32_t* const fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
  for (size_t i = 0; i < 6; ++i) {
    const char a = date[2 * i], b = date[2 * i + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') Fail(__LINE__, kDateTimeInvalidValue);
    *fields[i] = (a - '0') * 10 + (b - '0');
  }
  t.millisecond = ToNumber(msText);
  const int32_t sub = ToNumber(subText);
  if (sub < 0 || sub > (microsecondMode ? 999 : 839)) Fail(__LINE__, kDateTimeInvalidValue);
  SetSubMillisecond(t, sub);
  if (!t.IsValid()) Fail(__LINE__, kDateTimeInvalidValue);
  t.SetText(layout);
  return t;
}

DateTime::DateTime(const DateTime& base, int rate, int64_t frames, int layout) {
  if (!base.IsValid()) Fail(__LINE__, kDateTimeInvalidBase);
  const int64_t T = FrameTimeMicroseconds(rate, frames);
  const int64_t usPart = T % 1000, msPart = T / 1000 % 1000, secs = T / 1'000'000;
  const int64_t ticksPerFrame = rate > 0 ? 840'000 / rate : 0;
  int64_t t = (frames * ticksPerFrame) % 840 + base.tick;
  if (t < 0) t += 840;
  else if (t >= 840) t -= 840;
  tick = static_cast<int32_t>(t);
  int64_t us = usPart + base.microsecond, carry = 0;
  if (us < 0) us += 1000, carry = -1;
  else if (us >= 1000) us -= 1000, carry = 1;
  int64_t ms = msPart + base.millisecond + carry, carry2 = 0;
  if (ms < 0) ms += 1000, carry2 = -1;
  else if (ms >= 1000) ms -= 1000, carry2 = 1;
  microsecond = static_cast<int32_t>(us);
  millisecond = static_cast<int32_t>(ms);
  if (base.HasDate()) {
    pelmora::YMDhms d;
    d.FromSeconds(static_cast<uint32_t>(static_cast<int64_t>(base.Seconds()) + secs + carry2));
    SetCalendar(*this, d);
  }
  microsecondMode = base.microsecondMode;
  if (!IsValid()) Fail(__LINE__, kDateTimeInvalidValue);
  SetText(layout);
}

std::string DateTime::Format(int layout) const {
  switch (layout) {
    case 1:
      return Printf96("%02d/%02d/%02d %02d:%02d:%02d %03d;%03d", year, month, day, hour, minute, second, millisecond,
                    tick);
    case 2:
      return Printf96("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d", year, month, day, hour, minute, second, millisecond,
                    microsecond);
    case 3: return Printf96("%02d:%02d:%02d.%03d%03d", hour, minute, second, millisecond, microsecond);
    default:
      return Printf96("%02d/%02d/%02d %02d:%02d:%02d %03d.%1d", year, month, day, hour, minute, second, millisecond,
                    tick / 84);
  }
}

bool operator==(const DateTime& a, const DateTime& b) {
  return a.Seconds() == b.Seconds() && a.millisecond == b.millisecond && a.microsecond == b.microsecond;
}

bool operator<(const DateTime& a, const DateTime& b) {
  if (a.Seconds() != b.Seconds()) return a.Seconds() < b.Seconds();
  if (a.millisecond != b.millisecond) return a.millisecond < b.millisecond;
  return a.microsecond < b.microsecond;
}

// ---- TimeOffset ------------------------------------------------------------------------------

TimeOffset::TimeOffset(int r, int64_t frames, int layout) {
  sign = frames < 0 ? '-' : '+';
  if (frames < 0) frames = -frames;
  const int64_t T = FrameTimeMicroseconds(r, frames);
  microsecond = static_cast<int32_t>(T % 1000);
  tick = pelmora::MicrosecondsToTicks(microsecond);
  millisecond = static_cast<int32_t>(T / 1000 % 1000);
  const int64_t s = T / 1'000'000;
  seconds = s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
  tenth = tick / 84;
  rate = r;
  SetText(layout);
}

std::string TimeOffset::Format(int layout) const {
  const long s = seconds, ms = millisecond, us = microsecond;
  switch (layout) {
    case 1: return Printf96("%c%04ld.%03ld%03ld", sign, s, ms, us);
    case 2: return Printf96("%c%05ld.%03ld%03ld", sign, s, ms, us);
    case 3: return Printf96("%c%ld.%03ld%03ld", sign, s, ms, us);
    case 4: return Printf96("%c%04ld%03ld.%03ld", sign, s, ms, us);
    case 5: return Printf96("%c%ld.%03ld", sign, s * 1000 + ms, us);
    case 6: return Printf96("%c%05ld%03ld.%03ld", sign, s, ms, us);
    default: return Printf96("%c%04ld:%03ld.%01ld", sign, s, ms, static_cast<long>(tick / 84));
  }
}

TimeOffset TimeOffset::Add(const TimeOffset& a, const TimeOffset& b) {
  TimeOffset r;
  int32_t t = a.tick + b.tick;
  if (t >= 840) t -= 840;
  r.tick = t;
  int32_t us = a.microsecond + b.microsecond, carry = 0;
  if (us >= 1000) us -= 1000, carry = 1;
  int32_t ms = a.millisecond + b.millisecond + carry, carry2 = 0;
  if (ms >= 1000) ms -= 1000, carry2 = 1;
  r.microsecond = us;
  r.millisecond = ms;
  r.seconds = a.seconds + b.seconds + carry2;
  r.tenth = r.tick / 84;
  r.sign = '+';
  return r;
}

namespace {

// The later and the earlier value, and the sign of a − b.
struct Ordered {
  const DateTime& p;
  const DateTime& q;
  char sign;
};
Ordered Order(const DateTime& a, const DateTime& b) {
  if (a < b) return {b, a, '-'};
  return {a, b, '+'};
}

}  // namespace

TimeOffset DateTimeDifference(const DateTime& a, const DateTime& b) {
  const Ordered o = Order(a, b);
  TimeOffset r;
  r.sign = o.sign;
  int32_t us = o.p.microsecond - o.q.microsecond, borrow = 0;
  if (us < 0) us += 1000, borrow = 1;
  int32_t ms = o.p.millisecond - o.q.millisecond - borrow, borrow2 = 0;
  if (ms < 0) ms += 1000, borrow2 = 1;
  r.microsecond = us;
  r.millisecond = ms;
  r.seconds = static_cast<int32_t>(static_cast<int64_t>(o.p.Seconds()) - o.q.Seconds() - borrow2);
  int32_t t = o.p.tick - o.q.tick;
  if (t < 0) t += 840;
  r.tick = t;
  r.tenth = t / 84;
  return r;
}

TimeOffset DateTimeTickDifference(const DateTime& a, const DateTime& b) {
  const Ordered o = Order(a, b);
  TimeOffset r;
  r.sign = o.sign;
  int32_t t = o.p.tick - o.q.tick, borrow = 0;
  if (t < 0) t += 840, borrow = 1;
  int32_t ms = o.p.millisecond - o.q.millisecond - borrow, borrow2 = 0;
  if (ms < 0) ms += 1000, borrow2 = 1;
  r.tick = t;
  r.tenth = t / 84;
  r.microsecond = pelmora::TicksToMicroseconds(t);
  r.millisecond = ms;
  r.seconds = static_cast<int32_t>(static_cast<int64_t>(o.p.Seconds()) - o.q.Seconds() - borrow2);
  return r;
}

std::string FormatTimeOffset(int rate, int64_t frames, int layout) { return TimeOffset(rate, frames, layout).text; }

std::string FormatDateTime(const DateTime& base, int rate, int64_t frames, int layout) {
  return DateTime(base, rate, frames, layout).text;
}

}  // namespace pkvdconv
