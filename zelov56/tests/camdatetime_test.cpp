// Camera date-times: day-of-year conversions (day 0 and 366, the reference-month rule, the year
// floor), the calendar check, offsets in both directions (across New Year, a summer date under
// a zone with daylight saving keeps its hour), rounding and the text forms with their widths.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "zelov56/Util/CamDateTime.h"

namespace zelov56 {
namespace {

CamDateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, int us = 0, int ns = 0) {
  CamDateTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint8_t>(mo);
  t.day = static_cast<uint8_t>(d);
  t.hour = static_cast<uint8_t>(h);
  t.minute = static_cast<uint8_t>(mi);
  t.second = static_cast<uint8_t>(s);
  t.millisecond = static_cast<uint16_t>(ms);
  t.microsecond = static_cast<uint16_t>(us);
  t.nanosecond = static_cast<uint16_t>(ns);
  return t;
}

std::string Text(const CamDateTime& t) { return FormatCamDateTimeNs(t); }

TEST(ZeloCamDateTime, DayOfYearToMonthAndDay) {
  struct Case {
    int doy, year, length, month, day;
  } cases[] = {{0, 2011, 365, 12, 31}, {366, 2011, 365, 1, 1}, {60, 2012, 0, 2, 29},
               {60, 2011, 0, 3, 1},    {1, 2011, 0, 1, 1},     {365, 2011, 0, 12, 31}};
  for (const Case& c : cases) {
    uint8_t m = 0, d = 0;
    DoyToMonthDay(static_cast<uint16_t>(c.doy), c.year, &m, &d, c.length);
    EXPECT_EQ(m, c.month) << c.doy << "/" << c.year;
    EXPECT_EQ(d, c.day) << c.doy << "/" << c.year;
  }
  DoyToMonthDay(10, 2011, nullptr, nullptr, 0);  // no output, nothing written

  DoyTime doy;
  ASSERT_EQ(CamDateTimeToDoy(nullptr, &doy), -1);
  const CamDateTime march = Make(2012, 3, 1, 4, 5, 6);
  ASSERT_EQ(CamDateTimeToDoy(&march, &doy), 0);
  EXPECT_EQ(doy.dayOfYear, 61);
  EXPECT_EQ(doy.year, 2012);
  EXPECT_EQ(doy.second, 6);
}

TEST(ZeloCamDateTime, DayOfYearNearTheReferenceMonth) {
  struct Case {
    CamDateTime reference;
    int doy;
    int year, month, day;
  } cases[] = {{Make(2011, 3, 10), 350, 2010, 12, 16},
               {Make(2011, 11, 10), 10, 2012, 1, 10},
               {Make(2011, 6, 1), 200, 2011, 7, 19},
               {Make(1970, 1, 1), 300, 1970, 10, 27},  // never before 1970
               {Make(2013, 3, 1), 366, 2012, 12, 31}};  // 2012's last day from early 2013
  for (const Case& c : cases) {
    DoyTime t;
    t.dayOfYear = static_cast<uint16_t>(c.doy);
    t.hour = 7, t.minute = 8, t.second = 9, t.millisecond = 10, t.microsecond = 11;
    CamDateTime out = Make(1, 1, 1, 0, 0, 0, 0, 0, 77);
    ASSERT_EQ(DoyTimeToCamDateTime(&t, &c.reference, &out), 0) << c.doy;
    EXPECT_EQ(Text(out), Text(Make(c.year, c.month, c.day, 7, 8, 9, 10, 11, 0))) << c.doy;
    EXPECT_EQ(out.weekday, 255);
  }
  DoyTime t;
  CamDateTime out;
  const CamDateTime bad = Make(2011, 2, 29);
  EXPECT_EQ(DoyTimeToCamDateTime(&t, &bad, &out), -1);

  // IRIG: date and time of day from the day of the year; the sub-second fields stay.
  t.dayOfYear = 35, t.hour = 23, t.minute = 59, t.second = 58;
  CamDateTime irig = Make(2000, 1, 1, 0, 0, 0, 123, 456, 789);
  ASSERT_EQ(IrigToCamDateTime(&irig, &t, 2024, 2), 0);
  EXPECT_EQ(Text(irig), "24/02/04 23:59:58.123456789");
}

TEST(ZeloCamDateTime, CalendarCheck) {
  const CamDateTime good = Make(2024, 2, 29, 23, 59, 59, 999, 999, 999);
  EXPECT_EQ(CheckCamDateTime(&good), 0);
  const CamDateTime bad[] = {Make(0, 1, 1), Make(2023, 13, 1), Make(2023, 2, 29), Make(2023, 4, 0),
                             Make(2023, 1, 1, 24), Make(2023, 1, 1, 0, 60), Make(2023, 1, 1, 0, 0, 60)};
  for (const CamDateTime& t : bad) EXPECT_EQ(CheckCamDateTime(&t), -1) << Text(t);
  EXPECT_EQ(CheckCamDateTime(nullptr), -1);
}

TEST(ZeloCamDateTime, OffsetsAndDifferences) {
  struct Case {
    CamDateTime start;
    int64_t ns;
    std::string result;
  } cases[] = {
      {Make(2000, 1, 1), -1, "99/12/31 23:59:59.999999999"},
      {Make(1999, 12, 31, 23, 59, 59, 999, 999, 999), 1, "00/01/01 00:00:00.000000000"},
      {Make(2024, 2, 28, 23, 0, 0), 3600LL * 1000000000, "24/02/29 00:00:00.000000000"},
      {Make(2011, 5, 6, 7, 8, 9, 500), -1500000000, "11/05/06 07:08:08.000000000"},
      {Make(2011, 5, 6, 7, 8, 9, 1, 2, 3), 86400LL * 1000000000 * 366, "12/05/06 07:08:09.001002003"},
  };
  for (const Case& c : cases) {
    CamDateTime t = c.start;
    ASSERT_EQ(AddNanoseconds(&t, c.ns), 0) << c.result;
    EXPECT_EQ(Text(t), c.result);
    int64_t back = 0;
    ASSERT_EQ(DiffNanoseconds(&back, &t, &c.start), 0);
    EXPECT_EQ(back, c.ns) << c.result;
  }
  CamDateTime t = Make(2011, 5, 6, 7, 8, 9, 999, 999);
  ASSERT_EQ(AddMicroseconds(&t, 2), 0);
  EXPECT_EQ(Text(t), "11/05/06 07:08:10.000001000");
  ASSERT_EQ(AddMicroseconds(&t, -3600000001LL), 0);
  EXPECT_EQ(Text(t), "11/05/06 06:08:10.000000000");

  // Failures: the record stays (before 1970, no valid date); the difference is 0.
  CamDateTime early = Make(1969, 12, 31, 23, 59, 59);
  EXPECT_EQ(AddNanoseconds(&early, 1000000000), -1);
  EXPECT_EQ(Text(early), "69/12/31 23:59:59.000000000");
  CamDateTime invalid = Make(2011, 2, 30);
  EXPECT_EQ(AddMicroseconds(&invalid, 1), -1);
  int64_t diff = 42;
  EXPECT_EQ(DiffNanoseconds(&diff, &invalid, &early), -1);
  EXPECT_EQ(diff, 0);
  EXPECT_EQ(DateTimeDiffNanos(early, invalid), 0);
  // Dates further apart than 64 bits of nanoseconds hold (about 292 years): the difference is
  // held at the limit, with its sign.
  const CamDateTime far = Make(65000, 1, 1), near = Make(1970, 1, 2);
  ASSERT_EQ(DiffNanoseconds(&diff, &far, &near), 0);
  EXPECT_EQ(diff, INT64_MAX);
  ASSERT_EQ(DiffNanoseconds(&diff, &near, &far), 0);
  EXPECT_EQ(diff, INT64_MIN);
  // A result before 1970: the sub-second fields have moved, the date has not.
  CamDateTime first = Make(1970, 1, 1, 0, 0, 0, 0, 0, 5);
  EXPECT_EQ(AddNanoseconds(&first, -10), -1);
  EXPECT_EQ(Text(first), "70/01/01 00:00:00.999999995");
}

TEST(ZeloCamDateTime, ASummerDateKeepsItsHourUnderDaylightSaving) {
  const char* old = getenv("TZ");
  const std::string kept = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  CamDateTime summer = Make(2023, 7, 15, 12, 0, 0);
  ASSERT_EQ(AddNanoseconds(&summer, 1), 0);
  EXPECT_EQ(Text(summer), "23/07/15 12:00:00.000000001");
  ASSERT_EQ(AddMicroseconds(&summer, 86400LL * 1000000), 0);
  EXPECT_EQ(Text(summer), "23/07/16 12:00:00.000000001");
  // A day across the change to summer time is 24 hours of camera time.
  const CamDateTime before = Make(2023, 3, 26, 0, 0, 0), after = Make(2023, 3, 27, 0, 0, 0);
  int64_t diff = 0;
  ASSERT_EQ(DiffNanoseconds(&diff, &after, &before), 0);
  EXPECT_EQ(diff, 86400LL * 1000000000);
  EXPECT_EQ(DateTimeDiffNanos(before, after), -86400LL * 1000000000);
  if (old) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(ZeloCamDateTime, Rounding) {
  struct Case {
    CamDateTime in;
    int digits;
    std::string out;
  } cases[] = {{Make(2024, 1, 1, 12, 0, 0, 123, 456, 789), 3, "24/01/01 12:00:00.123457000"},
               {Make(2024, 1, 1, 12, 0, 0, 123, 456, 789), 0, "24/01/01 12:00:00.123456789"},
               {Make(2024, 12, 31, 23, 59, 59, 999, 999, 600), 3, "25/01/01 00:00:00.000000000"},
               {Make(2024, 1, 1, 12, 0, 0, 499, 999, 999), 9, "24/01/01 12:00:00.000000000"}};
  for (const Case& c : cases) {
    CamDateTime t = c.in;
    EXPECT_EQ(RoundCamDateTime(&t, c.digits), 0);
    EXPECT_EQ(Text(t), c.out);
  }
}

TEST(ZeloCamDateTime, TextForms) {
  const CamDateTime t = Make(2024, 3, 15, 12, 34, 56, 123, 456, 789);
  const int64_t s = 1000000000;
  struct Case {
    std::string got, want;
  } cases[] = {
      {FormatCamDateTimeNs(t), "24/03/15 12:34:56.123456789"},
      {FormatCamDateTime(t, 3), "24/03/15 12:34:56.123456"},
      {FormatCamDateTimeUs(t), "24/03/15 12:34:56.123456"},
      {FormatCamDateTime(t, 9), "24/03/15 12:34:56"},
      {FormatTimeOfDay(t, 9), "12:34:56"},
      {FormatTimeOfDay(t, 0), "12:34:56.123456789"},
      {FormatTimeOfDay(t, 7), "12:34:56.12"},
      {FormatNsOffset(-s - s / 2), "-0001.500000000"},
      {FormatNsOffset(0), "+0000.000000000"},
      {FormatRelSeconds(2 * s + s / 2, 6), "+00002.500"},
      {FormatRelSeconds(-5, 0), "-00000.000000005"},
      {FormatRelSeconds(7 * s, 9), "+00007"},
      {FormatNsOffsetByRate(1234567891, 500000), "+1.234567"},
      {FormatNsOffsetByRate(1234567891, 2000000), "+1.2345678"},
      {FormatNsOffsetByRate(-2000001000, 1000), "-2.000001"},
      // Microseconds: 9 - d digits for every d, as the other forms.
      {FormatRelMicroseconds(-1234567, 0), "-00000001.234567000"},
      {FormatRelMicroseconds(-1234567, 3), "-00000001.234567"},
      {FormatRelMicroseconds(-1234567, 6), "-00000001.234"},
      {FormatRelMicroseconds(-1234567, 8), "-00000001.2"},
      {FormatRelMicroseconds(-1234567, 9), "-00000001"},
      {FormatRelMicroseconds(12, 3), "+00000000.000012"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace zelov56
