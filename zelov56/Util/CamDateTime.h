#pragma once
// The date-time arithmetic of WK recordings: the 16-byte camera date-time with nanoseconds, the
// day-of-year form in which IRIG time arrives, their conversions, offsets in signed 64-bit
// nanoseconds (or microseconds) and the text forms the information texts and frame lists print.
//
// Whole seconds are counted on the plain calendar (days since 1 January 1970), the same way in
// both directions, so a date keeps its hour whatever the local zone's daylight saving does.
// Dates before 1970 are refused (-1). Every function is reentrant and keeps no state; nothing
// here logs or throws.

#include <cstdint>
#include <string>

namespace zelov56 {

// Host byte order; the recording readers convert the big-endian section data first.
struct CamDateTime {
  uint16_t year = 0;  // full year, e.g. 2011
  uint8_t month = 0;  // 1..12
  uint8_t day = 0;    // 1..31
  uint8_t weekday = 0;  // not computed; 255 after a day-of-year conversion
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
  uint16_t nanosecond = 0;
  uint8_t reserved[2] = {0, 0};
};
static_assert(sizeof(CamDateTime) == 16);

// A time given as a day of the year (1-based), the way IRIG time reaches the server; the year
// is filled in by the conversion.
struct DoyTime {
  uint16_t dayOfYear = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t spare = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
  uint16_t year = 0;
};

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// 0 when the record is present and names a calendar date and a time of day (the sub-second
// fields are not examined); -1 otherwise.
int CheckCamDateTime(const CamDateTime* record);
// Day of the year, hour, minute, second and year of a record; -1 for a record that fails the
// check.
int CamDateTimeToDoy(const CamDateTime* record, DoyTime* out);
// Month and day of a day of the year in `year`, after wrapping the day into 1..length (day 0 is
// the year's last day). A length of 0 or less is the year's own. Nothing is written when an
// output is missing.
void DoyToMonthDay(uint16_t dayOfYear, int year, uint8_t* month, uint8_t* day, int yearLength);
// The date of a day of the year that lies nearest the reference's year and month (within six
// months either way; never before 1970), with the time of `time` (nanosecond 0, weekday 255).
// -1 when the reference fails the check.
int DoyTimeToCamDateTime(const DoyTime* time, const CamDateTime* reference, CamDateTime* out);
// The same against the first of `month` of `year`; only date, weekday, hour, minute and second
// of `out` are written.
int IrigToCamDateTime(CamDateTime* out, const DoyTime* source, int year, int month);

// A record moved by a signed count of nanoseconds (microseconds). -1, record unchanged, when its
// date is no valid date from 1970 on; -1 with the sub-second fields already moved when the
// result lies outside the years 1970 to 65535.
int AddNanoseconds(CamDateTime* record, int64_t nanoseconds);
int AddMicroseconds(CamDateTime* record, int64_t microseconds);
// a - b in nanoseconds; `out` is set to 0 first. -1 when either date cannot be converted.
int DiffNanoseconds(int64_t* out, const CamDateTime* a, const CamDateTime* b);
// The same as a value: a - b in nanoseconds, 0 when either date cannot be converted.
inline int64_t DateTimeDiffNanos(const CamDateTime& a, const CamDateTime& b) {
  int64_t nanoseconds = 0;
  DiffNanoseconds(&nanoseconds, &a, &b);
  return nanoseconds;
}
// The record rounded half up to a multiple of 10^digits nanoseconds (digits 0 leaves it).
int RoundCamDateTime(CamDateTime* record, int digits);

// Text forms. `digits` is the count of low-order nanosecond digits a text leaves out (0 prints
// nine fraction digits, 3 microseconds, 9 no fraction); values outside 0..9 count as 9.
std::string FormatCamDateTimeNs(const CamDateTime& record);  // "yy/mm/dd hh:mm:ss.mmmuuunnn"
std::string FormatCamDateTime(const CamDateTime& record, int digits);
inline std::string FormatCamDateTimeUs(const CamDateTime& record) { return FormatCamDateTime(record, 3); }  // "yy/mm/dd hh:mm:ss.mmmuuu"
std::string FormatTimeOfDay(const CamDateTime& record, int digits);
std::string FormatNsOffset(int64_t nanoseconds);                    // "+ssss.nnnnnnnnn"
std::string FormatNsOffsetByRate(int64_t nanoseconds, uint32_t rate);
std::string FormatRelSeconds(int64_t nanoseconds, int digits);      // "+sssss.fff..."
std::string FormatRelMicroseconds(int64_t microseconds, int digits);  // "+ssssssss.fff..."

}  // namespace zelov56
