#include <gtest/gtest.h>

#include <cstdlib>

#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkTimeCode.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

class WkTimeCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }
};

WkTimeCode Code(WkTimeCode::Reading a, WkTimeCode::Reading b, int day, int hour, int latch = 0) {
  WkTimeCode c;
  c.a = a;
  c.b = b;
  c.day = day;
  c.hour = hour;
  c.latch = latch;
  return c;
}

TEST_F(WkTimeCodeTest, FieldsOfTheRecord) {
  uint8_t record[36] = {};
  const uint32_t a = (12u << 26) | (34u << 20) | (567u << 10) | 890u;
  record[4] = a >> 24;
  record[5] = (a >> 16) & 0xFF;
  record[6] = (a >> 8) & 0xFF;
  record[7] = a & 0xFF;
  const uint16_t dayHour = static_cast<uint16_t>((3u << 14) | (200u << 5) | 17u);
  record[20] = dayHour >> 8;
  record[21] = dayHour & 0xFF;
  record[31] = 0x47;  // A: 7 hundreds of ns, B: 4
  const WkTimeCode c = WkTimeCode::FromRecord(record);
  EXPECT_EQ(c.a.minute, 12);
  EXPECT_EQ(c.a.second, 34);
  EXPECT_EQ(c.a.millisecond, 567);
  EXPECT_EQ(c.a.microsecond, 890);
  EXPECT_EQ(c.a.nanosecond, 700);
  EXPECT_EQ(c.b.nanosecond, 400);
  EXPECT_EQ(c.day, 200);
  EXPECT_EQ(c.hour, 17);
  EXPECT_EQ(c.latch, 3);
}

TEST_F(WkTimeCodeTest, ResolvesTheMidpointWithinTheHourAndTheYear) {
  WkStamp s{2015, 3, 1, 0, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(ResolveTimeCode(s, Code({59, 59, 999, 900, 0}, {0, 0, 0, 100, 0}, 69, 5)), 0);
  EXPECT_EQ(WkTimeTextNs(s), "2015/03/10 05:00:00 000 000 000");

  WkStamp mid{2015, 3, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ResolveTimeCode(mid, Code({10, 0, 0, 0, 0}, {10, 0, 0, 1, 0}, 1, 0)), 0);
  EXPECT_EQ(WkTimeTextNs(mid), "2015/01/01 00:10:00 000 000 500");

  // Seven months after a January stamp: the previous year; seven months before: the next.
  WkStamp jan{2015, 1, 5, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ResolveTimeCode(jan, Code({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 220, 0)), 0);
  EXPECT_EQ(jan.year, 2014);
  WkStamp aug{2015, 8, 5, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ResolveTimeCode(aug, Code({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 20, 0)), 0);
  EXPECT_EQ(aug.year, 2016);
  EXPECT_EQ(aug.month, 1);

  // Hour-latch code 3 before minute 45 adds an hour, past midnight too.
  WkStamp late{2015, 3, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ResolveTimeCode(late, Code({30, 0, 0, 0, 0}, {30, 0, 0, 0, 0}, 60, 23, 3)), 0);
  EXPECT_EQ(WkTimeText(late), "2015/03/02 00:30:00 000 000");

  WkStamp old{1800, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_THROW(ResolveTimeCode(old, Code({}, {}, 1, 0)), WkTimeError);
}

TEST(WkHourLatch, OnlyCodeThreeOutsideTheLastQuarterAddsAnHour) {
  struct Case {
    int minute, code, adjust;
  } cases[] = {{44, 3, -1}, {45, 3, 0}, {59, 3, 0}, {60, 3, -1}, {0, 3, -1},
               {10, 0, 0},  {10, 2, 0}, {50, 4, -2}};
  for (const Case& c : cases)
    EXPECT_EQ(GetHourLatchAdjust(c.minute, c.code), c.adjust) << c.minute << " " << c.code;
}

TEST_F(WkTimeCodeTest, DurationAndHubTime) {
  EXPECT_EQ(TimeCodeDuration(Code({10, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, 1, 0)), 1000);
  EXPECT_EQ(TimeCodeDuration(Code({9, 59, 999, 0, 0}, {10, 0, 0, 500, 0}, 1, 0)), 1500);

  testing::WkPlayRecord r;
  r.Rec().BE32(1376, 0).BE32(1380, 3723004005u);  // hub offset 1 h 2 min 3.004005 s
  auto play = MakeWkPlay(r.Build(), 0x50000);
  play->SetTimeRounding(9);  // 9 digits: rounded to 10 ns
  WkStamp out{2015, 3, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(HubFrameTime(*play, out, Code({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 0)));
  EXPECT_EQ(WkTimeText(out), "2015/01/01 01:02:03 004 005");
}

}  // namespace
}  // namespace jd_pkvd_fc
