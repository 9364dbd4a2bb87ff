#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/WkFrameInfo.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkStamp.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::WkPlayRecord;

std::unique_ptr<WkBasePlay> Play(const WkPlayRecord& r) {
  return MakeWkPlay(r.Build(), r.IsV2() ? 0x50001 : 0x50000);
}

class WkTimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }
};

TEST(WkPlay, LayoutChosenByVersionAndBlockCountsStayInTheTable) {
  WkPlayRecord r1(false), r2(true);
  r1.Blocks(200);
  r2.Blocks(200);
  auto p1 = Play(r1), p2 = Play(r2);
  EXPECT_NE(dynamic_cast<WkPlayV1*>(p1.get()), nullptr);
  EXPECT_NE(dynamic_cast<WkPlayV2*>(p2.get()), nullptr);
  EXPECT_EQ(p1->GetBlockCount(), 16);
  EXPECT_EQ(p1->GetNumBlocks(), 16);
  EXPECT_EQ(p2->GetBlockCount(), 64);
  EXPECT_EQ(p1->GetConditionOffset(), 2928u);
  EXPECT_EQ(p2->GetConditionOffset(), 7024u);
  EXPECT_EQ(p1->GetBlockEntry(16), nullptr);
  EXPECT_EQ(p1->GetChannelAEntry(-1), nullptr);
  // Every loop stays inside the table: 16 zeroed entries of one frame each.
  EXPECT_EQ(p1->GetTotalFrames(), 16);
  p1->SetPlayLast(-1, 5);
  p2->SetFirstFrame(63, 1);
  EXPECT_EQ(p2->GetFirstFrame(63), 1);
  p2->SetFirstFrame(70, 1);  // outside: ignored
}

TEST(WkPlay, ZeroBlockCountIsOneBlock) {
  WkPlayRecord r;
  r.BlockRanges(0, 0, -1, 0, -1, 0, -1).BlockRanges(1, 0, 5, 0, 5, 0, 5);
  auto p = Play(r);
  EXPECT_EQ(p->GetBlockCount(), 1);
  EXPECT_EQ(p->GetTotalFrames(), 0);
  EXPECT_FALSE(p->IsMultiBlock());
  EXPECT_EQ(p->GetBlockRange(), Range<short>(0, 0));
  EXPECT_TRUE(p->GetPlayRange(0).IsEmpty());
}

TEST(WkPlay, BlockAggregationAndRangeRules) {
  WkPlayRecord r;
  r.Blocks(3).Block(0, 0, 99).Block(1, 0, 49).BlockRanges(2, 0, -1, 0, -1, 0, -1);
  auto p = Play(r);
  EXPECT_EQ(p->GetPlayLast(-1), 99);
  EXPECT_EQ(p->GetTotalFrames(), 150);
  EXPECT_EQ(p->GetBlockRange(), Range<short>(0, 1));
  p->SetPlayFirst(-1, 60);
  EXPECT_EQ(p->GetPlayRange(0), Range<long>(60, 99));
  EXPECT_TRUE(p->GetPlayRange(1).IsEmpty());
  EXPECT_TRUE(p->GetPlayRange(2).IsEmpty());
  // The current pair is a pair of its own.
  EXPECT_EQ(p->GetFirstFrame(0), 0);

  WkPlayRecord four;
  four.Blocks(4).Block(0, 0, 9).Block(1, 0, 9).Block(2, 0, 9).Block(3, 0, 9);
  auto q = Play(four);
  q->SetLastFrame(1, 5);
  EXPECT_EQ(q->GetLastFrame(1), 5);
  for (int16_t b : {2, 3}) {
    EXPECT_EQ(q->GetFirstFrame(b), 0);
    EXPECT_EQ(q->GetLastFrame(b), -1);
  }
  EXPECT_EQ(q->GetLastFrame(-1), 9);
  q->SetFirstFrame(1, 3);
  EXPECT_EQ(q->GetLastFrame(0), -1);
  EXPECT_EQ(q->GetFirstFrame(-1), 3);
}

TEST(WkPlay, SaveRangeAndTheRunOfSavedBlocks) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> saves;  // per block
    std::pair<int16_t, int16_t> span;
  };
  const Case cases[] = {
      {"none saved", {{0, -1}, {5, 4}}, {0, 0}},
      {"one block", {{3, 9}}, {0, 0}},
      {"run from the second", {{0, -1}, {0, 9}, {0, 4}, {0, -1}, {0, 9}}, {1, 2}},
      {"run to the end", {{2, 2}, {0, 0}, {1, 7}}, {0, 2}},
  };
  for (const Case& c : cases) {
    WkPlayRecord r;
    r.Blocks(static_cast<uint8_t>(c.saves.size()));
    for (size_t b = 0; b < c.saves.size(); ++b)
      r.BlockRanges(static_cast<int>(b), 0, 99, 0, 99, c.saves[b].first, c.saves[b].second);
    auto p = Play(r);
    EXPECT_EQ(p->GetSaveBlockSpan(), c.span) << c.name;
    for (size_t b = 0; b < c.saves.size(); ++b) {
      const auto [first, last] = c.saves[b];
      const std::pair<int32_t, int32_t> expected =
          last < first ? std::pair<int32_t, int32_t>{0, -1} : c.saves[b];
      EXPECT_EQ(p->GetSaveRange(static_cast<int16_t>(b)), expected) << c.name << " block " << b;
    }
  }
}

TEST(WkPlay, TimingAndDynamicRangeRecordsOfTheConditionBlock) {
  WkPlayRecord r;
  const size_t c = r.Cond();
  r.Rec().BE32(c + 224, 50000000).BE32(c + 228, 1000).BE32(c + 232, 20).BE16(c + 236, 7);
  r.Rec().BE16(c + 238, 3).BE32(c + 240, 0xA5A5A5A5);
  r.Rec().BE16(c + 284, 0x0102).BE16(c + 292, 0x0A0B).U8(c + 294, 0x12).U8(c + 295, 0x34);
  auto p = Play(r);
  SensorTiming t;
  ReadWkTimingRecord(*p, t);
  EXPECT_EQ(t.clock, 50000000u);
  EXPECT_EQ(t.exposure, 1000u);
  EXPECT_EQ(t.delay, 20u);
  EXPECT_EQ(t.exposureOverride, 7u);
  EXPECT_EQ(t.repeat, 3u);
  EXPECT_EQ(t.reserved, 0xA5A5A5A5u);
  WkDresRecord d;
  ReadWkDresRecord(*p, d);
  EXPECT_EQ(d.words[0], 0x0102);
  EXPECT_EQ(d.words[4], 0x0A0B);
  // The last two bytes are not swapped.
  EXPECT_EQ(d.tail[0], 0x12);
  EXPECT_EQ(d.tail[1], 0x34);

  WkPlayRecord none;
  auto q = Play(none);
  ReadWkDresRecord(*q, d);
  EXPECT_EQ(d.words[0], 0);
  EXPECT_STREQ(q->GetDresModeText(), "OFF");
}

TEST(WkPlay, ReversedPlayTableRaises) {
  WkPlayRecord r;
  r.Blocks(1).BlockRanges(0, 0, 9, 0, 9, 5, 2);
  auto p = Play(r);
  EXPECT_TRUE(p->GetPlayRange(0).IsEmpty());  // last below first reads as empty
  r.BlockRanges(0, 0, 9, 0, 9, 5, 4);
  EXPECT_TRUE(Play(r)->GetPlayRange(0).IsEmpty());
}

TEST(WkPlay, ShutterSpeedCases) {
  struct Case {
    uint32_t word;
    int8_t index;
    int32_t expected;
  } cases[] = {{0xFFFFFFFE, 0, 0}, {0xFFFFFFFF, 0, -1}, {0, 12, 333000}, {0, 13, -1},
               {0x80000005, 0, -1}, {0, 4, 1000},    {2000, 0, 2000}};
  for (const Case& c : cases) {
    WkPlayRecord r;
    r.Rec().BE32(r.Cond() + 200, c.word).U8(r.Cond() + 90, static_cast<uint8_t>(c.index));
    EXPECT_EQ(Play(r)->GetShutterSpeed(), c.expected) << std::hex << c.word;
  }
}

TEST(WkPlay, CodedConditions) {
  WkPlayRecord r;
  const size_t c = r.Cond();
  r.Rec().BE16(c + 96 + 16, 0x0340);  // preset 2, red
  r.Rec().U8(c + 87, 2).U8(c + 86, 3).U8(c + 85, 5).U8(c + 89, 0xFF).U8(c + 210, 0x32);
  auto p = Play(r);
  EXPECT_EQ(p->GetWBGainR(2), 512);
  EXPECT_EQ(p->GetGain(), 12);
  EXPECT_EQ(p->GetEnhance(), 6);
  EXPECT_EQ(p->GetGamma(), -1);
  EXPECT_EQ(p->GetKnee(), -1);
  EXPECT_EQ(p->GetLiveRotate(), 180);
  EXPECT_EQ(p->GetLiveFlip(), 3);
}

TEST(WkPlay, RecordingTypesAndTriggerPosition) {
  WkPlayRecord dual;
  dual.Type(13).Blocks(2);
  EXPECT_EQ(Play(dual)->GetRecMethodCode(), 9);
  EXPECT_EQ(Play(dual)->GetRecMethod(), 13);
  dual.Blocks(1);
  EXPECT_EQ(Play(dual)->GetRecMethodCode(), 3);

  struct Case {
    uint8_t mode;
    int64_t position;
  } cases[] = {{0, 50}, {1, 500}, {2, 950}, {3, 1234}};
  for (const Case& c : cases) {
    WkPlayRecord r;
    r.Rec().U8(170, c.mode).BE32(176, 1234).BE32(r.Cond() + 56, 1000);
    EXPECT_EQ(Play(r)->GetTriggerPosition(), c.position) << int(c.mode);
  }
  WkPlayRecord burst;
  burst.Type(7);
  EXPECT_EQ(Play(burst)->GetTriggerMode(), 4);
  EXPECT_TRUE(Play(burst)->IsBlockRecording());
}

TEST(WkPlay, AEstCapabilityFollowsFirmware) {
  WkPlayRecord r;
  r.Rec().U8(r.Cond() + 92, 1);  // EST mode 1, capability bit clear
  auto p = Play(r);
  p->SetFirmwareWord(0x00010800);
  EXPECT_TRUE(p->IsAEstCapable());
  EXPECT_EQ(p->GetCameraSyncText(), "A-EST");
  p->SetFirmwareWord(0x00010900);
  EXPECT_FALSE(p->IsAEstCapable());
  EXPECT_EQ(p->GetCameraSyncText(), "EST");
}

TEST(WkPlay, DualRecordingRate) {
  WkPlayRecord r;
  r.Type(13).Rec().BE16(450, 2).BE16(466, 4).BE32(r.Cond() + 4, 10000);
  auto p = Play(r);
  EXPECT_DOUBLE_EQ(p->GetDualRecRate(1), 1000.0);
  EXPECT_DOUBLE_EQ(p->GetDualRecRate(0), -1.0);
}

TEST(WkPlay, TimeRoundingSetter) {
  WkPlayRecord r;
  auto p = Play(r);
  EXPECT_EQ(p->GetTimeRounding(), 2);
  EXPECT_EQ(p->SetTimeRounding(8), 2);
  EXPECT_EQ(p->SetTimeRounding(0), 10);
  EXPECT_EQ(p->SetTimeRounding(-1), 10);
  EXPECT_EQ(p->SetTimeRounding(11), 10);
}

TEST(WkPlay, LutCopy) {
  testing::RecordBuilder lut(WkLutDat::kRecordSize);
  lut.BE16(64, 0x1234).BE16(64 + 2 * 4095, 0xABCD);
  WkLutDat table(lut.Build(), 0x50000);
  std::vector<uint16_t> out(4096, 7);
  EXPECT_FALSE(table.CopyTable(out.data(), 4097));
  EXPECT_EQ(out[0], 7);
  EXPECT_TRUE(table.CopyTable(out.data(), 0));
  EXPECT_TRUE(table.CopyTable(out.data(), 4096));
  EXPECT_EQ(out[0], 0x1234);
  EXPECT_EQ(out[4095], 0xABCD);
}

TEST(WkPlay, Texts) {
  WkPlayRecord r;
  r.Rec().BE16(160, 0x0020).U8(r.Cond() + 186, 5);
  EXPECT_EQ(Play(r)->GetCamHeadDrpPortText(), "5,6,7,8");
  EXPECT_EQ(Play(r)->GetCamHeadTypeText(), "YS-HED");
  r.Rec().BE16(160, 0);
  EXPECT_EQ(Play(r)->GetCamHeadDrpPortText(), "");
  EXPECT_EQ(Play(r)->GetEventInfo(), "0/");
  EXPECT_EQ(Play(r)->GetRecOffsetText(0, -12), "-00000012");

  WkPlayRecord ev;
  ev.Blocks(2).Block(0, 0, 9).Block(1, 42, 42).BlockFlags(1, 1).Stamp(1, 2015, 3, 4, 5, 6, 7, 8, 9, 10);
  EXPECT_EQ(Play(ev)->GetEventFrameList(), "42 ");
  EXPECT_EQ(Play(ev)->GetEventInfo(), "1/42 150304050607 008 009/");
  EXPECT_EQ(Play(ev)->GetEventInfoNs(), "1/42 150304050607 008 009 010/");
}

TEST(WkPlay, WindowPositionText) {
  WkPlayRecord r;
  r.Frame(1000, 1024, 512, 0, 0);
  auto fszRecord = r.Build();
  const std::span<const uint8_t> cond(fszRecord.data() + r.Cond(), 84);
  struct Fsz : BaseFsz {
    Fsz() : BaseFsz(0) {}
    uint32_t GetFrameLength() const override { return 0; }
    uint32_t GetRecNumFrames() const override { return 0; }
    uint32_t GetFrameRate() const override { return 0; }
    int32_t GetWidth() const override { return 1024; }
    int32_t GetHeight() const override { return 512; }
    int32_t GetDispWidth() const override { return 1024; }
    int32_t GetDispHeight() const override { return 512; }
    void SetFrameLength(uint32_t) override {}
    void SetDispWidth(int32_t) override {}
    void SetDispHeight(int32_t) override {}
    void StoreWidth(int32_t) override {}
    void StoreHeight(int32_t) override {}
  } fsz;
  EXPECT_EQ(Play(r)->GetWindowPositionText(fsz), "768, 704");
  r.Rec().BE16(r.Cond() + 250, 1).U8(r.Cond() + 366, 1).BE16(r.Cond() + 300, 512).BE16(r.Cond() + 302, 256);
  EXPECT_EQ(Play(r)->GetWindowPositionText(fsz), "384, 352");
}

TEST_F(WkTimeZone, RoundAndShiftStamps) {
  WkStamp s{2014, 6, 1, 0, 12, 0, 0, 123, 456, 789};
  WkStamp rounded = s;
  EXPECT_TRUE(RoundStamp(rounded, 2));
  EXPECT_EQ(rounded.microsecond, 456);
  EXPECT_EQ(rounded.nanosecond, 800);
  WkStamp same = s;
  EXPECT_FALSE(RoundStamp(same, 0));
  EXPECT_EQ(same, s);
  WkStamp tens = s;
  EXPECT_TRUE(RoundStamp(tens, 10));  // a ten-second unit: computed in 64 bits
  EXPECT_EQ(tens.millisecond, 0);
  EXPECT_EQ(tens.second, 0);

  const WkStamp newYear = ShiftStampByFrames({2014, 12, 31, 0, 23, 59, 59, 999, 999, 900}, 10000000, 1, 2);
  EXPECT_EQ(WkTimeTextNs(newYear), "2015/01/01 00:00:00 000 000 000");
  const WkStamp back = ShiftStampByFrames({2014, 6, 1, 0, 10, 0, 0, 1, 0, 0}, 1000, -3, 2);
  EXPECT_EQ(WkTimeTextNs(back), "2014/06/01 09:59:59 998 000 000");
  const WkStamp epoch = ShiftStampByFrames({1970, 1, 1, 0, 0, 0, 5, 0, 0, 0}, 1, 2, 2);
  EXPECT_EQ(WkTimeText(epoch), "1970/01/01 00:00:07 000 000");
  const WkStamp bad = ShiftStampByFrames({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1000, 5, 2);
  EXPECT_EQ(bad, WkStamp{});
  // Frame counts whose nanoseconds do not fit 64 bits: the seconds move, the fraction comes
  // from the frames left over; a move beyond any calendar gives no stamp.
  const WkStamp far = ShiftStampByFrames({2014, 6, 1, 0, 10, 0, 0, 1, 0, 0}, 1000, 1000 * int64_t{86400} * 3650 + 1, 2);
  EXPECT_EQ(WkTimeTextNs(far), "2024/05/29 10:00:00 002 000 000");
  EXPECT_EQ(ShiftStampByFrames({2014, 6, 1, 0, 10, 0, 0, 1, 0, 0}, 1, INT64_MAX, 2), WkStamp{});
  EXPECT_EQ(ShiftStampByFrames({2014, 6, 1, 0, 10, 0, 0, 1, 0, 0}, 1000, INT64_MIN, 2), WkStamp{});
}

TEST_F(WkTimeZone, ShiftBlockMovesStampBack) {
  WkPlayRecord r;
  r.Blocks(1).Block(0, -10, 10).Stamp(0, 2020, 5, 6, 7, 8, 9, 500, 0, 0);
  auto p = Play(r);
  p->ShiftBlock(0, 100, 50, 0);
  EXPECT_EQ(p->GetPlayRange(0), Range<long>(40, 60));
  EXPECT_EQ(p->GetFirstFrame(0), 40);
  EXPECT_EQ(WkTimeText(p->GetBlockStamp(0)), "2020/05/06 07:08:09 000 000");
  p->ShiftBlockPartly(0, 100, -50, 0, 0);
  EXPECT_EQ(p->GetPlayRange(0), Range<long>(-10, 10));
  EXPECT_EQ(p->GetFirstFrame(0), 40);
}

}  // namespace
}  // namespace jd_pkvd_fc
