// Trigger stamps referred to the exposure: the rules of both groups at both resolutions, the
// frame moves of the block trigger time (backwards included) and nanosecond carries across a
// year end. The exposure schedule is the file layer's reader (block_time_test, jd_flags_test).

#include <gtest/gtest.h>

#include "fcdl/TriggerTime.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace fcdl {
namespace {

using jd_pkvd_fc::testing::RecordBuilder;

struct Entry {
  uint16_t status = 3, counter = 0, flags = 2;  // bit 1: counter valid
  uint16_t shutter = 0;
  uint32_t playFlags = 0;
  const char* device = "jdr5";
  uint16_t timing = 0;
  uint32_t rate = 1000;
  uint8_t m58 = 0, m59 = 0;
  BlockStamp stamp{2026, 5, 1, 0, 12, 0, 0, 5, 123};
};

struct Sections {
  SectionRecord play, gen, fsz;
};

Sections Make(const Entry& s) {
  RecordBuilder play(2048);
  const size_t e = 272 + 64 * 1;  // block 1
  play.BE16(1590, s.shutter).BE32(188, s.playFlags).BE16(e + 2, s.status).BE16(e + 28, s.counter);
  play.BE16(e + 30, s.flags).Stamp(e + 32, s.stamp.year, s.stamp.month, s.stamp.day, s.stamp.hour,
                                    s.stamp.minute, s.stamp.second, s.stamp.millisecond, s.stamp.fraction);
  RecordBuilder gen(576);
  gen.Chars(80, s.device).BE16(280, s.timing);
  RecordBuilder fsz(400);
  fsz.BE32(48, s.rate).U8(106, s.m58).U8(107, s.m59);
  return {SectionRecord(2048, play.Get()), SectionRecord(576, gen.Get()), SectionRecord(400, fsz.Get())};
}

TEST(FcdlTriggerTime, GroupRulesAtBothResolutions) {
  struct Case {
    const char* name;
    Entry setup;
    bool groupA;
    uint16_t ms, fraction;      // tick result
    uint16_t exMs, us, ns;      // nanosecond result
  };
  Entry a1;  // type 0, m59 < 2, m58 > 1, not T40: A1; c = 0, 1/2000 s: 840 - 210 ticks
  a1.m58 = 2, a1.shutter = 2;
  Entry a1NoCounter = a1;  // F bit 1 clear: the stamp stands
  a1NoCounter.flags = 0;
  Entry a3;  // timing type 1, m58 = 1: A3, open shutter (2 ms): even, + 2 ms - 1 ms
  a3.timing = 0x20, a3.m58 = 1, a3.stamp.millisecond = 7;
  Entry a5 = a1;  // T40 set: A5, (m58 - c) ms - X/2 with c = 1
  a5.playFlags = 0x40, a5.counter = 1, a5.m58 = 3;
  Entry t5 = a1;  // "jdt5": type 2 takes A1 only with T20
  t5.device = "jdt5";
  Entry b0;  // group B at exactly 1000/s: B0 with e = 0, open shutter: P - P/2
  Entry b1 = b0;  // 999/s: B1
  b1.rate = 999;
  Entry invalid = a1;  // status 2: the stamp as stored
  invalid.status = 2;
  const Case cases[] = {
      {"A1", a1, true, 5, 630, 5, 750, 0},
      {"A1 without counter", a1NoCounter, true, 5, 123, 5, 146, 428},
      {"A3", a3, true, 7, 0, 7, 0, 0},
      {"A5", a5, true, 6, 630, 6, 750, 0},
      {"jdt5 A5", t5, true, 6, 630, 6, 750, 0},  // type 2 without T20: (2 - 0) ms - X/2
      {"B0", b0, false, 5, 420, 5, 500, 0},
      {"B1", b1, false, 5, 420, 5, 499, 500},
      {"status", invalid, true, 5, 123, 5, 146, 428},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sections s = Make(c.setup);
    BlockStamp tick;
    ExactStamp exact;
    if (c.groupA) {
      ExposureTimeA(tick, s.play, 1, s.gen, s.fsz);
      ExposureTimeA(exact, s.play, 1, s.gen, s.fsz);
    } else {
      ExposureTimeB(tick, s.play, 1, static_cast<int32_t>(c.setup.rate), c.setup.timing);
      ExposureTimeB(exact, s.play, 1, static_cast<int32_t>(c.setup.rate), c.setup.timing);
    }
    EXPECT_EQ(tick.millisecond, c.ms);
    EXPECT_EQ(tick.fraction, c.fraction);
    EXPECT_EQ(exact.millisecond, c.exMs);
    EXPECT_EQ(exact.microsecond, c.us);
    EXPECT_EQ(exact.nanosecond, c.ns);
    EXPECT_EQ(tick.second, 0);
  }
}

TEST(FcdlTriggerTime, NegativeOffsetsCrossTheYearEnd) {
  // B1 with c = 5: 1 ms - 5 ms - P/2 (P = 1001001 ns at 999/s) from 00:00:00.002.
  Entry s;
  s.rate = 999, s.counter = 5;
  s.stamp = BlockStamp{2027, 1, 1, 0, 0, 0, 0, 2, 0};
  const Sections sec = Make(s);
  ExactStamp exact;
  ExposureTimeB(exact, sec.play, 1, 999, 0);
  EXPECT_EQ(exact, (ExactStamp{2026, 12, 31, 255, 23, 59, 59, 997, 499, 500}));
  BlockStamp tick;
  ExposureTimeB(tick, sec.play, 1, 999, 0);
  // 840 - 5 x 840 - 420 ticks (P = 841 at 999/s) from 2 ms: 2.5 ms back.
  EXPECT_EQ(tick.year, 2026);
  EXPECT_EQ(tick.second, 59);
  EXPECT_EQ(tick.millisecond, 997);
  EXPECT_EQ(tick.fraction, 420);

  // Nanoseconds back over 29 February.
  ExactStamp leap{2028, 3, 1, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(DtAddNanoseconds(&leap, -2), 0);
  EXPECT_EQ(leap, (ExactStamp{2028, 2, 29, 255, 23, 59, 59, 999, 999, 999}));
  EXPECT_EQ(DtAddNanoseconds(nullptr, 1), -1);
}

TEST(FcdlTriggerTime, BlockTriggerTimeMovesByTheCounterEitherWay) {
  struct Case {
    uint16_t counter;
    int n;
    bool flag;
    uint16_t ms, fraction;
  } cases[] = {
      {1, 4, true, 7, 123},   // + 2 frames at 1000/s
      {5, 4, true, 3, 123},   // - 2 frames: moved back, not forward by an unsigned count
      {3, 4, true, 5, 123},   // n = c + 1
      {0, 1, true, 5, 123},   // n not above 1
      {1, 4, false, 5, 123},  // flag clear
  };
  for (const Case& c : cases) {
    Entry s;
    s.counter = c.counter;
    const Sections sec = Make(s);
    BlockStamp out;
    BlockTriggerTime(out, sec.play, 1, c.n, 1000, c.flag);
    EXPECT_EQ(out.millisecond, c.ms) << c.counter << " " << c.n;
    EXPECT_EQ(out.fraction, c.fraction);
  }
  BlockStamp t{2026, 1, 1, 0, 0, 0, 0, 0, 0};
  DtAddFrames(&t, 5, 0);
  EXPECT_EQ(t, (BlockStamp{2026, 1, 1, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace fcdl
