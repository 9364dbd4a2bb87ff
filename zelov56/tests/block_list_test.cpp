// The WK block list: from a play section (64 records of the large layout, counts and searches up
// to the blocks in use, ranges, event blocks from 1 on only in the event modes, the trigger
// times), from the camera's block reports (the time text), and the time-stamp sets.

#include <gtest/gtest.h>

#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"
#include "zelov56/FcDL/ConvPps.h"
#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {
namespace {

using jd_pkvd_fc::testing::WkPlayRecord;

std::unique_ptr<jd_pkvd_fc::WkBasePlay> Play(const WkPlayRecord& r) {
  return jd_pkvd_fc::MakeWkPlay(r.Build(), r.IsV2() ? 0x50001 : 0x50000);
}

TEST(ZeloBlockList, FromAPlaySection) {
  WkPlayRecord r(true);
  r.Blocks(4).Type(0);
  r.Block(0, -5, 4).BlockRanges(1, 0, -1, 0, -1, 0, -1).Block(2, 100, 199).BlockRanges(3, 7, 9, 1, 2, 0, -1);
  r.Block(5, 1, 1000);  // beyond the blocks in use
  r.Stamp(2, 2024, 3, 15, 12, 34, 56, 789, 12, 345);
  const WkGnBlks list(*Play(r));
  EXPECT_EQ(list.records.size(), 64u);
  EXPECT_EQ(list.slots, 64);
  EXPECT_EQ(list.GetBlockCount(), 4);
  struct Case {
    int block, rec, second, save;
  } counts[] = {{0, 10, 10, 10}, {1, 0, 0, 0}, {2, 100, 100, 100}, {3, 3, 2, 0}};
  for (const Case& c : counts) {
    EXPECT_EQ(list.GetRecFrameCount(c.block), c.rec) << c.block;
    EXPECT_EQ(list.GetSecondFrameCount(c.block), c.second) << c.block;
    EXPECT_EQ(list.GetSaveFrameCount(c.block), c.save) << c.block;
  }
  EXPECT_EQ(list.GetRecFrameTotal(), 113);  // block 5 is not in use
  EXPECT_EQ(list.GetSecondFrameTotal(), 112);
  EXPECT_EQ(list.GetSaveFrameTotal(), 110);
  EXPECT_EQ(list.GetRecRange(0), std::make_pair(-5, 4));
  EXPECT_EQ(list.NextRecBlock(0), 0);
  EXPECT_EQ(list.NextRecBlock(1), 2);  // (0, -1) is empty
  EXPECT_EQ(list.NextSaveBlock(3), -1);
  EXPECT_EQ(list.NextSecondBlock(3), 3);
  EXPECT_EQ(list.NextRecBlock(4), -1);  // at the block count
  EXPECT_EQ(list.NextRecBlock(99), -1);
  EXPECT_EQ(list.GetBlock(2)->trigger.year, 2024);
  EXPECT_EQ(list.GetBlock(2)->trigger.nanosecond, 345);
  EXPECT_EQ(list.GetBlock(64), nullptr);
  EXPECT_EQ(list.GetBlock(-1), nullptr);
  EXPECT_THROW(list.GetRecRange(64), std::out_of_range);
  EXPECT_FALSE(list.eventMode);
  EXPECT_FALSE(list.IsEventBlock(false, 100));

  WkGnBlks copy;
  copy = list;
  EXPECT_EQ(copy.GetRecFrameTotal(), 113);
  EXPECT_EQ(copy.records.size(), 64u);
}

TEST(ZeloBlockList, EventBlocksFromBlockOneOnInEventModes) {
  for (uint8_t type : {uint8_t{3}, uint8_t{0}, uint8_t{13}}) {
    SCOPED_TRACE(int(type));
    WkPlayRecord r(false);
    r.Blocks(type == 13 ? 1 : 3).Type(type);
    r.Block(0, 0, 9).Block(1, 10, 19).Block(2, 20, 29);
    r.BlockFlags(0, 1).BlockFlags(2, 1);  // block 0 marked, but never an event block
    const WkGnBlks list(*Play(r));
    const bool events = type != 0;  // EVENT, and DUAL with one block
    EXPECT_EQ(list.eventMode, events);
    EXPECT_EQ(list.FindEventBlock(false, 0), -1);
    EXPECT_EQ(list.FindEventBlock(false, 20), events ? 2 : -1);
    EXPECT_EQ(list.FindEventBlock(true, 20), -1);
    EXPECT_EQ(list.IsEventBlock(false, 20), events);
    int32_t index = 0;
    const CWkBlockRecord* next = list.NextEventBlock(index);
    EXPECT_EQ(index, events ? 2 : -1);
    EXPECT_EQ(next != nullptr, events);
    std::vector<const CWkBlockRecord*> all;
    list.CollectEventBlocks(all);
    EXPECT_EQ(all.size(), events ? 1u : 0u);
  }
}

// The conversion's frame thinning over an event recording of three blocks of ten frames at
// 1000 frames a second, block 2 an event block (its first frame 20).
TEST(ZeloBlockList, FrameThinningSelectsOutputFramesAndMarksTheEventFrame) {
  WkPlayRecord r(false);
  r.Blocks(3).Type(3);
  r.Block(0, 0, 9).Block(1, 10, 19).Block(2, 20, 29);
  r.BlockFlags(2, 1);
  const WkGnBlks list(*Play(r));
  struct Case {
    uint32_t convRate;
    int32_t frame;
    int selected;
    int32_t converted;
    bool mark;
  };
  const Case cases[] = {
      // Rate 0, or at or above the recording rate: every frame under its own number.
      {0, 7, 1, 7, false},
      {1000, 20, 1, 20, true},
      {2000, 21, 1, 21, false},
      // Every fourth frame: 18 is not an output frame; 20 is output frame 5 and the event
      // frame lies after output frame 4 (16); 24 comes after it and carries no mark.
      {250, 18, 0, 0, false},
      {250, 20, 1, 5, true},
      {250, 24, 1, 6, false},
      // Every fifth frame: the event frame 20 lies after 15 and at or before 20.
      {200, 20, 1, 4, true},
      {200, 25, 1, 5, false},
  };
  for (const Case& c : cases) {
    const CWkConvPps pps(c.convRate, 1000, &list);
    int32_t converted = 0;
    bool mark = false;
    EXPECT_EQ(pps.Select(2, c.frame, converted, mark), c.selected) << c.convRate << " " << c.frame;
    if (c.selected) {
      EXPECT_EQ(converted, c.converted) << c.convRate << " " << c.frame;
      EXPECT_EQ(mark, c.mark) << c.convRate << " " << c.frame;
    }
  }
  EXPECT_EQ(CWkConvPps(0, 1000, &list).Rate(), 1000u);
  EXPECT_EQ(CWkConvPps(2000, 1000, &list).Rate(), 1000u);
  EXPECT_EQ(CWkConvPps(250, 1000, &list).Rate(), 250u);
}

TEST(ZeloBlockList, FromTheCamerasBlockReports) {
  BlockInfo a("0 240315123456 789 012 -5 4 0 4 0 2 COMP", 3);
  BlockInfo b("1 240315123500 000 001 0 -1 0 -1 0 -1 COMP", 3);
  WkGnBlks list;
  list.slots = 16;
  list.LoadCameraBlocks({a, b});
  EXPECT_EQ(list.GetBlockCount(), 2);
  EXPECT_EQ(list.slots, 16);  // kept
  const CamDateTime& t = list.GetBlock(0)->trigger;
  EXPECT_EQ(t.year, 24);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 15);
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 34);
  EXPECT_EQ(t.second, 56);
  EXPECT_EQ(t.millisecond, 789);
  EXPECT_EQ(t.microsecond, 12);
  EXPECT_EQ(list.GetRecFrameCount(0), 10);
  EXPECT_EQ(list.GetSecondFrameCount(0), 5);
  EXPECT_EQ(list.GetSaveFrameCount(0), 3);
  EXPECT_EQ(list.RangeC(0), std::make_pair(0, 2));  // the frame-position conversion's range
  EXPECT_EQ(list.NextRecBlock(1), -1);
  EXPECT_EQ(list.times[0], "240315123456 789 012");
}

TEST(ZeloBlockList, TimeStampSets) {
  WkGnBlks list;
  list.LoadCameraBlocks({BlockInfo("0 240315123456 789 012 0 9 0 9 0 9 COMP", 3)});
  CWkTmsData valid;
  valid.valid = true;
  valid.area[0] = 0x42;
  list.stampSets.push_back({valid, CWkTmsData(), valid, CWkTmsData(), valid});
  EXPECT_EQ(list.GetTimeStamps1(0), nullptr);  // no time stamps
  list.timeStamps = true;
  ASSERT_NE(list.GetTimeStamps1(0), nullptr);
  EXPECT_EQ(list.GetTimeStamps1(0)[0], 0x42);
  EXPECT_EQ(list.GetTimeStamps2(0), nullptr);  // not valid
  EXPECT_NE(list.GetTimeStampsA(0, true), nullptr);   // kind 3
  EXPECT_EQ(list.GetTimeStampsB(0, true), nullptr);   // kind 4
  EXPECT_NE(list.GetTimeStamps5(0), nullptr);
  EXPECT_EQ(list.GetTimeStamps1(1), nullptr);  // no set for the block
  list.ClearTimeStamps();
  EXPECT_FALSE(list.timeStamps);
  EXPECT_TRUE(list.stampSets.empty());
}

}  // namespace
}  // namespace zelov56
