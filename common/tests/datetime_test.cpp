#include "common/datetime.h"

#include "common/DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pelmora {
namespace {

std::vector<unsigned> gReported;
void Capture(const char* source, int line, unsigned code) {
  EXPECT_STREQ(source, "datetime.cpp");
  EXPECT_GT(line, 0);
  gReported.push_back(code);
}

class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gReported.clear();
    previous_ = SetDateTimeFailureReporter(&Capture);
  }
  void TearDown() override { SetDateTimeFailureReporter(previous_); }
  DateTimeFailureReporter previous_ = nullptr;
};

AbsTime MakeTime(int y, int mo, int d, int h, int mi, int s, int ms, int us, int ns) {
  AbsTime t;  // fields set directly, so that invalid values can be made too
  t.date.year = y;
  t.date.month = mo;
  t.date.day = d;
  t.date.hour = h;
  t.date.minute = mi;
  t.date.second = s;
  t.millisecond = ms;
  t.microsecond = us;
  t.tick = MicrosecondsToTicks(us);
  t.nanosecond = ns;
  return t;
}

TimeOffset MakeOffset(char sign, int64_t s, int ms, int us, int ns) {
  TimeOffset o;
  o.sign = sign;
  o.seconds = s;
  o.milliseconds = ms;
  o.microseconds = us;
  o.ticks = MicrosecondsToTicks(us);
  o.nanoseconds = ns;
  return o;
}

std::string FormatLayout(TimeOffset o, int layout) {
  o.Format(layout);
  return o.text;
}

TEST_F(DateTimeTest, CalendarValidity) {
  struct Case {
    YMDhms v;
    bool valid;
  } cases[] = {
      {{24, 1, 15, 23, 59, 59}, true},   {{24, 1, 15, 24, 0, 0}, false},
      {{24, 1, 15, 10, 60, 0}, false},   {{24, 1, 15, 10, 0, 60}, false},
      {{24, 13, 1, 0, 0, 0}, false},     {{80, 0, 366, 0, 0, 0}, true},  // 1980 is a leap year
      {{81, 0, 366, 0, 0, 0}, false},    {{24, 2, 29, 0, 0, 0}, true},
      {{23, 2, 29, 0, 0, 0}, false},     {{0, 2, 29, 0, 0, 0}, true},  // 2000 is a leap year
      {{24, 4, 31, 0, 0, 0}, false},     {{24, 1, 15, -1, 0, 0}, false},
      {{0, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.IsValid(), c.valid) << c.v.year << "/" << c.v.month << "/" << c.v.day << " "
                                      << c.v.hour << ":" << c.v.minute << ":" << c.v.second;
  }
}

TEST_F(DateTimeTest, SecondsCountRoundTrips) {
  EXPECT_EQ(YMDhms(80, 1, 1, 0, 0, 0).ToSeconds(), 86400u);
  for (YMDhms v : {YMDhms(80, 1, 1, 0, 0, 0), YMDhms(99, 12, 31, 23, 59, 59),
                   YMDhms(0, 2, 29, 12, 0, 1), YMDhms(24, 1, 15, 10, 30, 0),
                   YMDhms(79, 12, 31, 23, 59, 59)}) {
    YMDhms back;
    back.FromSeconds(v.ToSeconds());
    EXPECT_EQ(back.year, v.year);
    EXPECT_EQ(back.month, v.month);
    EXPECT_EQ(back.day, v.day);
    EXPECT_EQ(back.hour, v.hour);
    EXPECT_EQ(back.minute, v.minute);
    EXPECT_EQ(back.second, v.second);
  }
  YMDhms early;
  early.FromSeconds(3661);
  EXPECT_EQ(early.year, 80);
  EXPECT_EQ(early.month, 1);
  EXPECT_EQ(early.day, 0);
  EXPECT_EQ(early.hour, 1);

  YMDhms d(24, 3, 1, 8, 0, 0);
  d.MinusDays(1);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  EXPECT_TRUE(YMDhms(24, 3, 1, 0, 0, 0).IsLaterThan(YMDhms(24, 2, 29, 23, 59, 59)));
  EXPECT_EQ(ToFourDigitYear(79), 2079);
  EXPECT_EQ(ToFourDigitYear(80), 1980);
  EXPECT_EQ(ToTwoDigitYear(2024), 24);
  EXPECT_EQ(ToTwoDigitYear(1999), 99);
}

TEST_F(DateTimeTest, AbsTimeLayouts) {
  AbsTime t = MakeTime(24, 1, 15, 10, 30, 0, 123, 456, 789);
  ASSERT_EQ(t.tick, 383);
  struct Case {
    int layout;
    const char* text;
  } cases[] = {
      {1, "24/01/15 10:30:00 123;383"},   {2, "24/01/15 10:30:00.123456"},
      {3, "10:30:00.123456"},             {4, "24/01/15 10:30:00.123456789"},
      {5, "10:30:00.123456789"},          {6, "24/01/15 10:30:00.1234568"},
      {7, "10:30:00.1234568"},            {0, "24/01/15 10:30:00 123.4"},
      {42, "24/01/15 10:30:00 123.4"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Format(c.layout), c.text) << "layout " << c.layout;
}

TEST_F(DateTimeTest, TenthMicrosecondRoundingCarries) {
  // Rounding the nanoseconds up to ten carries into the microseconds and on into the calendar.
  EXPECT_EQ(MakeTime(24, 1, 15, 10, 30, 0, 5, 999, 950).Format(6), "24/01/15 10:30:00.0060000");
  EXPECT_EQ(MakeTime(99, 12, 31, 23, 59, 59, 999, 999, 960).Format(6),
            "00/01/01 00:00:00.0000000");
  EXPECT_EQ(MakeTime(99, 12, 31, 23, 59, 59, 999, 999, 960).Format(7), "00:00:00.0000000");
  EXPECT_EQ(MakeTime(0, 0, 0, 10, 59, 59, 999, 999, 999).Format(7), "11:00:00.0000000");
  EXPECT_EQ(MakeTime(24, 1, 15, 10, 30, 0, 5, 999, 949).Format(7), "10:30:00.0059999");

  EXPECT_EQ(FormatLayout(MakeOffset('+', 1, 999, 999, 951), 9), "+0002.0000000");
  EXPECT_EQ(FormatLayout(MakeOffset('-', 0, 0, 9, 950), 10), "-0.0000100");
  EXPECT_EQ(FormatLayout(MakeOffset('+', 3, 999, 999, 960), 11), "+00004000.0000");
}

TEST_F(DateTimeTest, TimeOffsetLayouts) {
  TimeOffset o = MakeOffset('-', 12, 345, 678, 912);
  ASSERT_EQ(o.ticks, 570);
  struct Case {
    int layout;
    const char* text;
  } cases[] = {
      {1, "-0012.345678"},      {2, "-00012.345678"},     {3, "-12.345678"},
      {4, "-0012345.678"},      {5, "-12345.678"},        {6, "-00012345.678"},
      {7, "-0012.345678912"},   {8, "-00012.345678912"},  {9, "-0012.3456789"},
      {10, "-12.3456789"},      {11, "-00012345.6789"},   {12, "-00012345.6789"},
      {0, "-0012:345.6"},       {99, "-0012:345.6"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLayout(o, c.layout), c.text) << c.layout;

  EXPECT_EQ(FormatTimeOffset(1000, -1500, 1), "-0001.500000");
  EXPECT_EQ(FormatTimeOffset(1000, 0, 1), "+0000.000000");
  EXPECT_EQ(FormatTimeOffset(3, 1, 7), "+0000.333333333");
}

TEST_F(DateTimeTest, TextsBeyondTheFixedWidthAreKeptWhole) {
  AbsTime t = MakeTime(1234567890, 1, 15, 10, 30, 0, 123, 456, 789);
  EXPECT_EQ(t.Format(4), "1234567890/01/15 10:30:00.123456789");
  TimeOffset o = MakeOffset('+', 12345678901234567LL, 1, 2, 3);
  EXPECT_EQ(FormatLayout(o, 8), "+12345678901234567.001002003");
  EXPECT_GT(FormatLayout(o, 5).size(), 20u);
}

TEST_F(DateTimeTest, TickAndNanosecondConversions) {
  struct Case {
    int ticks, us;
  } ticksToUs[] = {{0, 0}, {1, 1}, {83, 99}, {84, 100}, {839, 999}, {840, 1000}};
  for (const Case& c : ticksToUs) EXPECT_EQ(TicksToMicroseconds(c.ticks), c.us) << c.ticks;
  struct Case2 {
    int us, ticks;
  } usToTicks[] = {{0, 0}, {1, 1}, {100, 84}, {456, 383}, {999, 839}};
  for (const Case2& c : usToTicks) EXPECT_EQ(MicrosecondsToTicks(c.us), c.ticks) << c.us;

  EXPECT_EQ(TickPeriod(1000), 840);
  EXPECT_EQ(TickPeriod(7), 120000);
  EXPECT_EQ(TickPeriod(0), 0);

  struct Case3 {
    int rate, count;
    int64_t ns;
  } counts[] = {{1000, 1, 1'000'000},       {3, 1, 333'333'333},  {3, 2, 666'666'667},
                {3, -1, -333'333'333},      {3, -2, -666'666'667}, {2, 1, 500'000'000},
                {2'000'000'000, 1, 1},      {0, 5, 0},             {-4, 5, 0},
                {1, INT32_MIN, INT32_MIN * 1'000'000'000LL}};
  for (const Case3& c : counts) EXPECT_EQ(CountToNanoseconds(c.rate, c.count), c.ns) << c.rate;

  NanosecondParts p = SplitNanoseconds(-1'234'567'891);
  EXPECT_EQ(p.seconds, -1);
  EXPECT_EQ(p.milliseconds, -234);
  EXPECT_EQ(p.microseconds, -567);
  EXPECT_EQ(p.nanoseconds, -891);

  EXPECT_EQ(SecondsToCount(0.0005, 1000), 1);
  EXPECT_EQ(SecondsToCount(-0.0005, 1000), -1);
  EXPECT_EQ(SecondsToCount(0.0004999, 1000), 0);
  EXPECT_EQ(SecondsToCount(1e12, 1000), INT32_MAX);
  EXPECT_EQ(SecondsToCount(std::nan(""), 1000), 0);
}

TEST_F(DateTimeTest, AdvancingByFrames) {
  AbsTime src = MakeTime(24, 1, 15, 10, 30, 0, 0, 0, 0);
  src.tick = 100;
  struct Case {
    int rate, count;
    const char* text;  // layout 4
    int tick;
  } cases[] = {
      {1000, 1, "24/01/15 10:30:00.001000000", 100},
      {3, 1, "24/01/15 10:30:00.333333333", 380},
      {3, -1, "24/01/15 10:29:59.666666667", 660},
      {2, 1, "24/01/15 10:30:00.500000000", 100},
      {1000, -1000, "24/01/15 10:29:59.000000000", 100},
      {7, 1, "24/01/15 10:30:00.142857143", 820},  // 120 000 ticks: 720 mod 840
      {3000, 1, "24/01/15 10:30:00.000333333", 380},
      {3000, -1, "24/01/15 10:29:59.999666667", 660},
  };
  for (const Case& c : cases) {
    AbsTime t(src, c.rate, c.count, 4);
    EXPECT_EQ(t.text, c.text) << c.rate << " " << c.count;
    EXPECT_EQ(t.tick, c.tick) << c.rate << " " << c.count;
  }

  AbsTime newYear(MakeTime(99, 12, 31, 23, 59, 59, 999, 0, 0), 1000, 1, 2);
  EXPECT_EQ(newYear.text, "00/01/01 00:00:00.000000");

  // Without a date only the sub-second fields move; a time in 2000 (year 0) has no date.
  AbsTime empty;
  EXPECT_TRUE(empty.IsValid());
  EXPECT_FALSE(empty.HasDate());
  AbsTime moved(empty, 1000, 2500, 4);
  EXPECT_EQ(moved.text, "00/00/00 00:00:00.500000000");
  AbsTime y2000(MakeTime(0, 6, 1, 12, 0, 0, 0, 0, 0), 1, 5, 2);
  EXPECT_EQ(y2000.text, "00/00/00 00:00:00.000000");
  EXPECT_EQ(FormatDateTime(src, 100, 150, 3), "10:30:01.500000");
}

TEST_F(DateTimeTest, DifferencesAndOrdering) {
  AbsTime a = MakeTime(24, 1, 15, 10, 0, 0, 0, 500, 0);
  AbsTime b = MakeTime(24, 1, 15, 10, 0, 0, 1, 0, 0);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  TimeOffset d = AbsTime::Difference(a, b);
  EXPECT_EQ(d.sign, '-');
  EXPECT_EQ(d.seconds, 0);
  EXPECT_EQ(d.milliseconds, 0);
  EXPECT_EQ(d.microseconds, 500);
  EXPECT_EQ(d.rate, 0);
  EXPECT_TRUE(d.text.empty());

  AbsTime later = MakeTime(24, 1, 15, 10, 30, 5, 0, 0, 0);
  AbsTime first = MakeTime(24, 1, 15, 10, 30, 0, 123, 456, 7);
  TimeOffset d2 = AbsTime::Difference(later, first);
  EXPECT_EQ(d2.sign, '+');
  EXPECT_EQ(d2.ToNanoseconds(), 4'876'543'993);
  TimeOffset crossDay = AbsTime::Difference(MakeTime(24, 3, 1, 0, 0, 1, 0, 0, 0),
                                            MakeTime(24, 2, 28, 23, 59, 59, 0, 0, 0));
  EXPECT_EQ(crossDay.seconds, 86400 + 2);

  // Tick form: ticks borrow into the milliseconds.
  AbsTime t1 = MakeTime(24, 1, 15, 10, 0, 0, 5, 0, 0);
  t1.tick = 10;
  AbsTime t2 = MakeTime(24, 1, 15, 10, 0, 0, 3, 0, 0);
  t2.tick = 800;
  TimeOffset td = AbsTime::TickDifference(t1, t2);
  EXPECT_EQ(td.sign, '+');
  EXPECT_EQ(td.milliseconds, 1);
  EXPECT_EQ(td.ticks, 50);
  EXPECT_EQ(td.microseconds, TicksToMicroseconds(50));

  TimeOffset x(1000, 1500, 0), y(100, -20, 0);
  EXPECT_EQ(TimeOffset::AbsoluteSum(x, y).ToNanoseconds(), 1'300'000'000);
  EXPECT_EQ(TimeOffset::AbsoluteDifference(y, x).ToNanoseconds(), 1'700'000'000);
  EXPECT_EQ(TimeOffset::AbsoluteDifference(y, x).rate, 1000);
  EXPECT_TRUE(y < x);
  EXPECT_TRUE(y <= y);
  EXPECT_TRUE(x > y);
  EXPECT_TRUE(TimeOffset(1000, 1000, 0) == TimeOffset(10, 10, 0));
}

TEST_F(DateTimeTest, OffsetConversions) {
  TimeOffset o(1000, -1234, 0);
  EXPECT_DOUBLE_EQ(o.ToSeconds(), -1.234);
  EXPECT_DOUBLE_EQ(o.ToMilliseconds(), -1234.0);
  EXPECT_EQ(o.ToMicroseconds(), -1'234'000);
  EXPECT_EQ(o.ToCount(), -1234);
  TimeOffset s(30, 0.05);
  EXPECT_EQ(s.ToNanoseconds(), 50'000'000);
  EXPECT_EQ(s.ToCount(), 2);
  EXPECT_TRUE(s.text.empty());
  TimeOffset neg(30, -0.05);
  EXPECT_EQ(neg.sign, '-');
  EXPECT_EQ(neg.ToCount(), -2);
  TimeOffset tenths(500, 2, 3, 5);
  EXPECT_EQ(tenths.ticks, 420);
  EXPECT_EQ(tenths.microseconds, 500);
  EXPECT_EQ(tenths.ToMicroseconds(), 2'003'500);
  TimeOffset huge(1000, 1e300);
  EXPECT_GT(huge.ToNanoseconds(), 9'000'000'000'000'000'000LL);
  EXPECT_TRUE(IsUnsetTime(kUnsetBeginTime));
  EXPECT_TRUE(IsUnsetTime(1073.7418235));
  EXPECT_FALSE(IsUnsetTime(1073.741824));
}

TEST_F(DateTimeTest, ParsingTexts) {
  AbsTime a("24/01/15 10:30:00 123 456 789", 0, 2, 1);
  EXPECT_EQ(a.text, "24/01/15 10:30:00.123456");
  EXPECT_EQ(a.tick, 383);
  EXPECT_EQ(a.nanosecond, 789);
  EXPECT_EQ(a.unit, 1);
  AbsTime b("2024/01/15 10:30:00 123 383", 1, 1, 0);
  EXPECT_EQ(b.text, "24/01/15 10:30:00 123;383");
  EXPECT_EQ(b.microsecond, 456);
  EXPECT_EQ(b.unit, 0);
  AbsTime partial("2024/01/15 10:30", 1, 4, 0);
  EXPECT_EQ(partial.text, "24/01/15 10:30:00.000000000");

  AbsTime digits("240115103000", "123", "456", "7", 4, 1);
  EXPECT_EQ(digits.text, "24/01/15 10:30:00.123456007");
  AbsTime ticks("240115103000", "123", "383", "", 2, 0);
  EXPECT_EQ(ticks.text, "24/01/15 10:30:00.123456");
  AbsTime shortDigits("2401151030", "123", "456", "", 2, 1);
  EXPECT_TRUE(shortDigits.text.empty());
  EXPECT_EQ(shortDigits.date.year, 0);

  AbsTime p0 = ParseAbsTime("24/01/15 10:30:00.123456789", 0, 4);
  EXPECT_EQ(p0.text, "24/01/15 10:30:00.123456789");
  EXPECT_EQ(p0.tick, 383);
  AbsTime p1 = ParseAbsTime("2024/01/15 10:30:00 123456789", 1, 5);
  EXPECT_EQ(p1.text, "10:30:00.123456789");
  EXPECT_TRUE(gReported.empty());
}

TEST_F(DateTimeTest, InvalidValuesAreReportedAndRaised) {
  EXPECT_EQ(previous_, &ReportError);  // the debug log unless replaced
  EXPECT_THROW(AbsTime("24/13/15 10:30:00 0 0", 0, 2, 1), YMDhms::Invalid_arg);
  EXPECT_THROW(AbsTime("24/01/15 10:30:00 1000 0", 0, 2, 1), AbsTime::Invalid_arg);
  EXPECT_THROW(AbsTime("240115103000", "123", "1000", "", 2, 1), AbsTime::Invalid_arg);
  EXPECT_THROW(AbsTime("241315103000", "123", "0", "", 2, 1), AbsTime::Invalid_arg);
  EXPECT_THROW(ParseAbsTime("24/01/15 25:30:00.000000000", 0, 2), AbsTime::Invalid_arg);
  AbsTime bad = MakeTime(24, 1, 15, 24, 0, 0, 0, 0, 0);
  EXPECT_THROW(AbsTime(bad, 1000, 1, 2), AbsTime::Invalid_arg);
  AbsTime target;
  EXPECT_THROW(target = bad, AbsTime::Invalid_arg);
  YMDhms ymd;
  EXPECT_THROW(ymd = YMDhms(24, 1, 15, 10, 60, 0), YMDhms::Invalid_arg);
  EXPECT_EQ(gReported, (std::vector<unsigned>{0x30001, 0x30004, 0x30004, 0x30004, 0x30004,
                                              0x30003, 0x30006, 0x30001}));

  // An unknown year form is refused without a report.
  gReported.clear();
  EXPECT_THROW(AbsTime("24/01/15 10:30:00", 2, 2, 1), AbsTime::Invalid_arg);
  EXPECT_THROW(ParseAbsTime("24/01/15 10:30:00", 3, 2), AbsTime::Invalid_arg);
  EXPECT_TRUE(gReported.empty());

  // Assignment copies every field of a valid source.
  AbsTime good = MakeTime(24, 1, 15, 10, 30, 0, 1, 2, 3);
  good.text = "x";
  good.unit = 1;
  target = good;
  EXPECT_EQ(target.text, "x");
  EXPECT_EQ(target.unit, 1);
  EXPECT_EQ(target.nanosecond, 3);
  EXPECT_EQ(target.date.day, 15);
}

}  // namespace
}  // namespace pelmora
