#include "common/FrameTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BlockCombos.h"

namespace pelmora {
namespace {

// Invalid times made on purpose here stay out of the program's debug log.
const DateTimeFailureReporter kLogReporter =
    SetDateTimeFailureReporter([](const char*, int, unsigned) {});

constexpr double kNudge = 9.999999960041972e-12;
// Burst at 100 frames per second: frames 0..99 from T0, frames 100..199 one second later.
constexpr const char* kBurst = "2/0 240115103000 000 000 0..99/1 240115103001 000 000 100..199";
constexpr const char* kMulti =
    "3/0 240115103000 000 000 -50..49/1 240115103001 000 000 -10..89/2 240115103007 500 000 "
    "0..99";

TEST(FrameTimeTest, FramesToSeconds) {
  EXPECT_DOUBLE_EQ(FrameToSeconds(1000, 1), 0.001 + kNudge);
  EXPECT_DOUBLE_EQ(FrameToSeconds(1000, -1), -0.001 - kNudge);
  EXPECT_EQ(FrameToSeconds(1000, 0), 0.0);
  EXPECT_DOUBLE_EQ(FrameToSeconds(3, 1), 0.333333333 + kNudge);
  EXPECT_DOUBLE_EQ(FrameToSecondsTenthMicro(3, 1), 0.3333333 + kNudge);
  EXPECT_DOUBLE_EQ(FrameToSecondsTenthMicro(3, -2), -0.6666667 - kNudge);
  EXPECT_EQ(FrameToSecondsTenthMicro(0, 5), 0.0);
  EXPECT_EQ(FrameToSeconds(0, 5), 0.0);
  SBILIST burst(1, kBurst, 1);
  EXPECT_DOUBLE_EQ(FrameToSecondsInList(burst, 100, 150), 1.5 + kNudge);
  EXPECT_DOUBLE_EQ(FrameToSecondsInList(SBILIST(0, kMulti, 1), 100, 150), 1.5 + kNudge);
}

TEST(FrameTimeTest, SecondsToFrames) {
  SBILIST single(0, "1/0 240115103000 000 000 -100..199", 1);
  EXPECT_EQ(SecondsToFrame(single, 30, 0.05), 2);
  EXPECT_EQ(SecondsToFrame(single, 30, -0.05), -2);
  EXPECT_EQ(SecondsToFrame(single, 0, 2.7), 2);
  EXPECT_EQ(SecondsToFrame(single, 0, -2.7), -2);

  SBILIST burst(1, kBurst, 1);
  struct Case {
    double seconds;
    int32_t frame;
  } cases[] = {{0.5, 50},    {1.5, 150},   {0.997, 100}, {0.995, 99}, {0.993, 99},
               {2.0, 200},   {-0.1, -10},  {0.0, 0},     {1.0, 100},  {1.99, 199}};
  for (const Case& c : cases) EXPECT_EQ(SecondsToFrame(burst, 100, c.seconds), c.frame) << c.seconds;
}

TEST(FrameTimeTest, RoundTripsOnBurstTimeLines) {
  // Blocks with gaps between them, and a first block that starts before its T0 frame.
  struct Line {
    int rate;
    const char* text;
  } lines[] = {
      {100,
       "3/0 240115103000 000 000 -20..99/1 240115103001 500 000 100..199"
       "/2 240115103004 000 000 200..260"},
      {3, "2/0 240115103000 000 000 0..5/1 240115103003 000 000 6..11"},
      {7, "2/0 240115103000 000 000 0..13/1 240115103002 500 000 14..30"},
  };
  for (const Line& line : lines) {
    SBILIST burst(1, line.text, 1);
    for (const SBIITEM& b : burst.blocks) {
      for (int32_t f = b.recStart; f <= b.recEnd; ++f) {
        double s = FrameToSecondsInList(burst, line.rate, f);
        ASSERT_EQ(SecondsToFrame(burst, line.rate, s), f) << "rate " << line.rate << " frame " << f;
      }
    }
  }
  SBILIST multi(0, kMulti, 1);
  for (int32_t f = -200; f <= 200; ++f) {
    ASSERT_EQ(SecondsToFrame(multi, 3, FrameToSecondsInList(multi, 3, f)), f) << f;
    ASSERT_EQ(SecondsToFrame(multi, 1000, FrameToSeconds(1000, f)), f) << f;
  }
}

TEST(FrameTimeTest, OffsetTexts) {
  SBILIST burst(1, kBurst, 1);
  SBILIST multi(0, kMulti, 1);
  EXPECT_EQ(FormatFrameOffset(burst, 100, 0, 150, 1), "+0001.500000");
  EXPECT_EQ(FormatFrameOffset(burst, 3, 0, 101, 9), "+0001.3333333");
  EXPECT_EQ(FormatFrameOffset(burst, 100, 0, 300, 1), "+0000.000000");
  EXPECT_EQ(FormatFrameOffset(multi, 100, 1, -5, 1), "-0000.050000");
  EXPECT_EQ(FormatFrameOffset(multi, 100, 1, 95, 1), "+0000.000000");  // outside the block

  std::string text;
  FormatRelativeTime(100, {1, -5}, multi, text);
  EXPECT_EQ(text, "-0000.050000");
  FormatRelativeTime(100, {1, 150}, burst, text);
  EXPECT_EQ(text, "+0001.500000");
  FormatRelativeTime(100, {0, -250}, SBILIST(0, "1/0 240115103000 000 000 0..9", 1), text);
  EXPECT_EQ(text, "-0002.500000");
}

TEST(FrameTimeTest, AbsoluteAndTriggerTimes) {
  SBILIST multi(0, kMulti, 1);
  ASSERT_TRUE(multi.SetTriggerFrame(1, 10));
  EXPECT_EQ(multi.GetFrameAbsTime(100, 2, -1, 2).text, "24/01/15 10:30:07.490000");
  EXPECT_FALSE(multi.GetFrameAbsTime(100, 7, 0, 2).HasDate());
  EXPECT_EQ(multi.GetFrameAbsTime(100, 7, 0, 2).text, "");
  std::string text;
  EXPECT_TRUE(FormatTriggerTime(multi, 100, 1, text, 2));
  EXPECT_EQ(text, "24/01/15 10:30:01.100000");
  EXPECT_FALSE(FormatTriggerTime(multi, 100, 5, text, 2));

  TriggerTimeTable none;
  AbsTime time;
  EXPECT_TRUE(GetFirstTriggerTime(100, multi, none, time, text));
  EXPECT_EQ(text, "24/01/15 10:30:00.000000");
  GetTriggerTime(100, multi, none, multi.GetBlock(1), 1, time, text);
  EXPECT_EQ(text, "24/01/15 10:30:01.100000");
  EXPECT_EQ(time.millisecond, 100);

  TriggerTimeTable stamps;
  stamps.Add(AbsTime("24/01/15 10:29:59 250 0", 0, 2, 1), 0);
  GetTriggerTime(100, multi, stamps, multi.GetBlock(0), 0, time, text);
  EXPECT_EQ(text, "24/01/15 10:29:59.250000");
  EXPECT_EQ(time.date.second, 59);

  SBILIST burst(1, kBurst, 1);
  GetTriggerTime(100, burst, none, burst.GetBlock(1), 1, time, text);
  EXPECT_EQ(text, "24/01/15 10:30:01.000000");
  EXPECT_FALSE(GetFirstTriggerTime(100, SBILIST(), none, time, text));

  SBILIST broken(multi);
  broken.blocks[0].t0Time.date.hour = 24;
  EXPECT_THROW(broken.GetFrameAbsTime(100, 0, 1, 2), AbsTime::Invalid_arg);
}

TEST(FrameTimeTest, RangesAndPositions) {
  SBILIST multi(0, kMulti, 1);
  EXPECT_EQ(GetBlockCountForDisplay(multi), 3);
  EXPECT_EQ(GetBlockCountForDisplay(SBILIST(1, kBurst, 1)), 1);

  EXPECT_EQ(multi.ClampToBlock(2, 500), 99);
  EXPECT_EQ(multi.ClampToBlock(2, -10), 0);
  EXPECT_EQ(multi.ClampToBlock(9, 50), 0);

  FramePos first{9, 9}, last{9, 9};
  EXPECT_TRUE(GetRecordedPositions(multi, first, last));
  EXPECT_EQ(first, (FramePos{0, -50}));
  EXPECT_EQ(last, (FramePos{2, 99}));
  EXPECT_TRUE(multi.MoveRangeStart(nullptr, 1, 0));
  EXPECT_TRUE(GetDownloadPositions(multi, first, last));
  EXPECT_EQ(first, (FramePos{1, 0}));
  EXPECT_EQ(last, (FramePos{2, 99}));
  SBILIST unselected(multi);
  unselected.firstRangeBlock = 15;
  unselected.lastRangeBlock = 0;
  EXPECT_FALSE(GetDownloadPositions(unselected, first, last));

  int32_t s = 0, e = 0;
  EXPECT_TRUE(GetBlockFrameRange(multi, 1, s, e));
  EXPECT_EQ(s, -10);
  EXPECT_EQ(e, 89);
  EXPECT_FALSE(GetBlockFrameRange(multi, 4, s, e));
  EXPECT_FALSE(GetBlockDownloadRange(multi, 0, s, e));  // cleared by the move
  EXPECT_TRUE(GetBlockDownloadRange(multi, 1, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 89);
  EXPECT_FALSE(GetBlockFrameRange(SBILIST(), 0, s, e));

  SBILIST burst(1, kBurst, 1);
  EXPECT_TRUE(GetBlockFrameRange(burst, 1, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 199);
  burst.SetRangeStart(nullptr, 0, 20);
  burst.SetRangeEnd(nullptr, 1, 150);
  EXPECT_TRUE(GetBlockDownloadRange(burst, 0, s, e));
  EXPECT_EQ(s, 20);
  EXPECT_EQ(e, 150);
  EXPECT_TRUE(GetDownloadPositions(burst, first, last));
  EXPECT_EQ(first.frame, 20);
  EXPECT_EQ(last.frame, 150);
  EXPECT_FALSE(GetDownloadBounds(multi, s, e));

  SBILIST single(0, "1/0 240115103000 000 000 -100..199", 1);
  single.blocks[0].dlStart = 7;
  EXPECT_TRUE(GetBlockDownloadRange(single, 42, s, e));
  EXPECT_EQ(s, 7);
  EXPECT_EQ(e, 199);
}

TEST(FrameTimeTest, StretchedFrameNumbers) {
  struct Case {
    int64_t frame, factor, limit, result;
  } cases[] = {{-3, 4, 10, -12}, {12, 4, 10, 18}, {5, 4, 10, 5},
               {-3, 0, 10, -3},  {12, 0, 10, 12}, {10, 4, 10, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(StretchFrameNumber(c.frame, c.factor, c.limit), c.result) << c.frame;
}

class FakeCombo : public BlockComboBox {
 public:
  std::vector<std::string> items;
  int current = -1;
  bool enabled = true;
  int Count() const override { return static_cast<int>(items.size()); }
  std::string ItemText(int i) const override { return items.at(static_cast<size_t>(i)); }
  int CurrentIndex() const override { return current; }
  void SetCurrentIndex(int i) override { current = i; }
  void Clear() override {
    items.clear();
    current = -1;
  }
  void AddItem(const std::string& t) override { items.push_back(t); }
  void SetEnabled(bool e) override { enabled = e; }
};

TEST(FrameTimeTest, BlockCombosAndLabels) {
  SBILIST multi(0, kMulti, 1);
  multi.firstRangeBlock = -1;
  FakeCombo a, b, c;
  a.items = {"1", "2", "3"};
  a.current = 1;
  FillBlockCombos(multi, &a, &b, nullptr);
  EXPECT_EQ(a.items, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(a.current, 1);  // "2" kept
  EXPECT_EQ(b.current, 0);  // the first record's number
  EXPECT_EQ(multi.firstRangeBlock, 0);
  EXPECT_TRUE(b.enabled);
  FillBlockCombos(multi, nullptr, nullptr, &c);
  EXPECT_EQ(c.current, 2);

  SBILIST burst(1, kBurst, 1);
  FillBlockCombos(burst, &a, nullptr, &c);
  EXPECT_EQ(a.items, (std::vector<std::string>{"1"}));
  EXPECT_EQ(a.current, 0);
  EXPECT_FALSE(a.enabled);

  FakeCombo d;
  d.items = {"4"};
  SelectComboBlock(&d, 4);
  EXPECT_EQ(d.current, 0);
  EXPECT_FALSE(d.enabled);
  SelectComboItem(nullptr, "1");

  EXPECT_EQ(GetConversionRangeLabel(0), "Conversion Range :");
  EXPECT_EQ(GetConversionRangeLabel(1), "Conversion Range2 :");
  EXPECT_EQ(GetFileT0Label(0), "File T0 :");
  EXPECT_EQ(GetFileT0Label(2), "File T0 3 :");
}

}  // namespace
}  // namespace pelmora
