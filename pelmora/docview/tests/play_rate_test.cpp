// Play rates: the six tables, their texts, selection by text and by speed, and the periods.
#include <gtest/gtest.h>

#include "pelmora/docview/PlayRate.h"

namespace pelmora {
namespace {

TEST(PlayRate, DefaultTableAndIndexRules) {
  CPlayRate rate(-1);
  EXPECT_EQ(rate.GetCount(), 26);
  EXPECT_EQ(rate.GetIndex(), 0);
  EXPECT_EQ(rate.GetNumerator(), -10000);
  EXPECT_EQ(rate.GetRateText(), "<-<-<-");
  EXPECT_FALSE(rate.SetType(-1));
  EXPECT_TRUE(rate.SetType(2));
  rate.SetIndex(-1);
  rate.SetIndex(26);
  EXPECT_EQ(rate.GetIndex(), 0);
  rate.SetIndex(25);
  EXPECT_EQ(rate.Next(), 26);
  EXPECT_EQ(rate.GetIndex(), 25) << "the last entry stays";
  EXPECT_EQ(rate.GetRateText(), "->->->");

  // Table 1 at index 12 is speed 1; table 0 keeps the index, which is -1 there.
  rate.SetType(1);
  EXPECT_EQ(rate.GetCount(), 24);
  rate.SetIndex(12);
  EXPECT_EQ(rate.GetNumerator(), 1);
  rate.SetType(0);
  EXPECT_EQ(rate.GetIndex(), 12);
  EXPECT_EQ(rate.GetNumerator(), -1);
  // Types 3, 4 and 5 start at entry 0.
  rate.SetType(3);
  EXPECT_EQ(rate.GetIndex(), 0);
  EXPECT_EQ(rate.GetCount(), 25);
}

TEST(PlayRate, NearestAndExactSpeeds) {
  CPlayRate rate(0);
  struct Case {
    double speed;
    int index;
  } nearest[] = {{1.0, 13}, {30.0, 18}, {7.0, 16}, {-0.5, 12}, {0.0, 13}, {-15.0, 8}};
  for (const auto& c : nearest) EXPECT_EQ(rate.FindNearestIndex(c.speed), c.index) << c.speed;
  struct Case2 {
    double speed;
    int index;
  } exact[] = {{29.6, 18}, {14.5, 14}, {7.0, 25}, {-1.0, 12}};
  for (const auto& c : exact) EXPECT_EQ(rate.FindIndexOfRate(c.speed), c.index) << c.speed;

  CPlayRate slow(5);
  EXPECT_EQ(slow.FindNearestIndex(0.3), 5);    // 1/3 of a frame per second
  EXPECT_EQ(slow.FindNearestIndex(0.9), 7);    // nearly one per second
  EXPECT_EQ(slow.FindNearestIndex(0.01), 0);   // the slowest, one per eight seconds
}

TEST(PlayRate, TextsSelectionAndPeriods) {
  CPlayRate rate(0);
  std::vector<std::string> texts;
  ASSERT_EQ(rate.FillTexts(texts, 0), 26);
  EXPECT_EQ(texts[14], "1.8");
  EXPECT_EQ(texts[15], "3.7");
  EXPECT_EQ(texts[16], "7.5");
  EXPECT_EQ(texts[10], "-3.7");
  EXPECT_EQ(texts[18], "30");
  ASSERT_EQ(rate.FillTexts(texts, 5), 8);
  EXPECT_EQ(texts, (std::vector<std::string>{"3.8", "4.3", "5", "6", "7.5", "10", "15", "30"}));

  EXPECT_TRUE(rate.SelectText("7.5", 0));
  EXPECT_EQ(rate.GetIndex(), 16);
  EXPECT_TRUE(rate.SelectText("7.5", 5));
  EXPECT_EQ(rate.GetIndex(), 4);
  EXPECT_FALSE(rate.SelectText("2", 0));

  rate.SetType(0);
  rate.SetIndex(14);
  EXPECT_NEAR(rate.GetPeriodMs(), 533.33f, 0.01f);
  rate.SetType(3);
  rate.SetIndex(24);
  EXPECT_NEAR(rate.GetPeriodMs(), 0.0305f, 0.001f);
  EXPECT_EQ(rate.GetFractionText(), "32767/1");
  EXPECT_EQ(rate.GetRateText(), ">>>>>>");
}

}  // namespace
}  // namespace pelmora
