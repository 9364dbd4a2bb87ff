#include "jd_pkvd_fc/pkvd/BlockStamp.h"

#include <cmath>
#include <cstdio>

#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"

namespace jd_pkvd_fc {

BlockStamp BlockStamp::Load(const SectionRecord& record, size_t offset) {
  BlockStamp s;
  s.year = record.U16(offset);
  s.month = record.U8(offset + 2);
  s.day = record.U8(offset + 3);
  s.spare = record.U8(offset + 4);
  s.hour = record.U8(offset + 5);
  s.minute = record.U8(offset + 6);
  s.second = record.U8(offset + 7);
  s.millisecond = record.U16(offset + 8);
  s.fraction = record.U16(offset + 10);
  return s;
}

void BlockStamp::Store(SectionRecord& record, size_t offset) const {
  record.PutU16(offset, year);
  record.PutU8(offset + 2, month);
  record.PutU8(offset + 3, day);
  record.PutU8(offset + 4, spare);
  record.PutU8(offset + 5, hour);
  record.PutU8(offset + 6, minute);
  record.PutU8(offset + 7, second);
  record.PutU16(offset + 8, millisecond);
  record.PutU16(offset + 10, fraction);
}

BlockStamp MoveStampByFrames(const BlockStamp& stamp, int64_t n, uint32_t rate, int unit,
                             bool epochYearRule) {
  if (rate == 0 || unit <= 0) return stamp;
  if (epochYearRule && n == 0) return stamp;

  detail::CalendarFields cal{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                             stamp.second};
  const bool epochYear = epochYearRule && stamp.year == 1970;
  if (epochYear) cal.year = 1971;
  std::time_t t = 0;
  if (!detail::CalendarToTime(cal, t)) return BlockStamp{};

  const int64_t r = rate;
  int64_t c = n / r;
  int64_t e = (n * 1000) / r - c * 1000;
  const long double f =
      static_cast<long double>(n) * 1000.0L / static_cast<long double>(r) -
      static_cast<long double>(c * 1000 + e);
  int64_t h = std::llround(f * unit) + stamp.fraction;  // llround rounds half away from zero
  if (h >= unit) {
    h -= unit;
    ++e;
  } else if (h < 0) {
    h += unit;
    --e;
  }
  e += stamp.millisecond;
  c += detail::FloorDiv(e, 1000);
  e = detail::FloorMod(e, 1000);

  BlockStamp out = stamp;
  if (!detail::TimeToCalendar(t + c, cal)) {
    out.month = out.day = 0;
    out.hour = out.minute = out.second = 255;
  } else {
    out.year = static_cast<uint16_t>(epochYear ? cal.year - 1 : cal.year);
    out.month = static_cast<uint8_t>(cal.month);
    out.day = static_cast<uint8_t>(cal.day);
    out.hour = static_cast<uint8_t>(cal.hour);
    out.minute = static_cast<uint8_t>(cal.minute);
    out.second = static_cast<uint8_t>(cal.second);
  }
  out.millisecond = static_cast<uint16_t>(e);
  out.fraction = static_cast<uint16_t>(h);
  return out;
}

ExactStamp ToExactStamp(const BlockStamp& s) {
  ExactStamp x;
  x.year = s.year;
  x.month = s.month;
  x.day = s.day;
  x.spare = s.spare;
  x.hour = s.hour;
  x.minute = s.minute;
  x.second = s.second;
  x.millisecond = s.millisecond;
  const uint32_t ns = uint32_t{s.fraction} * 1000000u / 840u;
  x.microsecond = static_cast<uint16_t>(ns / 1000);
  x.nanosecond = static_cast<uint16_t>(ns % 1000);
  return x;
}

ExactStamp RoundExactStamp(const ExactStamp& s) {
  if (s.nanosecond < 500) return s;
  ExactStamp x = s;
  uint32_t us = x.microsecond + 1u;
  uint32_t ms = x.millisecond;
  if (us >= 1000) {
    us -= 1000;
    ++ms;
  }
  if (ms >= 1000) {
    ms -= 1000;
    detail::CalendarFields cal{x.year, x.month, x.day, x.hour, x.minute, x.second};
    std::time_t t = 0;
    if (detail::CalendarToTime(cal, t) && detail::TimeToCalendar(t + 1, cal)) {
      x.year = static_cast<uint16_t>(cal.year);
      x.month = static_cast<uint8_t>(cal.month);
      x.day = static_cast<uint8_t>(cal.day);
      x.hour = static_cast<uint8_t>(cal.hour);
      x.minute = static_cast<uint8_t>(cal.minute);
      x.second = static_cast<uint8_t>(cal.second);
    }
  }
  x.microsecond = static_cast<uint16_t>(us);
  x.millisecond = static_cast<uint16_t>(ms);
  return x;
}

namespace {
std::string Format(const char* format, int a, int b, int c, int d, int e, int f, int g, int h,
                   int i = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e, f, g, h, i);
  return buffer;
}
}  // namespace

std::string StampTimeText(const BlockStamp& s) {
  return Format("%04d/%02d/%02d %02d:%02d:%02d %03d %d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}

std::string StampTimeCode(const BlockStamp& s) {
  return Format("%02d%02d%02d%02d%02d%02d %03d %03d", s.year % 100, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}

std::string StampFrameText(const BlockStamp& s) {
  return Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}

std::string ExactTimeCode(const ExactStamp& s) {
  return Format("%02d%02d%02d%02d%02d%02d %03d %03d %03d", s.year % 100, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond, s.nanosecond);
}

std::string ExactFrameText(const ExactStamp& s) {
  return Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d %03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond, s.nanosecond);
}

}  // namespace jd_pkvd_fc
