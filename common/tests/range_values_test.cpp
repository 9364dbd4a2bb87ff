// Range check values, range time texts, frame position order and the download range of one
// block of a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/RangeCheckValues.h"

namespace pelmora {
namespace {

TEST(RangeTimeTexts, MarkersShowAsDashesOnlyWhenExact) {
  const struct {
    double seconds;
    const char* text;
    const char* fine;
  } cases[] = {
      {-1073.741824, "---", "---"},
      {1073.7418235, "---", "---"},
      {-1073.7418235, "-1073.741823", "-1073.7418235"},  // signs exchanged: a number
      {1073.741824, "+1073.741824", "+1073.7418240"},
      {0.0, "+0.000000", "+0.0000000"},
      {-2.5, "-2.500000", "-2.5000000"},
      {1.2345678, "+1.234567", "+1.2345678"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeOrDash(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(FormatTimeOrDashFine(c.seconds), c.fine) << c.seconds;
  }
}

TEST(RangeCheckValues, AccessorsAndIndependentCopies) {
  RangeChkSts block(2);
  block.SetStart(1.5, 1);
  block.SetEnd(3.0, 2);
  double value = 0;
  EXPECT_EQ(block.GetStart(&value), 1);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(block.GetEnd(&value), 2);
  EXPECT_EQ(value, 3.0);

  SceneRangeSts scene;
  scene.name = "take.pkv";
  for (int16_t b = 0; b < 3; ++b) scene.blocks.emplace_back(b);
  SceneRangeSts copy = scene;
  scene.blocks[0].SetStart(9.0, 1);
  scene.blocks.pop_back();
  ASSERT_EQ(copy.blocks.size(), 3u);
  for (int16_t b = 0; b < 3; ++b) EXPECT_EQ(copy.blocks[static_cast<size_t>(b)].blockNo, b);
  EXPECT_EQ(copy.blocks[0].GetStart(&value), 0);
  EXPECT_EQ(copy.name, "take.pkv");
}

TEST(FramePosOrder, BlockFirstThenFrame) {
  EXPECT_TRUE((FramePos{3, 100} < FramePos{4, 0}));
  EXPECT_TRUE((FramePos{4, 0} > FramePos{3, 100}));
  EXPECT_TRUE((FramePos{2, 5} <= FramePos{2, 5}));
  EXPECT_TRUE((FramePos{2, 5} >= FramePos{2, 5}));
  EXPECT_TRUE((FramePos{2, 5} != FramePos{2, 6}));
}

class RangeRecorder : public SbiRangeObserver {
 public:
  struct Seen {
    int block;
    int32_t start, end;
    bool operator==(const Seen&) const = default;
  };
  bool NotifyRange(void*, int16_t block, int32_t start, int32_t end) override {
    seen.push_back({block, start, end});
    return answer;
  }
  bool NotifyStart(void*, int, int32_t) override { return true; }
  bool NotifyEnd(void*, int, int32_t) override { return true; }
  std::vector<Seen> seen;
  bool answer = true;
};

TEST(DownloadRange, RecordedRangeAndClearingReachTheObserver) {
  SBILIST list;
  SBIITEM item;
  item.blockNo = 3;
  item.recStart = 10;
  item.recEnd = 50;
  EXPECT_TRUE(list.SetItemRangeToRecorded(nullptr, item));  // no observer: accepted
  RangeRecorder observer;
  list.observer = &observer;
  EXPECT_TRUE(list.SetItemRangeToRecorded(nullptr, item));
  EXPECT_EQ(item.GetStartFrame(), 10);
  EXPECT_EQ(item.GetEndFrame(), 50);
  EXPECT_TRUE(item.IsDownloadRangeValid());

  observer.answer = false;
  EXPECT_FALSE(list.ClearItemRange(nullptr, item));  // the observer's refusal comes back
  EXPECT_EQ(item.dlStartSet, 0);
  EXPECT_EQ(item.dlEndSet, 0);
  EXPECT_EQ(item.GetStartFrame(), 10);  // the recorded range shows again
  EXPECT_FALSE(item.IsDownloadRangeValid());
  EXPECT_EQ(observer.seen, (std::vector<RangeRecorder::Seen>{{3, 10, 50}, {3, 0, -1}}));

  item.ClearRange();
  EXPECT_FALSE(item.IsRangeValid());
  EXPECT_EQ(item.GetStartFrame(), 0);
  EXPECT_EQ(item.GetEndFrame(), -1);
}

}  // namespace
}  // namespace pelmora
