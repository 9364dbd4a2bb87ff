// The node's parameter catalogue: its ids, kinds and defaults, the update rules of the recorded
// blocks and the flag words.
#include "zeloax3/IF2TT/DrpParam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace zeloax3 {
namespace {

ZeloFuncParam Text(std::int32_t id, const std::string& text, std::int32_t status = 0) {
  return ZeloFuncParamS(id, text, status, -1);
}
ZeloFuncParam Long(std::int32_t id, std::int32_t value, std::int32_t index = 0, std::int32_t status = 0) {
  ZeloFuncParamL v(id, value, status, -1);
  v.index = static_cast<std::int16_t>(index);
  return v;
}
ZeloFuncParam Short(std::int32_t id, std::int32_t value, std::int32_t status = 0) {
  return ZeloFuncParamW(id, value, status, -1);
}

TEST(Catalogue, IdsKindsAndDefaults) {
  const CDrpParameter catalogue;
  struct Kind {
    std::int32_t type;
    std::vector<std::int32_t> ids;
  } kinds[] = {{ZFP_NONE, {1074, 1083, 4008, 5005, 5006}},
               {ZFP_QUAD, {1049}},
               {ZFP_RANGE, {3037, 3038}}};
  int held = 0;
  for (std::int32_t id = 1000; id <= 7000; ++id) held += catalogue.Contains(id);
  EXPECT_EQ(held, 202);
  for (const Kind& k : kinds)
    for (std::int32_t id : k.ids) EXPECT_EQ(catalogue.Find(id).type, k.type) << id;

  const ZeloFuncParam rate = catalogue.Find(3010);
  EXPECT_EQ(rate.GetLong(), 0);
  EXPECT_EQ(rate.timeStamp, 0u);
  EXPECT_EQ(rate.status, -1);
  EXPECT_EQ(catalogue.Find(2009).status, 0);
  EXPECT_THROW(catalogue.Find(1001).GetLong(), ZeloParamError);
  EXPECT_FALSE(catalogue.Find(1022).GetBool());
  EXPECT_TRUE(catalogue.Find(1079).GetBool());
  const ZeloFuncParam live = catalogue.Find(5002);
  EXPECT_EQ(live.funcId, 1021);
  EXPECT_FALSE(live.GetBool());
  EXPECT_EQ(catalogue.Find(1017).GetShort(), 78);
  EXPECT_EQ(catalogue.Find(2019).GetLong(), -9999);
  EXPECT_EQ(catalogue.Find(2054).GetShort(), -9999);
  EXPECT_EQ(catalogue.Find(2031).GetLong(), 1);
  EXPECT_EQ(catalogue.Find(3044).GetLong(), -1);
  EXPECT_EQ(catalogue.Find(1008).GetString(), "");
  EXPECT_EQ(catalogue.Find(3037).GetRange(), RangeL(0, 0));
  for (std::int32_t absent : {1075, 4005, 5010, 1006, 2025})
    EXPECT_THROW(catalogue.Find(absent), ZeloParamError) << absent;
  try {
    catalogue.Lookup(1075);
  } catch (const ZeloParamError& e) {
    EXPECT_EQ(e.message, "ZeloParamError");
    EXPECT_STREQ(e.file, "IF2TT/DrpParam");
  }
}

TEST(Catalogue, StoringByStatusAndIgnoredIds) {
  CDrpParameter c;
  EXPECT_TRUE(c.Update(Long(3022, 5, 0, 0)));
  EXPECT_EQ(c.Find(3022).GetLong(), 5);
  c.Update(Long(3022, 9, 0, kStatusSet));  // a set being sent is stored
  EXPECT_EQ(c.Find(3022).GetLong(), 9);
  c.Update(Long(3022, 11, 0, 7));  // a time-out: only the status word
  EXPECT_EQ(c.Find(3022).GetLong(), 9);
  EXPECT_EQ(c.Find(3022).status, 7);
  EXPECT_TRUE(c.Update(Long(1075, 1)));  // not held: ignored
  EXPECT_FALSE(c.Contains(1075));
  // A value of the wrong kind for a rule ends that update with false; the lock is released.
  EXPECT_FALSE(c.Update(Text(3040, "x")));
  std::thread([&] { EXPECT_TRUE(c.Update(Long(3022, 1))); }).join();
}

TEST(Catalogue, FlagWordsAndChipSelection) {
  CDrpParameter c;
  c.Update(Text(2049, "0008"));
  EXPECT_TRUE(c.Find(2057).GetBool());
  c.Update(Text(2049, "00f7"));
  EXPECT_FALSE(c.Find(2057).GetBool());
  c.Update(Text(3049, "000C"));
  EXPECT_TRUE(c.Find(3057).GetBool());
  c.Update(Text(3049, ""));       // empty: no change
  c.Update(Text(3049, "zz08"));   // not hexadecimal: no change
  EXPECT_TRUE(c.Find(3057).GetBool());
  EXPECT_EQ(c.Find(3049).GetString(), "zz08");

  c.Update(Short(4012, 2));  // 1078 is 0: stored plainly
  EXPECT_EQ(c.Find(4012).GetShort(), 2);
  c.Update(Short(1078, 3));
  c.Update(Short(4012, 3));
  EXPECT_TRUE(c.Find(1079).GetBool());
  EXPECT_EQ(c.Find(1077).GetShort(), 3);
  c.Update(Short(4012, 4));
  EXPECT_FALSE(c.Find(1079).GetBool());
  EXPECT_EQ(c.Find(4012).GetShort(), 2);  // not stored while 1078 is set
}

TEST(Catalogue, InquireMarksAndIdsNotHeld) {
  CDrpParameter c;
  c.SetInqEnable(2009, true);  // made with status 0
  EXPECT_EQ(c.Find(2009).status, kStatusNew);
  c.SetInqEnable(3010, false);
  EXPECT_EQ(c.Find(3010).status, 0);
  c.SetInqEnable(3010, true);
  EXPECT_EQ(c.Find(3010).status, kStatusNew);
  for (std::int32_t absent : {1075, 4005, 0, -1}) {
    try {
      c.SetInqEnable(absent, true);
      ADD_FAILURE() << absent << " is not held";
    } catch (const ulvoException& e) {
      EXPECT_EQ(e.code, 19) << absent;
      EXPECT_EQ(e.message, "InqEnable not found ZeloFuncParam. id = " + std::to_string(absent));
      EXPECT_STREQ(e.file, "IF2TT/DrpParam");
    }
    EXPECT_FALSE(c.Contains(absent)) << absent;
  }
  // The failed mark released the lock.
  std::thread([&] { EXPECT_TRUE(c.Update(Long(3022, 1))); }).join();
}

TEST(Catalogue, ClearingTheReceivedTablesStartsTheFrameSizesAfresh) {
  CDrpParameter c;
  auto rows = [&] { return c.WithFszTable([](FszTable& t) { return t.RowCount(); }); };
  c.Update(Long(2026, 2));
  c.Update(Text(2999, "0 1000 1000 1280x1024 1280 1024 0 0"));
  c.Update(Text(2999, "1 1000 1000 512x512 512 512 0 0"));
  c.Update(Short(2029, 0));
  ASSERT_EQ(c.FrameSizeIndex(512, 512), 1);
  const std::string table = c.Find(2009).GetString();

  c.ClearReceivedTables();
  EXPECT_EQ(rows(), 0u);
  EXPECT_EQ(c.FrameSizeIndex(512, 512), -1);
  EXPECT_EQ(c.Find(2009).GetString(), table);  // the last table read stays until a new one
  // A row left over from the table before completes nothing.
  c.Update(Text(2999, "1 1000 1000 512x512 512 512 0 0"));
  EXPECT_EQ(c.Find(2009).GetString(), table);

  // The row count's reply starts the new table; no text of the old one gets into it.
  c.Update(Long(2026, 2));
  c.Update(Text(2999, "1 2000 2000 640x480 640 480 0 0"));
  c.Update(Text(2999, "0 2000 2000 1280x1024 1280 1024 0 0"));
  EXPECT_EQ(c.Find(2009).GetString(),
            "0 2000 2000 1280x1024 1280 1024 0 0,1 2000 2000 640x480 640 480 0 0");
  EXPECT_EQ(rows(), 2u);
}

// Two blocks as the camera reports them: 0 frames 0..99, 1 frames 200..299.
void TwoBlocks(CDrpParameter& c, int count = 2) {
  c.Update(Short(3040, count));
  c.Update(Text(3039, "0 d0 0 99 0 99 COMP"));
  c.Update(Text(3039, "1 d1 200 299 200 299 COMP"));
}

TEST(BlockInfo, ListsCompletionAndDerivedRanges) {
  CDrpParameter c;
  EXPECT_EQ(c.GetRecordedList(), "0");
  EXPECT_EQ(c.GetTimeList(), "0");
  c.Update(Short(3040, 3));
  c.Update(Text(3039, "0 d0 0 99 0 99 COMP"));
  c.Update(Text(3039, "1 d1 200 299 200 299 COMP"));
  EXPECT_FALSE(c.IsCompleteInqBlockInfo());
  c.Update(Text(3039, "2 2024/01/02.03:04:05 300 399 0 -1 ABORT"));
  EXPECT_TRUE(c.IsCompleteInqBlockInfo());
  // Fewer than 2 segments set: the whole recorded range over all blocks.
  EXPECT_EQ(c.Find(3038).GetRange(), RangeL(0, 399));
  EXPECT_EQ(c.Find(3018).GetLong(), 0);
  EXPECT_EQ(c.Find(3019).GetLong(), 399);
  EXPECT_EQ(c.Find(3020).GetString(), "d0");
  EXPECT_EQ(c.Find(3039).GetString(), "3/0 d0 0..99/1 d1 200..299/2 2024/01/02 03:04:05 300..399");
  EXPECT_EQ(c.Find(3039).status, 0);
  EXPECT_EQ(c.Find(3032).status, 0);
  // The play range over the blocks that have one; no block has its state in question.
  EXPECT_EQ(c.Find(3037).GetRange(), RangeL(0, 299));
  EXPECT_FALSE(c.Find(3021).GetBool());
  EXPECT_EQ(c.Find(3046).GetString(), "3/0 d0 0..99/1 d1 200..299/2 2024/01/02 03:04:05 0..-1");
  // The time list stays empty while a block lacks its reported time.
  EXPECT_EQ(c.GetTimeList(), "");
  c.Update(Text(3056, "0 t.0"));
  c.Update(Text(3056, "1 t.1"));
  EXPECT_EQ(c.GetTimeList(), "");
  c.Update(Text(3056, "2 t.2"));
  EXPECT_EQ(c.GetTimeList(), "3/0 t 0/1 t 1/2 t 2");
  EXPECT_EQ(c.Find(3020).GetString(), "t 0");  // the reported time wins over the date-time

  // A block number 65535 changes nothing; a new non-zero count empties the blocks.
  c.Update(Text(3039, "65535 x 0 1 0 1 COMP"));
  EXPECT_EQ(c.SegmentCount(), 3u);
  c.Update(Short(3040, 1));
  EXPECT_EQ(c.SegmentCount(), 0u);
  c.Update(Short(3040, 1, 4));  // status 4: the count is stored, the blocks stay as they are
  EXPECT_EQ(c.Find(3040).status, 4);
}

TEST(BlockInfo, PlayRangesAreClippedToTheBlocks) {
  CDrpParameter c;
  TwoBlocks(c);
  struct Case {
    std::int32_t start, end;
    std::int32_t s0, e0, s1, e1;
  } cases[] = {
      {50, 250, 50, 99, 200, 250},   // one end in each block
      {120, 180, 0, -1, 0, -1},      // between the blocks
      {0, 1000, 0, 99, 200, 299},    // covering both
      {210, 220, 0, -1, 210, 220},   // inside one
  };
  for (const Case& k : cases) {
    c.SetPlayRange(-1, k.start, k.end);
    SegmentInfo b0, b1;
    ASSERT_TRUE(c.FindSegment(0, b0) && c.FindSegment(1, b1));
    EXPECT_EQ(b0.playStart, k.s0) << k.start << ".." << k.end;
    EXPECT_EQ(b0.playEnd, k.e0) << k.start << ".." << k.end;
    EXPECT_EQ(b1.playStart, k.s1) << k.start << ".." << k.end;
    EXPECT_EQ(b1.playEnd, k.e1) << k.start << ".." << k.end;
  }
  c.SetPlayRange(1, 10, 20);  // one block: as given, unclipped
  SegmentInfo b1;
  c.FindSegment(1, b1);
  EXPECT_EQ(b1.playStart, 10);
  c.SetPlayRange(7, 10, 20);  // not held: nothing
  EXPECT_FALSE(c.FindSegment(7, b1));
}

TEST(BlockInfo, PlayEndsByBlockAndInBurstMode) {
  CDrpParameter c;
  TwoBlocks(c);
  c.Update(Long(3047, 2));
  c.Update(Long(3044, 1));  // several segments: block 1 is selected
  ASSERT_TRUE(c.IsMultiSegment());
  EXPECT_EQ(c.Find(3038).GetRange(), RangeL(200, 299));
  // A play begin for the selected block: its range and the play parameters follow.
  c.Update(Long(3016, 250, 1));
  SegmentInfo block;
  c.FindSegment(1, block);
  EXPECT_EQ(block.playStart, 250);
  EXPECT_EQ(block.playEnd, 299);
  EXPECT_EQ(c.Find(3016).GetLong(), 250);
  EXPECT_EQ(c.Find(3037).GetRange(), RangeL(250, 299));
  // For another block: its range changes, the selected block's parameters stay.
  c.Update(Long(3017, 50, 0));
  c.FindSegment(0, block);
  EXPECT_EQ(block.playEnd, 50);
  EXPECT_EQ(c.Find(3017).GetLong(), 299);

  // Burst mode: every block is clipped, and the value sent is not stored.
  c.Update(Short(3024, 4));
  ASSERT_TRUE(c.Burst());
  c.Update(Long(3017, 250, 0));
  c.Update(Long(3016, 150, 0, 5));
  c.FindSegment(0, block);
  EXPECT_EQ(block.playStart, 0);
  EXPECT_EQ(block.playEnd, -1);
  c.FindSegment(1, block);
  EXPECT_EQ(block.playStart, 200);
  EXPECT_EQ(block.playEnd, 250);
  const ZeloFuncParam begin = c.Find(3016);
  EXPECT_NE(begin.GetLong(), 150);
  EXPECT_EQ(begin.status, 5);
  // An inverted range stops the derived parameters at the range and ends the update.
  c.Update(Short(3024, 0));
  ZeloFuncParamRange inverted(3037, 30, 20, 0, -1);
  inverted.index = 1;
  EXPECT_FALSE(c.Update(inverted));
  EXPECT_EQ(c.Find(3037).GetRange(), RangeL(200, 250));
}

TEST(BlockInfo, AnInvertedRangeHeldCanStillBeRead) {
  // A recorded start beyond the recorded end turns 3038 around; the entry is held as it is,
  // and every lookup hands it out as it is, without the range's copy test.
  CDrpParameter c;
  c.Update(Long(3019, 99));
  c.Update(Long(3018, 500));
  for (const auto& lookup : {&CDrpParameter::Find, &CDrpParameter::Lookup}) {
    ZeloFuncParam held;
    EXPECT_NO_THROW(held = (c.*lookup)(3038));
    EXPECT_EQ(held.range.begin, 500);
    EXPECT_EQ(held.range.end, 99);
  }
  ZeloFuncParam held;
  EXPECT_TRUE(c.Get(3038, held));
  EXPECT_EQ(held.range.begin, 500);
}

TEST(BlockInfo, EventTimesBeyondTheBlocks) {
  CDrpParameter c;
  c.Update(Text(3033, "10 20"));
  TwoBlocks(c, 3);
  c.Update(Text(3056, "5 e5"));
  EXPECT_EQ(c.Find(3065).GetString(), "");
  c.Update(Text(3056, "6 e6"));
  EXPECT_EQ(c.Find(3065).GetString(), "2/10 e5/20 e6");
  EXPECT_EQ(c.Find(3065).status, 0);
  c.Update(Text(3056, "7 e7", 11));  // not a good reply: nothing happens
  EXPECT_EQ(c.Find(3065).GetString(), "2/10 e5/20 e6");
  c.ClearBlockInfo(true);
  EXPECT_EQ(c.Find(3065).GetString(), "");
  EXPECT_EQ(c.Find(3039).GetString(), "0");
  EXPECT_EQ(c.Find(3032).GetShort(), 0);
}

}  // namespace
}  // namespace zeloax3
