#pragma once
// Absolute date-times (AbsTime with its calendar part YMDhms) and signed time offsets
// (TimeOffset) of recordings, down to the nanosecond, with their fixed text layouts.
//
// Sub-millisecond positions are kept twice: in microseconds and nanoseconds, and in ticks of
// 1/840 millisecond (840 000 ticks per second), the unit some cameras use for the fraction of
// a millisecond. Years are stored two-digit: 80..99 stand for 1980..1999, 0..79 for 2000..2079.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pelmora {

// Download and conversion ranges mark an open begin or end with these times in seconds
// (2^30 microseconds; the end marker is half a microsecond less). Compared by equality.
inline constexpr double kUnsetBeginTime = -1073.741824;
inline constexpr double kUnsetEndTime = 1073.7418235;
bool IsUnsetTime(double seconds);

// Invalid date-times are reported (source, line, code 0x3000n) before the exception is
// raised; by default into the program's debug log (ReportError). Returns the reporter it
// replaces; null reports nothing (the exception still travels to the caller).
using DateTimeFailureReporter = void (*)(const char* source, int line, unsigned code);
DateTimeFailureReporter SetDateTimeFailureReporter(DateTimeFailureReporter reporter);

inline constexpr unsigned kInvalidYmdhmsCode = 0x30001;
inline constexpr unsigned kInvalidAdvanceCode = 0x30003;
inline constexpr unsigned kInvalidBuiltTimeCode = 0x30004;
inline constexpr unsigned kInvalidAssignCode = 0x30006;

bool IsLeapYear(int year);
int ToFourDigitYear(int twoDigitYear);
int ToTwoDigitYear(int fourDigitYear);

int TicksToMicroseconds(int ticks);        // (t * 100 + 42) / 84
int MicrosecondsToTicks(int microseconds);  // (u * 84 + 50) / 100
inline int CountToMicroseconds(int count) { return TicksToMicroseconds(count); }
inline int MicrosecondsToCount(int microseconds) { return MicrosecondsToTicks(microseconds); }

// Ticks per frame at a frame rate (840 000 / rate, truncated); 0 for a rate of 0 or below.
int TickPeriod(int rate);
// Time of a frame count in nanoseconds, rounded to the nearest nanosecond with halves away
// from zero; 0 for a rate of 0 or below.
int64_t CountToNanoseconds(int rate, int32_t count);

struct NanosecondParts {
  int64_t seconds = 0;
  int32_t milliseconds = 0;
  int32_t microseconds = 0;
  int32_t nanoseconds = 0;
};
// Truncating split: every part takes the sign of n.
NanosecondParts SplitNanoseconds(int64_t n);

struct YMDhms {
  class Invalid_arg : public std::exception {
   public:
    const char* what() const noexcept override { return "invalid date"; }
  };

  int32_t year = 0;  // two-digit
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;

  YMDhms() = default;
  YMDhms(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
      : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}
  YMDhms(const YMDhms&) = default;
  // Validates the source: an invalid one is reported (0x30001) and raises Invalid_arg.
  YMDhms& operator=(const YMDhms& other);

  // IsValidDate of the value.
  bool IsValid() const;
  bool HasNoDate() const { return year == 0 || month == 0 || day == 0; }
  // Seconds since 31 December 1979 00:00:00 (1 January 1980 00:00:00 counts 86 400).
  uint32_t ToSeconds() const;
  void FromSeconds(uint32_t seconds);
  void MinusDays(int days);
  bool IsLaterThan(const YMDhms& other) const { return ToSeconds() > other.ToSeconds(); }
};

// The date check: month 0..12, day 0 up to the month's length (the year's when the month is
// 0; leap years by the Gregorian rule), hour 0..23, minute and second 0..59; the year is not
// checked.
bool IsValidDate(const YMDhms& value);

struct TimeOffset;

struct AbsTime {
  class Invalid_arg : public std::exception {
   public:
    const char* what() const noexcept override { return "invalid date-time"; }
  };

  YMDhms date;
  int32_t millisecond = 0;
  int32_t microsecond = 0;
  int32_t tick = 0;  // 0..839
  int32_t nanosecond = 0;
  std::string text;  // display text chosen when the value was built
  int32_t unit = 0;  // sub-millisecond unit of text inputs: 1 microseconds, 0 ticks

  // The empty time: all zero, valid, without a date.
  AbsTime() = default;
  AbsTime(const AbsTime&) = default;
  AbsTime(AbsTime&&) = default;
  // From separated text: "yy/mm/dd h:m:s ms sub ns" (yearForm 0) or "yyyy/mm/dd ..." (1).
  // Missing trailing numbers stay 0. The sub-millisecond number is in microseconds when unit
  // is 1, else in ticks.
  AbsTime(std::string_view separated, int yearForm, int layout, int unit);
  // From the digit fields of a block text: twelve digits yymmddhhmmss and the millisecond,
  // sub-millisecond and nanosecond words. Too few date digits or an empty millisecond or
  // sub-millisecond word leave the empty time.
  AbsTime(std::string_view dateDigits, std::string_view msText, std::string_view subMsText,
          std::string_view nsText, int layout, int unit);
  // src advanced by count frames at rate frames per second. Without a date only the
  // sub-second fields move.
  AbsTime(const AbsTime& src, int rate, int32_t count, int layout);

  // The source must be valid (else reported with 0x30006 and Invalid_arg).
  AbsTime& operator=(const AbsTime& other);

  std::string Format(int layout) const;
  void SetText(int layout) { text = Format(layout); }
  bool IsValid() const;
  bool HasDate() const { return IsValid() && !date.HasNoDate(); }

  // Ordering by date seconds, millisecond, microsecond, nanosecond (ticks not compared).
  bool operator<(const AbsTime& other) const;

  // a - b with microseconds and nanoseconds, and with ticks, respectively.
  static TimeOffset Difference(const AbsTime& a, const AbsTime& b);
  static TimeOffset TickDifference(const AbsTime& a, const AbsTime& b);
};

struct TimeOffset {
  std::string text;
  int32_t rate = 0;
  char sign = '+';
  int64_t seconds = 0;  // magnitude
  int32_t milliseconds = 0;
  int32_t microseconds = 0;
  int32_t ticks = 0;
  int32_t nanoseconds = 0;

  TimeOffset() = default;
  TimeOffset(int rate, int32_t count, int layout);
  // seconds * 10^9 truncated toward zero (kept within the 64-bit nanosecond range); no text.
  TimeOffset(int rate, double seconds);
  TimeOffset(int rate, int32_t seconds, int32_t milliseconds, int32_t tenthsOfMillisecond);

  void Format(int layout);

  double ToSeconds() const;
  double ToMilliseconds() const;
  int64_t ToMicroseconds() const;
  int64_t ToNanoseconds() const;
  // The count at the offset's own rate, rounded half away from zero, within 32 bits.
  int32_t ToCount() const;
  int32_t ToFrames() const { return ToCount(); }
  int32_t ToFrameCount() const { return ToCount(); }
  int32_t ToUnits() const { return ToCount(); }
  // a - b, signed.
  static TimeOffset Between(const AbsTime& a, const AbsTime& b) { return AbsTime::Difference(a, b); }

  bool operator<(const TimeOffset& o) const { return ToNanoseconds() < o.ToNanoseconds(); }
  bool operator>(const TimeOffset& o) const { return ToNanoseconds() > o.ToNanoseconds(); }
  bool operator==(const TimeOffset& o) const { return ToNanoseconds() == o.ToNanoseconds(); }
  bool operator<=(const TimeOffset& o) const { return ToNanoseconds() <= o.ToNanoseconds(); }
  static bool IsLess(const TimeOffset& a, const TimeOffset& b) { return a < b; }
  static bool IsGreater(const TimeOffset& a, const TimeOffset& b) { return a > b; }

  static TimeOffset AbsoluteDifference(const TimeOffset& a, const TimeOffset& b);
  static TimeOffset AbsoluteSum(const TimeOffset& a, const TimeOffset& b);
};

int32_t SecondsToCount(double seconds, int rate);
std::string FormatTimeOffset(int rate, int32_t count, int layout);
std::string FormatDateTime(const AbsTime& src, int rate, int32_t count, int layout);
// Reads "yy/mm/dd hh:mm:ss.mmmuuunnn" (yearForm 0) or "yyyy/mm/dd hh:mm:ss mmmuuunnn" (1).
AbsTime ParseAbsTime(std::string_view text, int yearForm, int layout);

}  // namespace pelmora
