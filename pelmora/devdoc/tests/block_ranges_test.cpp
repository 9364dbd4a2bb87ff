// Time and frame ranges turned into the frames of one recorded block, on small block lists.

#include <gtest/gtest.h>

#include <QWidget>

#include "pelmora/devdoc/BlockFrameRanges.h"

namespace pelmora {
namespace {

SBIITEM Block(int16_t number, int32_t top, int32_t bottom, int32_t dlStart = 0, int32_t dlEnd = -1) {
  SBIITEM item;
  item.blockNo = number;
  item.recStart = top;
  item.recEnd = bottom;
  item.dlStart = dlStart;
  item.dlEnd = dlEnd;
  return item;
}

// Two triggered blocks: frames -100..400 (download range 0..200 stored) and 0..1000.
SBILIST TwoBlocks() {
  SBILIST list;
  list.kind = SBILIST::kMultiTrigger;
  list.blocks = {Block(1, -100, 400, 0, 200), Block(2, 0, 1000)};
  list.declaredCount = 2;
  return list;
}

TEST(BlockFrameRanges, TimesToFrames) {
  const SBILIST list = TwoBlocks();
  constexpr int kRate = 100;
  struct Case {
    int block;
    double start, end;
    bool meets;
    int32_t first, last;
  };
  const Case cases[] = {
      {0, kOpenStartTime, kOpenEndTime, true, 0, 200},   // stored download range
      {1, kOpenStartTime, kOpenEndTime, true, 0, 1000},  // no stored range: top and bottom
      {0, kOpenStartTime, 1.5, true, 0, 150},            // open start with a real end
      {1, 2.0, kOpenEndTime, true, 200, 1000},
      {1, -0.5, 3.0, true, 0, 300},                      // clipped to the block
      {0, -9.0, -5.0, false, -100, -100},                // wholly before: top
      {0, 7.0, 9.0, false, 400, 400},                    // wholly after: bottom
      {1, kOpenEndTime, kOpenEndTime, false, 1000, 1000},  // a marker in the wrong place is a number
      {5, 0.0, 1.0, false, 0, -1},                       // no such block
  };
  for (const Case& c : cases) {
    int32_t first = 77, last = 77;
    EXPECT_EQ(TimesToFrameRange(list, kRate, c.block, c.start, c.end, first, last), c.meets) << c.start;
    EXPECT_EQ(first, c.first) << c.block << " " << c.start << " " << c.end;
    EXPECT_EQ(last, c.last) << c.block << " " << c.start << " " << c.end;
  }
}

TEST(BlockFrameRanges, FramesClippedToBlock) {
  const SBILIST list = TwoBlocks();
  struct Case {
    int block;
    int32_t start, end;
    bool meets;
    int32_t first, last;
  };
  const Case cases[] = {
      {0, kOpenStartFrame, kOpenEndFrame, true, -100, 400},
      {0, -500, 50, true, -100, 50},
      {1, 900, 5000, true, 900, 1000},
      {1, 2000, 3000, false, 0, -1},
      {1, 10, 5, false, 0, -1},  // a reversed range meets nothing
      {2, 0, 10, false, 0, -1},
  };
  for (const Case& c : cases) {
    int32_t first = 77, last = 77;
    EXPECT_EQ(ClipToBlockFrames(list, c.block, c.start, c.end, first, last), c.meets) << c.start;
    EXPECT_EQ(first, c.first) << c.block << " " << c.start;
    EXPECT_EQ(last, c.last) << c.block << " " << c.start;
  }
}

TEST(BlockFrameRanges, ListWithoutBlocks) {
  const SBILIST empty;
  int32_t first = 5, last = 5;
  EXPECT_FALSE(TimesToFrameRange(empty, 100, 0, kOpenStartTime, kOpenEndTime, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
  first = last = 5;
  EXPECT_FALSE(ClipToBlockFrames(empty, 0, 0, 10, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
}

TEST(BlockFrameRanges, WindowTests) {
  QPointer<QWidget> window = new QWidget;
  EXPECT_TRUE(IsLiveWindow(window));
  EXPECT_FALSE(IsWindowShown(window));
  window->show();
  EXPECT_TRUE(IsWindowShown(window));
  delete window.data();
  EXPECT_FALSE(IsLiveWindow(window));
  EXPECT_FALSE(IsWindowShown(window));
}

}  // namespace
}  // namespace pelmora
