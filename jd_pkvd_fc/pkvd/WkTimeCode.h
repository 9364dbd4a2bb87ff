#pragma once
// The time code that WK frames carry in their 36-byte frame information: two readings A and B
// of minute, second, millisecond, microsecond and hundreds of nanoseconds, the day of the year,
// the hour and an hour-latch code. The frame's time is the midpoint of A and B, dated with the
// year of the block's trigger stamp.

#include <cstdint>

#include "jd_pkvd_fc/pkvd/WkStamp.h"

namespace jd_pkvd_fc {

class WkBasePlay;

// Raised for a year before 1900 (E_FAIL) or a 1 January that does not convert (E_INVALIDARG).
struct WkTimeError {
  static constexpr uint32_t kFail = 0x80004005u;
  static constexpr uint32_t kInvalidArg = 0x80070057u;
  uint32_t hresult;
};

struct WkTimeCode {
  struct Reading {
    int minute = 0, second = 0, millisecond = 0, microsecond = 0, nanosecond = 0;
  };
  Reading a, b;
  int day = 0;    // day of the year, 1 = 1 January
  int hour = 0;
  int latch = 0;  // hour-latch code 0..3

  // From the 36-byte frame-information record.
  static WkTimeCode FromRecord(const uint8_t* record);
};

// The fields of a 36-byte frame-information record's time code (big-endian): reading A
// from the word at 4 and bits 0..3 of the word at 30, reading B from the word at 8 and bits 4..7
// of the word at 30, and day of the year (bits 13..5), hour (bits 4..0) and hour-latch code
// (bits 15..14) of the word at 20.
WkTimeCode::Reading GetTimeCodeA(const uint8_t* record);
WkTimeCode::Reading GetTimeCodeB(const uint8_t* record);
void GetTimeCodeDayHour(const uint8_t* record, int& day, int& hour, int& code);

// Replaces the stamp's date and time by the time code's, the year taken from the stamp.
// Returns 0, or -1 (stamp cleared) when the result does not convert. Raises WkTimeError.
int ResolveTimeCode(WkStamp& stamp, const WkTimeCode& code);
// The hour correction an hour-latch code asks for at a minute: -1 (one hour to add) for code 3
// outside the minutes 45 to 59, -2 for a code above 3, else 0.
int GetHourLatchAdjust(int minute, int code);
// B - A in microseconds (32-bit arithmetic, no hour wrap).
int32_t TimeCodeDuration(const WkTimeCode& code);
// The frame's time from its time code and the play's hub offset; `out` holds the block's
// stored stamp on entry. False on failure. Raises WkTimeError.
bool HubFrameTime(const WkBasePlay& play, WkStamp& out, const WkTimeCode& code);

}  // namespace jd_pkvd_fc
