#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::RecordBuilder;

BlockStamp Stamp(int y, int mo, int d, int h, int mi, int s, int ms, int frac) {
  BlockStamp st;
  st.year = static_cast<uint16_t>(y);
  st.month = static_cast<uint8_t>(mo);
  st.day = static_cast<uint8_t>(d);
  st.hour = static_cast<uint8_t>(h);
  st.minute = static_cast<uint8_t>(mi);
  st.second = static_cast<uint8_t>(s);
  st.millisecond = static_cast<uint16_t>(ms);
  st.fraction = static_cast<uint16_t>(frac);
  return st;
}

TEST(StampMove, CarriesFractionMillisecondAndCalendar) {
  struct Case {
    BlockStamp from;
    int64_t frames;
    uint32_t rate;
    int unit;
    BlockStamp to;
  };
  const std::vector<Case> cases = {
      // the millisecond carries into the second
      {Stamp(2026, 5, 1, 12, 0, 0, 999, 839), 1, 1000, 840, Stamp(2026, 5, 1, 12, 0, 1, 0, 839)},
      // one third of a second: 333 ms and 280/840
      {Stamp(2026, 5, 1, 12, 0, 0, 0, 0), 1, 3, 840, Stamp(2026, 5, 1, 12, 0, 0, 333, 280)},
      // backwards over the year end
      {Stamp(2026, 1, 1, 0, 0, 0, 0, 0), -1, 1000, 840, Stamp(2025, 12, 31, 23, 59, 59, 999, 0)},
      // microsecond unit: a third of a millisecond, rounded to the nearest microsecond
      {Stamp(2026, 5, 1, 12, 0, 0, 0, 0), 2, 3000, 1000, Stamp(2026, 5, 1, 12, 0, 0, 0, 667)},
      {Stamp(2026, 5, 1, 12, 0, 0, 0, 0), 90061, 1, 1000, Stamp(2026, 5, 2, 13, 1, 1, 0, 0)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(MoveStampByFrames(c.from, c.frames, c.rate, c.unit), c.to) << "case " << i;
  }
}

TEST(StampMove, EpochYearAndUnconvertibleDates) {
  const BlockStamp epoch = Stamp(1970, 1, 1, 0, 0, 0, 0, 0);
  const BlockStamp moved = MoveStampByFrames(epoch, 1, 1000, 1000, true);
  EXPECT_EQ(moved, Stamp(1970, 1, 1, 0, 0, 0, 1, 0));
  EXPECT_EQ(MoveStampByFrames(epoch, 0, 1000, 1000, true), epoch);
  // No date: the result is all zeros; a zero rate leaves the stamp as it is.
  EXPECT_TRUE(MoveStampByFrames(Stamp(0, 0, 0, 1, 2, 3, 4, 5), 1, 1000, 840).IsZero());
  const BlockStamp s = Stamp(2026, 5, 1, 12, 0, 0, 0, 0);
  EXPECT_EQ(MoveStampByFrames(s, 5, 0, 840), s);
}

TEST(StampExact, ConvertsAndRoundsToMicroseconds) {
  ExactStamp x = ToExactStamp(Stamp(2026, 5, 1, 12, 0, 0, 7, 1));
  EXPECT_EQ(x.microsecond, 1);
  EXPECT_EQ(x.nanosecond, 190);
  EXPECT_EQ(RoundExactStamp(x), x);
  x = ToExactStamp(Stamp(2026, 12, 31, 23, 59, 59, 999, 839));  // 998809 ns
  EXPECT_EQ(x.microsecond, 998);
  EXPECT_EQ(x.nanosecond, 809);
  EXPECT_EQ(RoundExactStamp(x).microsecond, 999);
  x.microsecond = 999;
  const ExactStamp r = RoundExactStamp(x);
  EXPECT_EQ(r.year, 2027);
  EXPECT_EQ(r.month, 1);
  EXPECT_EQ(r.day, 1);
  EXPECT_EQ(r.second, 0);
  EXPECT_EQ(r.millisecond, 0);
  EXPECT_EQ(r.microsecond, 0);
  EXPECT_EQ(r.nanosecond, 809);
  EXPECT_EQ(ExactTimeCode(r), "270101000000 000 000 809");
}

TEST(RecorderCalendar, ValidityAndSecondArithmetic) {
  BlockStamp leap = Stamp(2024, 2, 29, 0, 0, 0, 0, 0);
  EXPECT_EQ(IsValidDateTime(&leap), 0);
  BlockStamp notLeap = Stamp(2023, 2, 29, 0, 0, 0, 0, 0);
  EXPECT_EQ(IsValidDateTime(&notLeap), -1);
  BlockStamp century = Stamp(2100, 2, 29, 0, 0, 0, 0, 0);  // every fourth year
  EXPECT_EQ(IsValidDateTime(&century), 0);
  EXPECT_EQ(IsValidDateTime(nullptr), -1);

  BlockStamp s = Stamp(2000, 1, 1, 0, 0, 0, 5, 6);
  AddSeconds(&s, &s, -1);
  EXPECT_EQ(s, [] { BlockStamp e = Stamp(1999, 12, 31, 23, 59, 59, 5, 6); e.spare = 255; return e; }());
  BlockStamp t = Stamp(2024, 2, 28, 12, 0, 0, 0, 0);
  AddSeconds(&t, &t, 86400);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  BlockStamp far = Stamp(2024, 3, 1, 0, 0, 0, 0, 0);
  AddSeconds(&far, &far, -int64_t{86400} * (365 * 3 + 366) * 10);  // 40 years back
  EXPECT_EQ(far.year, 1984);
  EXPECT_EQ(far.month, 3);
  EXPECT_EQ(far.day, 1);

  BlockStamp u = Stamp(2026, 5, 1, 12, 0, 0, 0, 0);
  EXPECT_EQ(AddTicks(&u, -1), 0);
  EXPECT_EQ(u.fraction, 839);
  EXPECT_EQ(u.millisecond, 999);
  EXPECT_EQ(u.second, 59);
  EXPECT_EQ(u.minute, 59);
  EXPECT_EQ(u.hour, 11);
  EXPECT_EQ(AddTicks(nullptr, 1), -1);
}

TEST(RecorderCalendar, FramesLagAndScaling) {
  const SectionRecord fsz(400, RecordBuilder(400).BE32(48, 3).Get());
  BlockStamp s = Stamp(2026, 5, 1, 12, 0, 0, 0, 0);
  AddFrames(&s, 1, &fsz);
  EXPECT_EQ(s.millisecond, 333);
  EXPECT_EQ(s.fraction, 280);
  EXPECT_EQ(s.second, 0);
  AddFrames(&s, 3, &fsz);
  EXPECT_EQ(s.second, 1);

  EXPECT_EQ(GetExposureChangeLag(1000), 19u);
  EXPECT_EQ(GetExposureChangeLag(0), 0u);
  EXPECT_EQ(GetExposureChangeLag(1000000), 0u);
  EXPECT_EQ(GetExposureChangeLag(200), 3u);
  EXPECT_EQ(ScaleToNanoseconds(5, 3), 5000000);
  EXPECT_EQ(ScaleToNanoseconds(5, 9), 5);
  EXPECT_EQ(ScaleToNanoseconds(5, 12), 5);
  EXPECT_EQ(GetExposureClockType(0x20, "jdk4"), 1);
  EXPECT_EQ(GetExposureClockType(0x10, "jdk5"), 2);
  EXPECT_EQ(GetExposureClockType(0x10, "jdp5"), 0);
}

// A JD play record with block 0 of the given kind, phase and flags and a stamp at 12:00:00.
SectionRecord PlayWithBlock(uint16_t kind, uint16_t phase, uint16_t flags, int16_t shutterCode) {
  RecordBuilder r(1648);
  r.BE16(272 + 2, kind).BE16(272 + 28, phase).BE16(272 + 30, flags);
  r.Stamp(272 + 32, 2026, 5, 1, 12, 0, 0, 10, 300);
  r.BE16(1590, static_cast<uint16_t>(shutterCode));
  return SectionRecord(1648, r.Get());
}

TEST(ExposureRules, HalfTheExposureBeforeTheClockStep) {
  const SectionRecord fsz(400, RecordBuilder(400).BE32(48, 1000).U8(106, 1).U8(107, 2).Get());
  const SectionRecord play = PlayWithBlock(3, 0, 0, 1);  // 1/1000 s
  BlockStamp out;
  ExposureTimeRule(3, &out, play, 0, fsz, 1, 0, 0);
  EXPECT_EQ(out.millisecond, 10);
  EXPECT_EQ(out.fraction, 420);  // tick cleared, then half a millisecond

  // A block kind outside 3..5 keeps the block date-time.
  ExposureTimeRule(3, &out, PlayWithBlock(1, 0, 0, 1), 0, fsz, 1, 0, 0);
  EXPECT_EQ(out.fraction, 300);
  // A rule that needs the phase flag keeps the date-time without it.
  ExposureTimeRule(2, &out, play, 0, fsz, 1, 0, 0);
  EXPECT_EQ(out.fraction, 300);
  // Rule 4 works on the 2 ms step: even millisecond, 1680 - 420 ticks.
  ExposureTimeRule(4, &out, PlayWithBlock(4, 0, 0, 1), 0, fsz, 1, 0, 0);
  EXPECT_EQ(out.millisecond, 11);
  EXPECT_EQ(out.fraction, 420);
  // Rule 1 with phase count 2 and phase 1: two frame periods less half the exposure.
  ExposureTimeRule(1, &out, PlayWithBlock(3, 1, 0, 1), 0, fsz, 1, 0, 0);
  EXPECT_EQ(out.millisecond, 11);
  EXPECT_EQ(out.fraction, 420);
}

TEST(ExposureRules, BurstBlockChoosesTheThirdRuleAndPhaseMovesTheBlock) {
  RecordBuilder r(1648);
  r.BE16(162, 4).BE16(184, 1).BE16(272 + 2, 3).BE16(272 + 28, 1).BE16(1590, 1);
  r.Stamp(272 + 32, 2026, 5, 1, 12, 0, 0, 10, 300);
  const SectionRecord play(1648, r.Get());
  const SectionRecord gen(576, RecordBuilder(576).Get());
  const SectionRecord fsz(400, RecordBuilder(400).BE32(48, 1000).U8(106, 1).U8(107, 4).Get());
  BlockStamp out;
  GetExposureTime(&out, play, 0, gen, fsz);
  EXPECT_EQ(out.millisecond, 10);
  EXPECT_EQ(out.fraction, 420);
  // Phase 1 of 4: two frames to the end of the cycle.
  GetPhasedBlockTime(&out, play, 0, fsz, true);
  EXPECT_EQ(out.millisecond, 12);
  EXPECT_EQ(out.fraction, 300);
  GetPhasedBlockTime(&out, play, 0, fsz, false);
  EXPECT_EQ(out.millisecond, 10);
  // Blocks outside the table are not read.
  out = BlockStamp{};
  GetExposureTime(&out, play, 16, gen, fsz);
  EXPECT_TRUE(out.IsZero());
}

TEST(ExposureRules, ExposureChangeListPicksTheNumeratorInForce) {
  RecordBuilder p(1648);
  p.U8(204, 1).BE16(184, 1).S32(272 + 44, 100);
  const SectionRecord play(1648, p.Get());
  // Automatic-exposure data: bit 7 of the general flag word.
  const SectionRecord gen(576, RecordBuilder(576).BE32(336, 0x80).Get());
  RecordBuilder f(440);
  f.BE32(48, 1000).BE16(368, 3).BE16(370, 0);
  f.BE16(372, 7).S32(376, 0).BE16(380, 8).S32(384, 110).BE16(388, 9).S32(392, 200);
  const SectionRecord fsz(440, f.Get());
  EXPECT_TRUE(UsesExposureChangeList(play, gen));
  // Position 19 + 100 lies past 110 but before 200.
  EXPECT_EQ(SelectExposureNumerator(0, play, 0, fsz), 8);
  EXPECT_EQ(SelectExposureNumerator(100, play, 0, fsz), 9);
  const SectionRecord noList(1648, RecordBuilder(1648).Get());
  EXPECT_FALSE(UsesExposureChangeList(noList, gen));
}

TEST(ExposureRules, ExposureChangeListRingWrapsFromItsStartPosition) {
  RecordBuilder p(1648);
  p.BE32(272 + 44, 25);  // block 0's frame counter
  RecordBuilder f(440);
  f.BE16(368, 8).BE16(370, 6);
  const int32_t firsts[8] = {20, 100, 200, 300, 400, 500, 0, 10};
  for (size_t i = 0; i < 8; ++i) f.BE16(372 + 8 * i, static_cast<uint16_t>(i + 1)).S32(376 + 8 * i, firsts[i]);
  // No rate, no lag. From entry 6: 6 (0 <= 25), 7 (10), 0 (20); entry 1 (100) stops the walk.
  EXPECT_EQ(SelectExposureNumerator(0, SectionRecord(1648, p.Get()), 0, SectionRecord(440, f.Get())), 1);
  // At 1000/s the 19 frames of lag reach entry 1's first frame from frame counter 81 on.
  f.BE32(48, 1000);
  p.BE32(272 + 44, 80);
  EXPECT_EQ(SelectExposureNumerator(0, SectionRecord(1648, p.Get()), 0, SectionRecord(440, f.Get())), 1);
  p.BE32(272 + 44, 81);
  EXPECT_EQ(SelectExposureNumerator(0, SectionRecord(1648, p.Get()), 0, SectionRecord(440, f.Get())), 2);
  f.BE16(370, 9);  // start past the count
  EXPECT_EQ(SelectExposureNumerator(0, SectionRecord(1648, p.Get()), 0, SectionRecord(440, f.Get())), 0);
}

}  // namespace
}  // namespace jd_pkvd_fc
