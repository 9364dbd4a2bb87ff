#pragma once
// Date-times of a recording as the control uses them: the 12-byte time record of the frame
// information (full year, microseconds), the signed microsecond difference of two of them, the
// texts of absolute times (the shared AbsTime) in the control's four layouts, and frame counts
// of microsecond times at the camera's fixed frame rates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace fcdl {

// Year (full), month, day, a spare byte, hour, minute, second, millisecond, microsecond.
struct TimeRecord {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t spare = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
  bool operator==(const TimeRecord&) const = default;
};

// a - b in microseconds, exact for either order; 0 when either is not a calendar date-time
// (month 1-12, day within the month, hour below 24, minute and second below 60).
int64_t DateTimeDiffMicros(const TimeRecord& a, const TimeRecord& b);

// The text of an absolute time in the control's layouts: 1 "yy/mm/dd hh:mm:ss mmm;ccc" (count
// in 1/840 ms), 2 "yy/mm/dd hh:mm:ss.mmmuuu", 3 "hh:mm:ss.mmmuuu", any other
// "yy/mm/dd hh:mm:ss mmm.t" (tenths of a millisecond).
std::string AbsTimeText(const pelmora::AbsTime& time, int layout);
// An absolute time from the camera's texts (twelve digits yymmddhhmmss, milliseconds and the
// sub-millisecond part: microseconds with `microInput`, else the count), with its text in the
// layout. A date text shorter than twelve characters or an empty millisecond or
// sub-millisecond text gives the zero time; an impossible value raises AbsTime::Invalid_arg.
pelmora::AbsTime ParseRecordingTime(std::string_view date, std::string_view milliseconds,
                                    std::string_view subMilliseconds, int layout, bool microInput);

// Frames at rate R of a time t in microseconds (t x R / 1000000) by the camera's rules for its
// fixed rates: floor division at 100 .. 40000 frames per second, halves away from zero at
// 3000, 6000, 30000, 60000, 7000 and 70000. None for any other rate.
std::optional<int64_t> MicrosToFrames(int64_t t, int32_t rate);

}  // namespace fcdl
