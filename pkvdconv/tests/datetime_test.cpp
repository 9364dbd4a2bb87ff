// Date-times, offsets and block lists of the batch library.
#include <gtest/gtest.h>

#include <string>

#include "common/DebugLog.h"
#include "common/datetime.h"
#include "pkvdconv/BlockList.h"
#include "pkvdconv/DateTime.h"
#include "pkvdconv/tests/TestFiles.h"

namespace pkvdconv {
namespace {

TEST(DateTime, TextFormsOfOneParsedValue) {
  const DateTime t = DateTime::Parse("09/10/11 12:34:56 789 420", 0, 1, false);
  EXPECT_EQ(t.year, 9);
  EXPECT_EQ(t.month, 10);
  EXPECT_EQ(t.day, 11);
  EXPECT_EQ(t.millisecond, 789);
  EXPECT_EQ(t.tick, 420);
  EXPECT_EQ(t.microsecond, 500);
  EXPECT_EQ(t.Format(1), "09/10/11 12:34:56 789;420");
  EXPECT_EQ(t.Format(2), "09/10/11 12:34:56.789500");
  EXPECT_EQ(t.Format(3), "12:34:56.789500");
  EXPECT_EQ(t.Format(0), "09/10/11 12:34:56 789.5");
  const DateTime us = DateTime::Parse("09/10/11 12:34:56 789 420", 0, 2, true);
  EXPECT_EQ(us.microsecond, 420);
  EXPECT_EQ(us.tick, 353);
  EXPECT_EQ(DateTime::Parse("2009/10/11 12:34:56 789 420", 1, 2, true).text, us.text);
  EXPECT_EQ(DateTime::ParseFraction("09/10/11 12:34:56.789420", 0, 2).text, us.text);
  EXPECT_THROW(DateTime::Parse("09/10/11 12:34:56 789 420", 2, 2, false), pelmora::AbsTime::Invalid_arg);
}

TEST(DateTime, FrameMovesCarryIntoTheNextSecond) {
  DateTime base = DateTime::Parse("24/03/05 12:00:00 999 900", 0, 2, true);
  const DateTime moved(base, 1000, 1, 2);
  EXPECT_EQ(moved.text, "24/03/05 12:00:01.000900");
  EXPECT_EQ(DateTime(base, 1000, -1000, 2).text, "24/03/05 11:59:59.999900");
  // Across midnight at the end of a leap February.
  const DateTime leap = DateTime::Parse("24/02/29 23:59:59 500 0", 0, 2, true);
  EXPECT_EQ(DateTime(leap, 2, 1, 2).text, "24/03/01 00:00:00.000000");
  EXPECT_EQ(FormatDateTime(leap, 1, 1, 3), "00:00:00.500000");
}

TEST(DateTime, FramesOfAThirdOfASecond) {
  EXPECT_EQ(FrameTimeMicroseconds(3, 1), 333333);
  EXPECT_EQ(FrameTimeMicroseconds(3, 2), 666667);
  EXPECT_EQ(FrameTimeMicroseconds(3, -1), -333333);
  EXPECT_EQ(FormatTimeOffset(3, 2, 1), "+0000.666667");
  EXPECT_EQ(FormatTimeOffset(1000, -5, 1), "-0000.005000");
  EXPECT_EQ(FormatTimeOffset(1000, -5, 0), "-0000:005.0");
  EXPECT_EQ(FormatTimeOffset(1000, 123456, 5), "+123456.000");
  EXPECT_EQ(FormatTimeOffset(0, 5, 1), "+0000.000000");  // no rate, no time
}

TEST(DateTime, TwoDigitYearsSeventyNineAndEighty) {
  const DateTime a = DateTime::FromFields("790101000000", "0", "0", 2, false);
  const DateTime b = DateTime::FromFields("800101000000", "0", "0", 2, false);
  EXPECT_LT(b, a);  // 1980 comes before 2079
  EXPECT_EQ(b.Seconds(), 86400u);
  EXPECT_TRUE(DateTime::FromFields("79010100000", "0", "0", 2, false).text.empty());  // 11 digits: empty
}

TEST(DateTime, DifferencesOfTwoValues) {
  const DateTime a = DateTime::Parse("24/03/05 12:00:01 100 200", 0, 2, true);
  const DateTime b = DateTime::Parse("24/03/05 12:00:00 900 800", 0, 2, true);
  TimeOffset d = DateTimeDifference(a, b);
  EXPECT_EQ(d.Format(1), "+0000.199400");
  d = DateTimeDifference(b, a);
  EXPECT_EQ(d.Format(1), "-0000.199400");
  const TimeOffset sum = TimeOffset::Add(TimeOffset(1000, 999, 1), TimeOffset(1000, 2, 1));
  EXPECT_EQ(sum.Format(1), "+0001.001000");
}

TEST(DateTime, AnInvalidMonthIsReportedOnceInTheDebugLog) {
  test::TempFolder dir;
  pelmora::SdbgLog& log = pelmora::SdbgLog::Instance();
  ASSERT_TRUE(log.Init(dir.Path(), "usrmisc.log", 50000, 5));
  EXPECT_THROW(DateTime::Parse("24/13/05 12:00:00 0 0", 0, 2, false), pelmora::AbsTime::Invalid_arg);
  const std::string text = test::ReadAll(dir.File("usrmisc.log"));
  size_t lines = 0;
  for (size_t at = text.find("datetime line:"); at != std::string::npos; at = text.find("datetime line:", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << text;
  EXPECT_NE(text.find("code:0x00030001"), std::string::npos) << text;
}

TEST(BlockList, BlockTexts) {
  // Block 1 one second after block 0 with an end below its start.
  SBILIST two(0, "2/0 240305120000 0 0 0..99/1 240305120001 0 0 5..3", false);
  EXPECT_EQ(two.count, 2);
  ASSERT_EQ(two.GetCount(), 2);
  EXPECT_EQ(two.kind, 2);
  EXPECT_EQ(two.minValidBlock, 0);
  EXPECT_EQ(two.maxValidBlock, 0);
  EXPECT_EQ(two.GetBlock(1).offset.Format(1), "+0001.000000");
  std::string text;
  EXPECT_TRUE(two.GetBlockTimeText(1, text));
  EXPECT_EQ(text, "24/03/05 12:00:01.000000");
  EXPECT_FALSE(two.GetBlockTimeText(7, text));

  SBILIST invalid(0, "2/0 240305120000 0 0 9..3/1 240305120001 0 0 5..3", false);
  EXPECT_EQ(invalid.count, 2);
  EXPECT_TRUE(invalid.HasNoValidBlock());

  SBILIST month(0, "2/0 241305120000 0 0 0..9/1 240305120001 0 0 0..9", false);
  EXPECT_EQ(month.count, 1);
  ASSERT_EQ(month.GetCount(), 1);
  EXPECT_EQ(month.GetBlock(0).blockNo, 1);

  SBILIST empty(0, "", false);
  EXPECT_EQ(empty.count, 0);
  EXPECT_FALSE(empty.Parse(0, "", false));
  EXPECT_FALSE(empty.Parse(0, "1", false));
  EXPECT_FALSE(empty.Parse(0, "0/0 240305120000 0 0 0..9", false));

  // More fields than five are ignored; the time moves by frames within the block.
  SBILIST one(0, "1/0 240305120000 5 0 -2..5 77", true);
  EXPECT_EQ(one.GetBlock(0).recStart, -2);
  EXPECT_EQ(one.FrameDateTime(1000, 0, 3, 3).text, "12:00:00.008000");
  EXPECT_EQ(one.FrameOffset(1000, 5, 1).Format(1), "+0000.007000");
  EXPECT_TRUE(one.BlockFrameOffset(1000, 0, 9, 1).text.empty());
}

}  // namespace
}  // namespace pkvdconv
