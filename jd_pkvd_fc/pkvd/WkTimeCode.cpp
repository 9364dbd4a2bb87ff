#include "jd_pkvd_fc/pkvd/WkTimeCode.h"

#include <ctime>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"

namespace jd_pkvd_fc {
namespace {

using detail::CalendarFields;
using detail::CalendarToTime;
using detail::TimeToCalendar;

constexpr int64_t kHourNs = 3600000000000LL;

WkTimeCode::Reading Decode(uint32_t word, int hundreds) {
  return {static_cast<int>(word >> 26), static_cast<int>((word >> 20) & 0x3F),
          static_cast<int>((word >> 10) & 0x3FF), static_cast<int>(word & 0x3FF), hundreds * 100};
}

int64_t WithinHour(const WkTimeCode::Reading& r) {
  return ((((int64_t{r.minute} * 60 + r.second) * 1000 + r.millisecond) * 1000 + r.microsecond) *
          1000) + r.nanosecond;
}

// 1 January of `year`, 00:00:00, as calendar seconds.
std::time_t NewYear(int year) {
  std::time_t t = 0;
  if (!CalendarToTime({year, 1, 1, 0, 0, 0}, t)) throw WkTimeError{WkTimeError::kInvalidArg};
  return t;
}

int MonthOf(std::time_t t) {
  CalendarFields f;
  if (!TimeToCalendar(t, f)) throw WkTimeError{WkTimeError::kInvalidArg};
  return f.month;
}

// The year of the time code: the stamp's year, moved by one when the code's month lies more
// than six months away from the stamp's.
int CorrectedYear(int year, int stampMonth, std::time_t codeTime) {
  const int m = MonthOf(codeTime);
  if (m >= stampMonth + 6) return year - 1;
  if (m < stampMonth - 6) return year + 1;
  return year;
}

}  // namespace

WkTimeCode::Reading GetTimeCodeA(const uint8_t* record) {
  return Decode(LoadBE32(record + 4), LoadBE16(record + 30) & 0xF);
}

WkTimeCode::Reading GetTimeCodeB(const uint8_t* record) {
  return Decode(LoadBE32(record + 8), (LoadBE16(record + 30) >> 4) & 0xF);
}

void GetTimeCodeDayHour(const uint8_t* record, int& day, int& hour, int& code) {
  const uint16_t dayHour = LoadBE16(record + 20);
  day = (dayHour >> 5) & 0x1FF;
  hour = dayHour & 0x1F;
  code = dayHour >> 14;
}

WkTimeCode WkTimeCode::FromRecord(const uint8_t* record) {
  WkTimeCode c;
  c.a = GetTimeCodeA(record);
  c.b = GetTimeCodeB(record);
  GetTimeCodeDayHour(record, c.day, c.hour, c.latch);
  return c;
}

int ResolveTimeCode(WkStamp& stamp, const WkTimeCode& code) {
  const int64_t ta = WithinHour(code.a);
  int64_t tb = WithinHour(code.b);
  if (ta > tb) tb += kHourNs;
  int64_t mid = (ta + tb) / 2 + ((ta + tb) % 2 != 0 ? 1 : 0);
  if (mid >= kHourNs) mid -= kHourNs;

  const int day = code.day == 0 ? 1 : code.day;
  const int64_t e = (int64_t{day - 1} * 24 + code.hour) * 3600;
  int year = stamp.year;
  const bool epoch = year == 1970;
  if (epoch) year = 1971;
  if (year < 1900) throw WkTimeError{WkTimeError::kFail};
  const int corrected = CorrectedYear(year, stamp.month, NewYear(year) + static_cast<std::time_t>(e));
  if (corrected < 1900) throw WkTimeError{WkTimeError::kFail};
  CalendarFields f;
  if (!TimeToCalendar(NewYear(corrected) + static_cast<std::time_t>(e), f))
    throw WkTimeError{WkTimeError::kInvalidArg};
  const int64_t seconds = mid / 1000000000;
  f.minute = static_cast<int>(seconds / 60);
  f.second = static_cast<int>(seconds % 60);
  const int64_t sub = mid % 1000000000;
  if (GetHourLatchAdjust(f.minute, code.latch) == -1) f.hour += 1;

  std::time_t t = 0;
  CalendarFields back;
  // An hour of 24 after the latch moves into the next day.
  const bool nextDay = f.hour > 23;
  if (nextDay) f.hour -= 24;
  if (!CalendarToTime(f, t) || !TimeToCalendar(t + (nextDay ? 86400 : 0), back)) {
    stamp = WkStamp{};
    return -1;
  }
  stamp.year = static_cast<uint16_t>(back.year - (epoch ? 1 : 0));
  stamp.month = static_cast<uint8_t>(back.month);
  stamp.day = static_cast<uint8_t>(back.day);
  stamp.hour = static_cast<uint8_t>(back.hour);
  stamp.minute = static_cast<uint8_t>(back.minute);
  stamp.second = static_cast<uint8_t>(back.second);
  stamp.millisecond = static_cast<uint16_t>(sub / 1000000);
  stamp.microsecond = static_cast<uint16_t>(sub / 1000 % 1000);
  stamp.nanosecond = static_cast<uint16_t>(sub % 1000);
  return 0;
}

int GetHourLatchAdjust(int minute, int code) {
  if (code > 3) return -2;
  return code == 3 && (minute < 45 || minute > 59) ? -1 : 0;
}

int32_t TimeCodeDuration(const WkTimeCode& c) {
  // 32-bit arithmetic, exact while the difference stays below about 2.1 seconds.
  const int32_t ns = static_cast<int32_t>(
      static_cast<uint32_t>((((c.b.second - c.a.second) * 1000 + c.b.millisecond - c.a.millisecond) * 1000 +
                             c.b.microsecond - c.a.microsecond)) * 1000u +
      static_cast<uint32_t>((c.b.minute - c.a.minute) * 60) * 1000000000u +
      static_cast<uint32_t>(c.b.nanosecond - c.a.nanosecond));
  return ns / 1000;
}

bool HubFrameTime(const WkBasePlay& play, WkStamp& out, const WkTimeCode& code) {
  int year = out.year;
  const bool epoch = year == 1970;
  if (epoch) year = 1971;
  if (year < 1900) throw WkTimeError{WkTimeError::kFail};
  const std::time_t j = NewYear(year);
  const std::time_t t = j + static_cast<std::time_t>(code.day) * 86400;
  if (t <= 0) {
    out = WkStamp{};
    return false;
  }
  const int corrected = CorrectedYear(year, out.month, t);
  if (ResolveTimeCode(out, code) == -1) return false;

  const uint64_t us = play.GetHubTimeOffset();
  int64_t hubSeconds = static_cast<int64_t>(us / 1000000);
  if (hubSeconds != 0) {
    const int64_t hubMs = static_cast<int64_t>(us / 1000 % 1000);
    const int64_t hubUs = static_cast<int64_t>(us % 1000);
    int64_t q = (int64_t{out.millisecond} + hubMs) * 1000 + out.microsecond + hubUs;
    if (q >= 1000000) {
      ++hubSeconds;
      q -= 1000000;
    }
    out.millisecond = static_cast<uint16_t>(q / 1000);
    out.microsecond = static_cast<uint16_t>(q % 1000);
    const int64_t timeOfDay = (int64_t{code.hour} * 60 + out.minute) * 60 + out.second;
    const int baseYear = epoch ? 1971 : corrected;
    CalendarFields f;
    if (!TimeToCalendar(NewYear(baseYear) + static_cast<std::time_t>(hubSeconds + timeOfDay), f))
      return false;
    out.year = static_cast<uint16_t>(f.year - (epoch ? 1 : 0));
    out.month = static_cast<uint8_t>(f.month);
    out.day = static_cast<uint8_t>(f.day);
    out.hour = static_cast<uint8_t>(f.hour);
    out.minute = static_cast<uint8_t>(f.minute);
    out.second = static_cast<uint8_t>(f.second);
  }
  RoundStamp(out, play.GetTimeRounding());
  return true;
}

}  // namespace jd_pkvd_fc
