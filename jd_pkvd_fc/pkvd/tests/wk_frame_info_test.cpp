#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfo.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::WkGenRecord;
using testing::WkPlayRecord;

class WkFrameInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }
};

// One block recorded at 1000 frames per second, 320 × 240, trigger stamp 12:00:00.000 300 000
// (plus `ns` nanoseconds); a sensor timing record of 10000 clocks at 50 MHz (200 us exposure
// and readout) unless `clock` is 0.
WkPlayRecord BasePlay(uint32_t clock = 50000000, uint16_t ns = 0) {
  WkPlayRecord p(false);
  p.Blocks(1).Block(0, -10, 99).Frame(1000, 320, 240, 320 * 240, 110);
  p.Stamp(0, 2015, 6, 1, 12, 0, 0, 0, 300, ns);
  p.Rec().BE32(p.Cond() + 224, clock).BE32(p.Cond() + 228, 10000);
  return p;
}

std::unique_ptr<WkBasePlay> Build(const WkPlayRecord& p) { return MakeWkPlay(p.Build(), 0x50000); }

struct ModeCase {
  const char* name;
  uint8_t compat;          // exposure compatibility: the placement mode
  uint16_t endPhase;       // exposure phase of mode 1 (degrees)
  bool triggerReset;
  uint32_t clock;
  int32_t frame;
  const char* frameTime;
  const char* triggerTime;
};

TEST_F(WkFrameInfoTest, PlacesFramesByTimingMode) {
  // d = 0.0003 s past the second; the frame period is 1 ms.
  const ModeCase cases[] = {
      // start: 2 periods + readout 0.2 ms + the boundary after the exposure window (1 ms) - e/2
      {"start", 0, 0, false, 50000000, 2, "2015/06/01 12:00:00 003 100 000",
       "2015/06/01 12:00:00 001 100 000"},
      // trigger reset adds the phase offset of the trigger stamp (0.3 ms)
      {"start, trigger reset", 0, 0, true, 50000000, 2, "2015/06/01 12:00:00 003 400 000",
       "2015/06/01 12:00:00 001 400 000"},
      // no timing record: no exposure, no readout: the frame sits on its period boundary
      {"start, no timing record", 0, 0, false, 0, 5, "2015/06/01 12:00:00 006 000 000",
       "2015/06/01 12:00:00 001 000 000"},
      // end: 3 periods + boundary moved back by 90 degrees (0.25 ms) - e/2
      {"end", 1, 90, false, 50000000, 2, "2015/06/01 12:00:00 002 650 000",
       "2015/06/01 12:00:00 000 650 000"},
      // mode 2 places like mode 1, but its exposure phase is 0
      {"end 2", 2, 90, false, 50000000, 2, "2015/06/01 12:00:00 002 900 000",
       "2015/06/01 12:00:00 000 900 000"},
      // frames before the trigger
      {"end, frame -1", 1, 90, false, 50000000, -1, "2015/06/01 11:59:59 999 650 000",
       "2015/06/01 12:00:00 000 650 000"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    WkPlayRecord r = BasePlay(c.clock);
    r.Rec().U8(171, c.compat).BE16(r.Cond() + 78, c.endPhase);
    if (c.triggerReset) r.Rec().U8(r.Cond() + 211, 0x04);
    auto play = Build(r);
    WkFrameInfo info;
    info.SetFrame(nullptr, *play, 0, c.frame);
    EXPECT_EQ(info.GetTriggerReset(), c.triggerReset);
    EXPECT_EQ(info.GetExposureNsValue(), c.clock ? 200000u : 0u);
    EXPECT_EQ(info.GetReadoutNs(), c.clock ? 200000u : 0u);
    ASSERT_TRUE(info.Calculate(true));
    EXPECT_EQ(WkTimeTextNs(info.GetFrameStamp()), c.frameTime);
    EXPECT_EQ(WkTimeTextNs(info.GetTriggerStamp()), c.triggerTime);
  }
}

TEST_F(WkFrameInfoTest, FailsWithoutTimeOrForAnUnknownMode) {
  WkPlayRecord unknown = BasePlay();
  unknown.Rec().U8(171, 3);
  WkPlayRecord noStamps = BasePlay();
  noStamps.Block(0, -10, 99, 0);
  WkPlayRecord noRate = BasePlay();
  noRate.Rec().BE32(noRate.Cond() + 4, 0);
  for (const WkPlayRecord* r : {&unknown, &noStamps, &noRate}) {
    auto play = Build(*r);
    WkFrameInfo info;
    info.SetFrame(nullptr, *play, 0, 1);
    EXPECT_FALSE(info.Calculate(false));
  }
  // The cleared stamps of a recording without time stamps.
  auto play = Build(noStamps);
  WkFrameInfo info;
  info.SetFrame(nullptr, *play, 0, 1);
  EXPECT_FALSE(info.Calculate(false));
  EXPECT_EQ(info.GetFrameStamp(), WkStamp{});
  EXPECT_EQ(info.GetTriggerStamp(), WkStamp{});
  // A block outside the table carries no time.
  info.SetFrame(nullptr, *Build(BasePlay()), 16, 0);
  EXPECT_FALSE(info.Calculate(false));
}

// Exposure, readout and delay are kept in 32-bit nanosecond fields: times from about 4.29 s
// on do not fit, saturate and leave the frame time unknown instead of wrapping.
TEST_F(WkFrameInfoTest, TimesBeyondTheNanosecondFieldsLeaveTheFrameTimeUnknown) {
  struct Case {
    double seconds;
    uint32_t ns;
    bool overflow;
  };
  const Case cases[] = {{-1, 0, false},          {0, 0, false},
                        {1e-9, 1, false},        {4.2949672949, 4294967295u, false},
                        {4.2949672956, UINT32_MAX, true}, {5, UINT32_MAX, true},
                        {1e300, UINT32_MAX, true}, {std::nan(""), UINT32_MAX, true}};
  for (const Case& c : cases) {
    bool overflow = !c.overflow;
    EXPECT_EQ(SecondsToNs(c.seconds, overflow), c.ns) << c.seconds;
    EXPECT_EQ(overflow, c.overflow) << c.seconds;
  }
  // A timing record of 250 million clocks at 50 MHz: a 5 s exposure (and readout).
  WkPlayRecord r = BasePlay();
  r.Rec().BE32(r.Cond() + 228, 250000000u);
  auto play = Build(r);
  WkFrameInfo info;
  info.SetFrame(nullptr, *play, 0, 2);
  EXPECT_TRUE(info.NanosecondsOverflow());
  EXPECT_EQ(info.GetExposureNsValue(), UINT32_MAX);
  EXPECT_FALSE(info.Calculate(false));
  EXPECT_EQ(info.GetFrameStamp(), WkStamp{});
  // Times that fit make it computable again.
  info.SetExposureSec(0.0002);
  info.SetReadoutSec(0.0002);
  EXPECT_FALSE(info.NanosecondsOverflow());
  EXPECT_TRUE(info.Calculate(false));
  // The QV model keeps the same fields.
  CFrameInfo qv;
  qv.SetDelaySec(10);
  EXPECT_TRUE(qv.NanosecondsOverflow());
  qv.SetDelayNs(5);
  EXPECT_FALSE(qv.NanosecondsOverflow());
}

TEST_F(WkFrameInfoTest, RoundsToThePlaysExponent) {
  // Trigger reset: the phase offset carries the stamp's 789 ns into the frame time.
  WkPlayRecord r = BasePlay(50000000, 789);
  r.Rec().U8(r.Cond() + 211, 0x04);
  auto play = Build(r);
  WkFrameInfo info;
  info.SetFrame(nullptr, *play, 0, 2);
  ASSERT_TRUE(info.Calculate(false));
  EXPECT_EQ(WkTimeTextNs(info.GetFrameStamp()), "2015/06/01 12:00:00 003 400 800");

  play->SetTimeRounding(10);  // exponent 0: nothing rounded
  info.SetFrame(nullptr, *play, 0, 2);
  ASSERT_TRUE(info.Calculate(false));
  EXPECT_EQ(WkTimeTextNs(info.GetFrameStamp()), "2015/06/01 12:00:00 003 400 789");
}

TEST_F(WkFrameInfoTest, FrameSkipping) {
  // Dual recording: channel A's divider 4 for block 0; channel A is channel 1 of the general
  // record. Both channels: 4 × 2 + 1; channel A alone: 4.
  std::vector<uint8_t> genBytes = WkGenRecord();
  genBytes[248] = 1;
  const WkGen gen(genBytes, 0x50000);
  for (const bool both : {true, false}) {
    WkPlayRecord r = BasePlay();
    r.Type(13);
    r.Rec().BE16(2536 + 8, 4).BE16(2728, 1).U8(2730, 1).BE16(2924, both ? 1 : 0).U8(2926, 2);
    auto play = Build(r);
    WkFrameInfo info;
    info.SetFrame(&gen, *play, 0, 3);
    EXPECT_EQ(info.GetDualRecMode(), 1);
    EXPECT_EQ(info.GetSkip(), both ? 9 : 4);
    EXPECT_EQ(info.GetSkipStart(), 0);
    EXPECT_EQ(info.GetEffectiveFrame(), both ? 30 : 15);
  }

  // Variable frame rate: 110 recorded frames, trigger position (110 × 5 + 94) / 100 = 6,
  // 30 frames at the full rate: the skip starts at min(111 - 6, 30) - 1 = 29.
  WkPlayRecord v = BasePlay();
  v.Rec().U8(v.Cond() + 211, 0x20).BE16(v.Cond() + 214, 3).BE32(v.Cond() + 244, 30);
  auto play = Build(v);
  WkFrameInfo info;
  info.SetFrame(&gen, *play, 0, 35);
  EXPECT_EQ(info.GetSkip(), 3);
  EXPECT_EQ(info.GetSkipStart(), 29);
  EXPECT_EQ(info.GetEffectiveFrame(), 29 + 4 * 6);
  info.SetFrame(&gen, *play, 0, -1);
  EXPECT_EQ(info.GetEffectiveFrame(), -4);
}

TEST_F(WkFrameInfoTest, FrameStraddling) {
  WkPlayRecord r = BasePlay();
  r.Rec().U8(r.Cond() + 211, 0x10).BE16(r.Cond() + 248, 0xF000 | 100);
  auto play = Build(r);
  WkFrameInfo info;
  info.SetFrame(nullptr, *play, 0, 2);
  ASSERT_TRUE(info.IsStraddling());
  EXPECT_EQ(info.GetStraddleGapNs(), 2000u);      // 100 clocks at 50 MHz
  EXPECT_EQ(info.GetStraddleMarginNs(), 600);     // 30 clocks
  // ((320 / 32 - 1 + 4) × (240 / 4 + 1) - 100 + 116) clocks
  EXPECT_EQ(info.GetStraddleLineNs(), 809u * 20u);
  ASSERT_TRUE(info.Calculate(true));
  // Pairs at 500 per second; frame 2 opens pair 1: 2 ms + margin + the pair boundary after the
  // exposure window (2 ms) + e/2.
  EXPECT_EQ(WkTimeTextNs(info.GetFrameStamp()), "2015/06/01 12:00:00 004 100 600");
  EXPECT_EQ(WkTimeTextNs(info.GetTriggerStamp()), "2015/06/01 12:00:00 002 100 000");
}

TEST_F(WkFrameInfoTest, ExposureArithmeticOfTheFiftyMegahertzSensor) {
  WkFrameInfo info;
  EXPECT_EQ(info.ClocksPerLine(240), 25);
  EXPECT_EQ(info.LinesToUs(10, 25), 5);
  EXPECT_EQ(info.GetExposureUs(100, 0, 320, 240, false), 0);  // no rate
  EXPECT_EQ(info.GetDelayNs(), 0);
  info.SetExposureSec(0.0000125);
  EXPECT_EQ(info.GetExposureNsValue(), 12500u);
}

}  // namespace
}  // namespace jd_pkvd_fc
