#include "jd_pkvd_fc/pkvd/WkStamp.h"

#include <cstdio>
#include <ctime>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"

namespace jd_pkvd_fc {
namespace {

using detail::CalendarFields;
using detail::CalendarToTime;
using detail::TimeToCalendar;

CalendarFields FieldsOf(const WkStamp& s) {
  return {s.year, s.month, s.day, s.hour, s.minute, s.second};
}

void PutFields(WkStamp& s, const CalendarFields& f) {
  s.year = static_cast<uint16_t>(f.year);
  s.month = static_cast<uint8_t>(f.month);
  s.day = static_cast<uint8_t>(f.day);
  s.hour = static_cast<uint8_t>(f.hour);
  s.minute = static_cast<uint8_t>(f.minute);
  s.second = static_cast<uint8_t>(f.second);
}

// Brings `value` into 0..999 and answers the carry (+n or -n) into the next unit.
int64_t Normalise(int64_t& value) {
  const int64_t carry = detail::FloorDiv(value, 1000);
  value -= carry * 1000;
  return carry;
}

}  // namespace

WkStamp WkStamp::Load(const uint8_t* b) {
  WkStamp s;
  s.year = LoadBE16(b);
  s.month = b[2];
  s.day = b[3];
  s.unused4 = b[4];
  s.hour = b[5];
  s.minute = b[6];
  s.second = b[7];
  s.millisecond = LoadBE16(b + 8);
  s.microsecond = LoadBE16(b + 10);
  s.nanosecond = LoadBE16(b + 12);
  s.unused14[0] = b[14];
  s.unused14[1] = b[15];
  return s;
}

void WkStamp::Store(uint8_t* b) const {
  StoreBE16(b, year);
  b[2] = month;
  b[3] = day;
  b[4] = unused4;
  b[5] = hour;
  b[6] = minute;
  b[7] = second;
  StoreBE16(b + 8, millisecond);
  StoreBE16(b + 10, microsecond);
  StoreBE16(b + 12, nanosecond);
  b[14] = unused14[0];
  b[15] = unused14[1];
}

bool AddNanoseconds(WkStamp& stamp, int64_t ns) {
  const int64_t seconds = ns / 1000000000;
  int64_t rest = ns % 1000000000;
  const int64_t addMs = rest / 1000000;
  rest %= 1000000;
  const int64_t addUs = rest / 1000;
  const int64_t addNs = rest % 1000;

  int64_t n = stamp.nanosecond + addNs;
  int64_t carry = Normalise(n);
  int64_t u = stamp.microsecond + addUs + carry;
  carry = Normalise(u);
  int64_t m = stamp.millisecond + addMs + carry;
  carry = Normalise(m);
  stamp.nanosecond = static_cast<uint16_t>(n);
  stamp.microsecond = static_cast<uint16_t>(u);
  stamp.millisecond = static_cast<uint16_t>(m);

  std::time_t t = 0;
  if (!CalendarToTime(FieldsOf(stamp), t) || t == 0) return false;
  CalendarFields f;
  if (!TimeToCalendar(t + static_cast<std::time_t>(seconds + carry), f)) return false;
  PutFields(stamp, f);
  return true;
}

bool RoundStamp(WkStamp& stamp, unsigned n) {
  if (n == 0) {
    AddNanoseconds(stamp, 0);
    return false;
  }
  if (n > 10) n = 10;
  // 10^10 ns does not fit 32 bits: the unit is computed in 64 bits.
  int64_t unit = 1;
  for (unsigned i = 0; i < n; ++i) unit *= 10;
  AddNanoseconds(stamp, unit / 2);
  if (unit > 1000000000) {
    // Ten seconds: the seconds are cut to a multiple of ten as well.
    stamp.second = static_cast<uint8_t>(stamp.second - stamp.second % 10);
    stamp.millisecond = stamp.microsecond = stamp.nanosecond = 0;
    return true;
  }
  int64_t sub = int64_t{stamp.millisecond} * 1000000 + int64_t{stamp.microsecond} * 1000 +
                stamp.nanosecond;
  sub -= sub % unit;
  stamp.millisecond = static_cast<uint16_t>(sub / 1000000);
  stamp.microsecond = static_cast<uint16_t>(sub / 1000 % 1000);
  stamp.nanosecond = static_cast<uint16_t>(sub % 1000);
  return true;
}

WkStamp ShiftStampByFrames(const WkStamp& in, uint32_t rate, int64_t frames, unsigned rounding) {
  WkStamp out = in;
  if (frames != 0 && rate != 0) {
    CalendarFields f = FieldsOf(out);
    const bool epoch = f.year == 1970;
    if (epoch) f.year = 1971;
    std::time_t t = 0;
    if (!CalendarToTime(f, t)) return WkStamp{};
    // Whole seconds, then the fraction from the frames left over (fewer than the rate, so the
    // products fit 64 bits whatever the frame count).
    const int64_t r = rate;
    int64_t s = frames / r;
    const int64_t rest = frames % r;
    const int64_t ms = rest * 1000 / r;
    const int64_t us = rest * 1000000 / r;
    const int64_t ns = rest * 1000000000 / r;
    int64_t n = out.nanosecond + (ns - us * 1000);
    int64_t carry = n >= 1000 ? 1 : (n < 0 ? -1 : 0);
    int64_t u = out.microsecond + (us - ms * 1000) + carry;
    n -= carry * 1000;
    carry = u >= 1000 ? 1 : (u < 0 ? -1 : 0);
    u -= carry * 1000;
    int64_t m = out.millisecond + ms + carry;
    if (m > 999) {
      ++s;
      m -= 1000;
    } else if (m < 0) {
      --s;
      m += 1000;
    }
    CalendarFields back;
    std::time_t moved = 0;
    if (__builtin_add_overflow(t, s, &moved) || !TimeToCalendar(moved, back)) return WkStamp{};
    if (epoch) back.year -= 1;
    PutFields(out, back);
    out.millisecond = static_cast<uint16_t>(m);
    out.microsecond = static_cast<uint16_t>(u);
    out.nanosecond = static_cast<uint16_t>(n);
  }
  RoundStamp(out, rounding);
  return out;
}

std::string WkBlockCode(const WkStamp& s) {
  char b[64];
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d%02d%02d %03d %03d", s.year % 100, s.month, s.day,
                s.hour, s.minute, s.second, s.millisecond, s.microsecond);
  return b;
}
std::string WkBlockCodeNs(const WkStamp& s) {
  char b[64];
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d%02d%02d %03d %03d %03d", s.year % 100, s.month,
                s.day, s.hour, s.minute, s.second, s.millisecond, s.microsecond, s.nanosecond);
  return b;
}
std::string WkTimeText(const WkStamp& s) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d/%02d/%02d %02d:%02d:%02d %03d %03d", s.year, s.month, s.day,
                s.hour, s.minute, s.second, s.millisecond, s.microsecond);
  return b;
}
std::string WkTimeTextNs(const WkStamp& s) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d/%02d/%02d %02d:%02d:%02d %03d %03d %03d", s.year, s.month,
                s.day, s.hour, s.minute, s.second, s.millisecond, s.microsecond, s.nanosecond);
  return b;
}

}  // namespace jd_pkvd_fc
