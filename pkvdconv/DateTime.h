#pragma once
// Date-times and signed time offsets of the batch library, down to the microsecond and the
// camera tick (1/840 ms), without nanoseconds. Calendar rules (two-digit years, leap years,
// seconds since 1980, field validation) are the shared model's; the fields, text layouts and
// frame arithmetic are these.
//
// Years are two-digit: below 80 means 2000 + year, otherwise 1900 + year. A value whose year,
// month or day is 0 has no date. Every operation that builds a value checks it; an invalid
// one writes one line to the debug log ("datetime line:<n>, code:0x0003000x") and throws the
// shared invalid-argument error (pelmora::AbsTime::Invalid_arg).

#include <cstdint>
#include <string>
#include <string_view>

namespace pkvdconv {

inline constexpr unsigned kDateTimeInvalidFields = 0x30001;
inline constexpr unsigned kDateTimeInvalidBase = 0x30003;
inline constexpr unsigned kDateTimeInvalidValue = 0x30004;
inline constexpr unsigned kDateTimeInvalidCopy = 0x30006;

// Microseconds of n frames at r frames per second, to the nearest microsecond with halves away
// from zero; 0 for a rate of 0 or below.
int64_t FrameTimeMicroseconds(int rate, int64_t frames);

struct TimeOffset;

struct DateTime {
  int32_t year = 0;  // two-digit
  int32_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int32_t millisecond = 0;
  int32_t tick = 0;  // 0..839
  std::string text;  // the value in the layout last asked for
  int32_t microsecond = 0;
  bool microsecondMode = false;  // a parsed sub-millisecond number is microseconds

  DateTime() = default;
  DateTime(const DateTime&) = default;
  DateTime(DateTime&&) = default;
  // `base` moved by `frames` frames at `rate` frames per second.
  DateTime(const DateTime& base, int rate, int64_t frames, int layout);
  static DateTime FromFrame(const DateTime& base, int rate, int64_t frames, int layout) {
    return DateTime(base, rate, frames, layout);
  }
  // The source must be valid (0x30006 otherwise).
  DateTime& operator=(const DateTime& other);
  DateTime& operator=(DateTime&& other) { return *this = static_cast<const DateTime&>(other); }

  // yearForm 0 "%2d/%2d/%2d %d:%d:%d %d %d", 1 the same with a four-digit year; the last
  // number is microseconds in microsecond mode, else ticks. Any other form throws.
  static DateTime Parse(std::string_view text, int yearForm, int layout, bool microsecondMode);
  // yearForm 0 "yy/mm/dd hh:mm:ss.mmmuuu", 1 "yyyy/mm/dd hh:mm:ss mmmuuu".
  static DateTime ParseFraction(std::string_view text, int yearForm, int layout);
  // Twelve digits (or more) yymmddhhmmss, a millisecond text and a sub-millisecond text. A
  // shorter date or an empty number gives the empty value without an error.
  static DateTime FromFields(std::string_view dateDigits, std::string_view msText, std::string_view subText,
                             int layout, bool microsecondMode);

  // 1 "yy/mm/dd hh:mm:ss mmm;ttt", 2 "yy/mm/dd hh:mm:ss.mmmuuu", 3 "hh:mm:ss.mmmuuu",
  // any other "yy/mm/dd hh:mm:ss mmm.t" (tenth of a millisecond from the tick).
  std::string Format(int layout) const;
  void SetText(int layout) { text = Format(layout); }

  bool HasDate() const { return year != 0 && month != 0 && day != 0; }
  // The shared calendar validation, and millisecond, microsecond and tick in range.
  bool IsValid() const;
  // (days since 31 December 1979) × 86400 + the clock.
  uint32_t Seconds() const;

  // Seconds, then milliseconds, then microseconds; ticks do not count.
  friend bool operator==(const DateTime& a, const DateTime& b);
  friend bool operator<(const DateTime& a, const DateTime& b);
};

struct TimeOffset {
  std::string text;
  int32_t microsecond = 0;
  char sign = '+';
  int32_t seconds = 0;  // magnitude
  int32_t millisecond = 0;
  int32_t tenth = 0;  // tick / 84
  int32_t tick = 0;
  int32_t rate = 0;

  TimeOffset() = default;
  // The offset of `frames` frames at `rate` frames per second.
  TimeOffset(int rate, int64_t frames, int layout);

  // 1 "%c%04ld.%03ld%03ld", 2 "%c%05ld.%03ld%03ld", 3 "%c%ld.%03ld%03ld", 4 "%c%04ld%03ld.%03ld",
  // 5 "%c%ld.%03ld" (milliseconds, microseconds), 6 "%c%05ld%03ld.%03ld",
  // any other "%c%04ld:%03ld.%01ld" (tenth of a millisecond).
  std::string Format(int layout) const;
  void SetText(int layout) { text = Format(layout); }

  // The sum of two offsets that are not negative; the signs are not considered.
  static TimeOffset Add(const TimeOffset& a, const TimeOffset& b);
};

// a − b with microseconds leading, and with ticks leading.
TimeOffset DateTimeDifference(const DateTime& a, const DateTime& b);
TimeOffset DateTimeTickDifference(const DateTime& a, const DateTime& b);

std::string FormatTimeOffset(int rate, int64_t frames, int layout);
std::string FormatDateTime(const DateTime& base, int rate, int64_t frames, int layout);

}  // namespace pkvdconv
