// The event lists and block texts the slider reads.

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "sliveron/src/SliderLists.h"

namespace sliveron {
namespace {

// Counts the invalid dates the date-time module reports to the debug log.
int g_reported = 0;
class ReportedDates : public testing::Test {
 protected:
  void SetUp() override {
    g_reported = 0;
    previous_ = pelmora::SetDateTimeFailureReporter([](const char*, int, unsigned) { ++g_reported; });
  }
  void TearDown() override { pelmora::SetDateTimeFailureReporter(previous_); }
  pelmora::DateTimeFailureReporter previous_ = nullptr;
};

TEST(SliderLists, EventFramesAndPairs) {
  EXPECT_EQ(ParseEventFrames("10  20   word"),
            (std::vector<EventMark>{{0, 10}, {0, 20}, {0, 0}}));
  EXPECT_TRUE(ParseEventFrames("   ").empty());
  // A piece that lacks a number keeps the one read before it.
  EXPECT_EQ(ParseEventPairs("1:10 word  2:20"),
            (std::vector<EventMark>{{1, 10}, {1, 10}, {2, 20}}));
  EXPECT_EQ(ParseEventPairs("word 5 3:x -1:-7"),
            (std::vector<EventMark>{{0, 0}, {5, 0}, {3, 0}, {-1, -7}}));
}

// Block texts: "<count>/<number> <yymmddhhmmss> <ms> <ticks> <first>.<last>/..."
TEST(SliderLists, BlockTextBecomesTheBlockList) {
  pelmora::SBILIST list;
  ASSERT_TRUE(ParseBlockText(list, 0,
                             "2/0 091011123456 789 420 -100..99/1 091011123457 000 0 -50.49"));
  EXPECT_EQ(list.kind, pelmora::SBILIST::kMultiTrigger);  // two blocks in mode 0
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.declaredCount, 2);
  EXPECT_EQ(list.blocks[0].recStart, -100);
  EXPECT_EQ(list.blocks[0].recEnd, 99);
  EXPECT_EQ(list.blocks[1].dlStart, -50);  // download range = the whole recorded range
  EXPECT_EQ(list.blocks[1].dlEnd, 49);
  EXPECT_EQ(list.blocks[0].t0Time.millisecond, 789);
  EXPECT_EQ(list.blocks[0].t0Time.tick, 420);
  EXPECT_EQ(list.firstRangeBlock, 0);
  EXPECT_EQ(list.lastRangeBlock, 1);
  // The second block starts 0.211 s after the first (ticks count 1/840 ms).
  EXPECT_EQ(list.blocks[1].offsetFromFirst.seconds, 0);
  EXPECT_EQ(list.blocks[1].offsetFromFirst.milliseconds, 210);
  EXPECT_EQ(list.blocks[1].offsetFromFirst.ticks, 420);
  int64_t index = 0;
  EXPECT_TRUE(list.PosToIndex(1, 0, index));
  EXPECT_EQ(index, 250);
}

TEST_F(ReportedDates, BlockTextRefusalsAndDroppedBlocks) {
  const std::string good0 = "0 091011123456 789 420 0..9";
  const std::string good5 = "5 091011123456 789 420 0..9";
  struct Case {
    int16_t mode;
    std::string text;
    int count;
    int kind;
    int first, last;
  };
  const Case cases[] = {
      // Modes 1 and 3 stay as they are with several blocks.
      {1, "2/" + good0 + "/" + good5, 2, 1, 0, 5},
      {3, "2/" + good0 + "/" + good5, 2, 3, 0, 5},
      {0, "1/" + good5, 1, 0, 5, 5},
      // An invalid date (month 13) drops its block and lowers the count.
      {0, "3/" + good0 + "/1 091311123456 000 0 0..9/" + good5, 2, 2, 0, 5},
      // Fewer than five fields, a range that is no range, a block the count announces but the
      // text lacks: dropped too.
      {0, "3/" + good0 + "/1 091011123456 000 0/2 091011123456 000 0 x", 1, 2, 0, 0},
      {0, "4/" + good0 + "/" + good5, 2, 2, 0, 5},
      // A short date field leaves the date zero but keeps the block.
      {0, "1/7 0 1 2 3.4", 1, 0, 7, 7},
      // No valid range: the first and last range blocks fall back to 63 and 0.
      {0, "1/4 091011123456 1 2 9.3", 1, 0, 63, 0},
  };
  for (const Case& c : cases) {
    pelmora::SBILIST list;
    EXPECT_TRUE(ParseBlockText(list, c.mode, c.text)) << c.text;
    EXPECT_EQ(list.GetCount(), c.count) << c.text;
    EXPECT_EQ(list.declaredCount, c.count) << c.text;
    EXPECT_EQ(list.kind, c.kind) << c.text;
    EXPECT_EQ(list.firstRangeBlock, c.first) << c.text;
    EXPECT_EQ(list.lastRangeBlock, c.last) << c.text;
  }
  EXPECT_EQ(g_reported, 1);  // the block with month 13
}

TEST(SliderLists, EmptyTextAndNoCountKeepWhatTheyMay) {
  pelmora::SBILIST list;
  ASSERT_TRUE(ParseBlockText(list, 0, "2/0 091011123456 789 420 0..9/3 091011123456 789 420 0..9"));
  // An empty text only stores the mode.
  EXPECT_FALSE(ParseBlockText(list, 1, ""));
  EXPECT_EQ(list.kind, 1);
  EXPECT_EQ(list.GetCount(), 2);
  // A count of 0 empties the list but keeps the first and last range blocks.
  EXPECT_FALSE(ParseBlockText(list, 0, "0/0 091011123456 789 420 0..9"));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.firstRangeBlock, 0);
  EXPECT_EQ(list.lastRangeBlock, 3);
  EXPECT_FALSE(ParseBlockText(list, 0, "garbage"));
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
}  // namespace sliveron
