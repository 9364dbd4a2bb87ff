// Model names of device-type codes, thousands texts, absolute-time layouts and parsing, frame
// counts of microsecond times at the fixed rates and date-time differences.

#include <gtest/gtest.h>

#include "fcdl/ModelNames.h"
#include "fcdl/RecordingTime.h"

namespace fcdl {
namespace {

TEST(FcdlModelNames, ShortAndLongFormsAndThousands) {
  struct Case {
    const char* code;
    const char* shortName;
    const char* longName;
  } cases[] = {
      {"jdp5", "jd-ZR5", "jd ZR5(QNunit)"}, {"jhq5", "jd-ZR5G", "jd ZR5G(QN3unit)"},
      {"jd3r", "jd-T3R", "jd T3R"},         {"jd3 ", "jd-T3", "jd T3"},
      {"jd4 ", "jd-4000", "jd-4000"},       {"jdt4", "jd-T4", "jd T4"},
      {"voka", "voka", "VOKA Eye"},         {"zz99", "zz99", "zz99"},
      {"qv5f", "DE-5", "DE-5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModelNameShort(c.code), c.shortName) << c.code;
    EXPECT_EQ(ModelNameLong(c.code), c.longName) << c.code;
  }
  EXPECT_EQ(KiloText(1500), "1.5k");
  EXPECT_EQ(KiloText(2000), "2k");
  EXPECT_EQ(KiloText(2050), "2k");
  EXPECT_EQ(KiloText(999), "999");
  EXPECT_EQ(KiloText(-9999), "-9999");
}

TEST(FcdlRecordingTime, LayoutsParsingAndChecks) {
  const pelmora::AbsTime t = ParseRecordingTime("280229235959", "5", "420", 1, false);
  EXPECT_EQ(t.microsecond, 500);
  EXPECT_EQ(AbsTimeText(t, 1), "28/02/29 23:59:59 005;420");
  EXPECT_EQ(AbsTimeText(t, 2), "28/02/29 23:59:59.005500");
  EXPECT_EQ(AbsTimeText(t, 3), "23:59:59.005500");
  EXPECT_EQ(AbsTimeText(t, 4), "28/02/29 23:59:59 005.5");
  EXPECT_EQ(t.text, AbsTimeText(t, 1));
  // Both ways between counts and microseconds at the edges.
  EXPECT_EQ(ParseRecordingTime("260101000000", "0", "839", 2, false).microsecond, 999);
  EXPECT_EQ(ParseRecordingTime("260101000000", "0", "0", 2, false).microsecond, 0);
  EXPECT_EQ(ParseRecordingTime("260101000000", "0", "999", 2, true).tick, 839);
  // An 11-character date leaves the zero time; impossible values raise.
  EXPECT_EQ(ParseRecordingTime("26010100000", "0", "1", 2, true).date.year, 0);
  EXPECT_THROW(ParseRecordingTime("030229000000", "0", "1", 2, true), pelmora::AbsTime::Invalid_arg);
  EXPECT_NO_THROW(ParseRecordingTime("040229000000", "0", "1", 2, true));
  EXPECT_THROW(ParseRecordingTime("260101240000", "0", "1", 2, true), pelmora::AbsTime::Invalid_arg);
  EXPECT_THROW(ParseRecordingTime("260101000000", "1000", "1", 2, true), pelmora::AbsTime::Invalid_arg);
}

TEST(FcdlRecordingTime, MicrosecondsToFramesAtFixedRates) {
  struct Case {
    int64_t t;
    int32_t rate;
    int64_t frames;
  } cases[] = {
      {-1, 1000, -1}, {999, 1000, 0},  {1000, 1000, 1},    {-1, 3000, 0},     {167, 3000, 1},
      {166, 3000, 0}, {-167, 3000, -1}, {1000000, 70000, 70000}, {7, 7000, 0}, {72, 7000, 1},
      {-2500, 40000, -100}, {1234567, 60000, 74074},
  };
  for (const Case& c : cases) {
    const auto f = MicrosToFrames(c.t, c.rate);
    ASSERT_TRUE(f.has_value()) << c.rate;
    EXPECT_EQ(*f, c.frames) << c.t << " at " << c.rate;
  }
  EXPECT_FALSE(MicrosToFrames(100, 1234).has_value());
  EXPECT_FALSE(MicrosToFrames(100, 0).has_value());
}

TEST(FcdlRecordingTime, DifferencesInMicroseconds) {
  const TimeRecord a{2026, 12, 31, 0, 23, 59, 59, 999, 999};
  const TimeRecord b{2027, 1, 1, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(DateTimeDiffMicros(b, a), 1001);
  EXPECT_EQ(DateTimeDiffMicros(a, b), -1001);
  const TimeRecord leap{2028, 2, 29, 0, 12, 0, 0, 0, 0}, march{2028, 3, 1, 0, 12, 0, 0, 0, 0};
  EXPECT_EQ(DateTimeDiffMicros(march, leap), 86400000000);
  TimeRecord bad = a;
  bad.month = 13;
  EXPECT_EQ(DateTimeDiffMicros(bad, a), 0);
}

}  // namespace
}  // namespace fcdl
