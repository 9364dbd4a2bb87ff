#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FrameInfo.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

// 640 x 480 at 1000 frames per second, camera maximum 1000 us. Base generation: 40 clocks
// per line of 20 ns; lines 5 .. 1246, so 4 us .. 997 us.
constexpr uint32_t kRate = 1000;
constexpr uint16_t kA = 640, kB = 480;

CFrameInfo::Conditions Base(uint8_t mode) {
  CFrameInfo::Conditions c;
  c.timeValid = true;
  c.mode = mode;
  c.frame = 3;
  c.shutterMaxUs = 1000;
  c.frameRate = kRate;
  c.sizeA = kA;
  c.sizeB = kB;
  return c;
}

FrameStamp At(int second, int ms, int us) {
  FrameStamp s;
  s.year = 2026;
  s.month = 3;
  s.day = 14;
  s.hour = 10;
  s.minute = 20;
  s.second = static_cast<uint8_t>(second);
  s.millisecond = static_cast<uint16_t>(ms);
  s.microsecond = static_cast<uint16_t>(us);
  return s;
}

std::string Text(const FrameStamp& s) {
  return detail::Format("%02d:%02d.%03d%03d", s.minute, s.second, s.millisecond, s.microsecond);
}

TEST(FrameInfoExposure, BaseGenerationQuantisesToLines) {
  CFrameInfo f;
  f.SetConditions(Base(0));
  EXPECT_EQ(f.GetExposureUs(100, kRate, kA, kB, false), 100);
  EXPECT_EQ(f.GetExposureNs(100, kRate, kA, kB, false), 100000);  // 125 lines of 800 ns
  // Open shutter: the longest exposure of the frame period, below the camera maximum.
  EXPECT_EQ(f.GetExposureUs(0, kRate, kA, kB, false), 997);
  EXPECT_EQ(f.GetExposureNs(0, kRate, kA, kB, false), 996800);
  // The fine flag keeps 2 us exact (100 clocks); without it the line minimum applies.
  EXPECT_EQ(f.GetExposureUs(2, kRate, kA, kB, true), 2);
  EXPECT_EQ(f.GetExposureNs(2, kRate, kA, kB, true), 2000);
  EXPECT_EQ(f.GetExposureUs(2, kRate, kA, kB, false), 4);
  EXPECT_EQ(f.GetDelayNs(100, kRate, kA, kB, 1), 0);
  // Unusable geometry or rate.
  EXPECT_EQ(f.GetExposureUs(100, 0, kA, kB, false), 0);
  EXPECT_EQ(f.GetExposureNs(100, kRate, 642, kB, false), 0);
  EXPECT_EQ(f.GetExposureNs(100, kRate, kA, 488, false), 0);
}

TEST(FrameInfoExposure, CameraHeadGenerationClampsAndDelays) {
  CFrameInfoQv5 f;
  f.SetConditions(Base(1));
  // Limits from sizeB (69 clocks a line of 20 ns): 3 us .. 996 us; lines of sizeA: 89 clocks.
  EXPECT_EQ(f.GetExposureUs(2, kRate, kA, kB, true), 3);
  EXPECT_EQ(f.GetExposureNs(2, kRate, kA, kB, true), 3560);  // 2 lines of 1780 ns
  // Mode not 0: the exposure waits for the end of the period (560 - 2 lines).
  EXPECT_EQ(f.GetDelayNs(2, kRate, kA, kB, 1), 558 * 1780);
  EXPECT_EQ(f.GetDelayNs(2, kRate, kA, kB, 0), 0);
}

TEST(FrameInfoExposure, Da8GenerationAndReadoutVariants) {
  CFrameInfoQv8 f;
  f.SetConditions(Base(0));
  EXPECT_EQ(CFrameInfoQv8::ReadoutVariant(kRate, kA, kB), 0);
  EXPECT_EQ(f.GetExposureUs(100, kRate, kA, kB, false), 100);
  EXPECT_EQ(f.GetExposureNs(100, kRate, kA, kB, false), 100000);  // 140 lines of 50/70 us
  EXPECT_EQ(f.GetExposureUs(2, kRate, kA, kB, true), 3);           // clamped to the minimum
  // Exactly 100000 frames per second takes the rule for 100000 and above.
  EXPECT_EQ(CFrameInfoQv8::ReadoutVariant(100000, 64, 16), 1);
  EXPECT_EQ(CFrameInfoQv8::ReadoutVariant(99999, 64, 16), 0);
  EXPECT_EQ(f.MinExposureLinesQv8(50, 0), 3);
  EXPECT_EQ(f.MinExposureLinesQv8(14, 1), 6);
  EXPECT_EQ(f.MaxExposureLinesQv8(kRate, 50, 0), 1397);
}

struct Placement {
  const char* name;
  std::unique_ptr<CFrameInfo> (*make)();
  uint8_t mode;
  bool timed;
  const char* frame;
  const char* trigger;
  int64_t offsetUs;
};

std::unique_ptr<CFrameInfo> MakeBase() { return std::make_unique<CFrameInfo>(); }
std::unique_ptr<CFrameInfo> MakeQv5() { return std::make_unique<CFrameInfoQv5>(); }

TEST(FrameInfoStamps, EveryPlacementModeByHand) {
  // Exposure 100 us, readout 10 us, delay 20 us, frame 3, both stamps at 30.000250.
  const std::vector<Placement> cases = {
      // start: next boundary after the exposure window (1 ms) + 3 ms + 50 us
      {"start", MakeBase, 0, false, "20:30.004050", "20:30.001050", 3000},
      // end: 4 frame periods - 50 us; trigger one period - 50 us
      {"end", MakeBase, 1, false, "20:30.003950", "20:30.000950", 3000},
      {"end2", MakeBase, 2, false, "20:30.003950", "20:30.000950", 3000},
      // timed start: 3 ms + readout + 1 ms - 50 us
      {"timed start", MakeBase, 0, true, "20:30.003960", "20:30.000960", 3000},
      {"timed end", MakeBase, 1, true, "20:30.003950", "20:30.000950", 3000},
      // DE-5 end: boundary + frames + delay + half the exposure (rounded up)
      {"qv5 end", MakeQv5, 1, false, "20:30.003070", "20:30.000070", 3000},
      // DE-5 timed end: the exposure ends at boundary + frames + delay
      {"qv5 timed end", MakeQv5, 2, true, "20:30.002970", "20:29.999970", 3000},
      {"qv5 timed start", MakeQv5, 0, true, "20:30.003960", "20:30.000960", 3000},
  };
  for (const Placement& c : cases) {
    std::unique_ptr<CFrameInfo> f = c.make();
    f->SetConditions(Base(c.mode));
    f->SetExposureNs(100000);
    f->SetReadoutNs(10000);
    f->SetDelayNs(20000);
    if (c.timed) f->SetTiming({100000000, 0, 0, 0, 1, 0});
    f->SetStamps(At(30, 0, 250), At(30, 0, 250));
    ASSERT_TRUE(f->Calculate(true)) << c.name;
    EXPECT_EQ(Text(f->GetFrameStamp()), c.frame) << c.name;
    EXPECT_EQ(Text(f->GetTriggerStamp()), c.trigger) << c.name;
    EXPECT_EQ(f->GetOffsetUs(), c.offsetUs) << c.name;
  }
}

TEST(FrameInfoStamps, StraddledPairs) {
  CFrameInfo f;
  f.SetConditions(Base(0));
  f.SetExposureNs(100000);
  f.SetTiming({100000000, 0, 0, 0, 1, 0});  // 10 ns clock
  f.StraddleSetup(true, true, 100);
  EXPECT_EQ(f.GetStraddleGapNs(), 1000u);
  EXPECT_EQ(f.GetStraddleLineNs(), 2310u);  // (1 x 121 + 110) clocks
  EXPECT_EQ(f.GetStraddleMarginNs(), 300);
  f.SetStamps(At(30, 0, 250), At(30, 0, 250));
  ASSERT_TRUE(f.Calculate(true));
  // Frame 3 is the second exposure of pair 1 at 500 pairs per second: 2 ms + gap + half a
  // line + margin + next boundary (2 ms) + exposure = 4.102455 ms, 455 ns rounding down.
  EXPECT_EQ(Text(f.GetFrameStamp()), "20:30.004102");
  EXPECT_EQ(Text(f.GetTriggerStamp()), "20:30.002050");
}

TEST(FrameInfoStamps, NoTimeSuppressionRoundingAndSkipping) {
  CFrameInfo f;
  f.SetConditions(Base(0));
  f.SetExposureNs(100000);
  // A trigger without time leaves both stamps; the offset is 0 since it cannot be converted.
  f.SetStamps(At(30, 0, 250), FrameStamp{});
  ASSERT_TRUE(f.Calculate(true));
  EXPECT_EQ(Text(f.GetFrameStamp()), "20:30.000250");
  EXPECT_EQ(f.GetOffsetUs(), 0);

  CFrameInfo::Conditions c = Base(0);
  c.suppress = true;
  f.SetConditions(c);
  f.SetStamps(At(30, 0, 250), At(30, 0, 250));
  EXPECT_FALSE(f.Calculate(true));
  EXPECT_TRUE(f.GetFrameStamp().IsNoTime());
  c.suppress = false;
  c.mode = 3;
  f.SetConditions(c);
  f.SetStamps(At(30, 0, 250), At(30, 0, 250));
  EXPECT_FALSE(f.Calculate(false));

  // 500 ns rounds the microsecond up, 499 ns does not (exposures of 1001 and 999 ns).
  for (auto [exposure, frame] : {std::pair{1001u, "20:30.004001"}, std::pair{999u, "20:30.004000"}}) {
    CFrameInfo g;
    g.SetConditions(Base(0));
    g.SetExposureNs(exposure);
    g.SetStamps(At(30, 0, 250), At(30, 0, 250));
    g.Calculate(true);
    EXPECT_EQ(Text(g.GetFrameStamp()), frame) << exposure;
  }

  // Frames before the trigger move back; with skipping, frame -1 spans skip + 1 periods.
  CFrameInfo s;
  c = Base(0);
  c.frame = -1;
  s.SetConditions(c);
  s.SetSkip(1, 2);
  EXPECT_EQ(s.GetEffectiveFrame(), -2);
  c.frame = 5;
  s.SetConditions(c);
  EXPECT_EQ(s.GetEffectiveFrame(), 2 + 2 * 3);
  c.frame = 1;
  s.SetConditions(c);
  EXPECT_EQ(s.GetEffectiveFrame(), 1);
}

TEST(FrameInfoStamps, CalendarCarriesAcrossYearEnd) {
  CFrameInfo f;
  CFrameInfo::Conditions c = Base(1);
  c.frame = 10;
  f.SetConditions(c);
  f.SetExposureNs(100000);
  FrameStamp s = At(59, 995, 0);
  s.month = 12;
  s.day = 31;
  s.hour = 23;
  s.minute = 59;
  f.SetStamps(s, s);
  ASSERT_TRUE(f.Calculate(true));
  // 11 periods after the boundary at .995, less 50 us: 00:00:00.005950 of the next year.
  EXPECT_EQ(f.GetFrameStamp().year, 2027);
  EXPECT_EQ(f.GetFrameStamp().day, 1);
  EXPECT_EQ(Text(f.GetFrameStamp()), "00:00.005950");
  EXPECT_EQ(f.GetOffsetUs(), 10000);
}

TEST(FrameInfoCreation, GenerationFollowsHeadTypeAndDevice) {
  testing::RecordBuilder r(QvPlay::kRecordSize);
  const QvPlay plain(r.Get(), 0x30000, "qva0");
  EXPECT_EQ(typeid(*CreateFrameInfo(plain)), typeid(CFrameInfo));
  const QvPlay da8(r.Get(), 0x30000, "qv8 ");
  EXPECT_EQ(typeid(*CreateFrameInfo(da8)), typeid(CFrameInfoQv8));
  r.BE16(160, 0x0010);
  const QvPlay head(r.Get(), 0x30000, "qv8f");
  EXPECT_EQ(typeid(*CreateFrameInfo(head)), typeid(CFrameInfoQv5));
  // (320 / 32 + 4) x (16 / 4 + 1) + 116 = 186 clocks of 10 ns.
  EXPECT_EQ(CalcLinePeriodNs(256, 16, true, false, false, 0, 100000000), 1860);
}

}  // namespace
}  // namespace jd_pkvd_fc
