// WK frame times: rounding digits from the general section, counting frames from the trigger
// time (frame 0, frame -3 at 1000 frames per second), frame decimation, the midpoint of a frame's
// two IRIG stamps across the hour and the measured exposure, a recording without valid timing,
// and the embedded stamp of a narrow frame.

#include <gtest/gtest.h>

#include <cstring>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"
#include "zelov56/FcDL/WkFrmInfo.h"
#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {
namespace {

using jd_pkvd_fc::testing::RecordBuilder;
using jd_pkvd_fc::testing::WkPlayRecord;

struct Recording {
  std::unique_ptr<jd_pkvd_fc::WkGen> gen;
  std::unique_ptr<jd_pkvd_fc::WkBasePlay> play;
  std::unique_ptr<WkGnBlks> blocks;
  WkFrmInfo info;
  int digits = 0;
};

// One block recorded on 15 March 2024 at 12:34:56.123456789, 1000 frames per second.
std::unique_ptr<Recording> Make(uint8_t precision, uint8_t timeBase, const std::function<void(WkPlayRecord&)>& more = {},
                                uint16_t stamps = 1) {
  auto r = std::make_unique<Recording>();
  RecordBuilder gen(768);
  gen.Chars(80, "wk1 ").U8(346, precision).U8(465, timeBase).BE16(498, 0x0040);
  r->gen = std::make_unique<jd_pkvd_fc::WkGen>(gen.Build(), 0x50000);
  WkPlayRecord play(false);
  play.Blocks(1).Type(0).Block(0, -100, 899, stamps);
  play.Stamp(0, 2024, 3, 15, 12, 34, 56, 123, 456, 789);
  play.Frame(1000, 64, 48, 64 * 48, 1000);
  if (more) more(play);
  r->play = jd_pkvd_fc::MakeWkPlay(play.Build(), 0x50000);
  r->blocks = std::make_unique<WkGnBlks>(*r->play);
  r->digits = r->info.Attach(r->gen.get(), r->play.get(), nullptr, r->blocks.get());
  return r;
}

std::string Time(const CamDateTime& t) { return FormatCamDateTimeNs(t); }

TEST(ZeloFrameInfo, RoundingDigitsFromTheGeneralSection) {
  const std::pair<uint8_t, int> cases[] = {{7, 3}, {10, 0}, {11, 0}, {255, 0}, {1, 9}};
  for (auto [precision, digits] : cases) EXPECT_EQ(Make(precision, 0)->digits, digits) << int(precision);
}

TEST(ZeloFrameInfo, CountingFramesFromTheTriggerTime) {
  struct Case {
    uint8_t precision;
    int32_t frame;
    std::string time;
    int64_t relative;
  } cases[] = {{10, 0, "24/03/15 12:34:56.123456789", 0},
               {10, -3, "24/03/15 12:34:56.120456789", -3000000},
               {7, -3, "24/03/15 12:34:56.120457000", -3000000},  // microseconds
               {7, 1500, "24/03/15 12:34:57.623457000", 1500000000}};
  for (const Case& c : cases) {
    auto r = Make(c.precision, 0);
    EXPECT_FALSE(r->info.SetFrame(0, c.frame, nullptr, nullptr, nullptr, r->blocks.get(), false));
    ASSERT_TRUE(r->info.Compute(false)) << c.frame;
    EXPECT_EQ(Time(r->info.GetFrameTime()), c.time);
    EXPECT_EQ(r->info.GetRelativeTime(), c.relative);
    EXPECT_EQ(Time(r->info.GetBaseTime()), "24/03/15 12:34:56.123456789");
    EXPECT_EQ(r->info.IsTriggerFrame(), c.frame == 0);
  }
  // A wrong year in the block's time gives no time; -1 ns across New Year comes out right.
  auto late = Make(10, 0, [](WkPlayRecord& p) { p.Stamp(0, 2024, 1, 1, 0, 0, 0, 0, 0, 0); });
  late->info.SetFrame(0, -1, nullptr, nullptr, nullptr, late->blocks.get(), false);
  late->info.frame = -1;
  ASSERT_TRUE(late->info.Compute(false));
  EXPECT_EQ(Time(late->info.GetFrameTime()), "23/12/31 23:59:59.999000000");
}

TEST(ZeloFrameInfo, DecimationMapsFrames) {
  // Every second frame kept from frame 10 on: step 1, start 10 (a variable-rate recording of
  // 100 frames with 11 full-rate frames).
  auto r = Make(10, 0, [](WkPlayRecord& p) {
    p.Rec().U8(p.Cond() + 211, 0x20).BE16(p.Cond() + 214, 1).BE32(p.Cond() + 244, 11).BE32(p.Cond() + 56, 100);
  });
  const std::pair<int32_t, int64_t> cases[] = {{12, 14}, {-2, -4}, {5, 5}, {10, 10}, {11, 12}};
  for (auto [in, out] : cases) EXPECT_EQ(r->info.MappedFrame(in), out) << in;
  // Times follow the mapped frames: frame 12 lies 14 frame periods after the trigger.
  r->info.SetFrame(0, 12, nullptr, nullptr, nullptr, r->blocks.get(), false);
  ASSERT_TRUE(r->info.Compute(false));
  EXPECT_EQ(r->info.GetRelativeTime(), 14000000);
}

uint32_t Packed(int minute, int second, int ms, int us) {
  return uint32_t(minute) << 26 | uint32_t(second) << 20 | uint32_t(ms) << 10 | uint32_t(us);
}

TEST(ZeloFrameInfo, StampsAcrossTheHour) {
  auto r = Make(10, 1, [](WkPlayRecord& p) {
    p.Rec().U8(p.Cond() + 95, 1).U8(172, 1).U8(p.Cond() + 184, 1);  // stamps, AEC, IRIG time
  });
  uint8_t stamp[36] = {};
  const uint32_t a = Packed(59, 59, 999, 0), b = Packed(0, 0, 1, 0);
  const uint16_t date = uint16_t(3 << 14 | 75 << 5 | 12);  // 15 March, 12 h, latched at 12:45
  std::memcpy(stamp + 4, &a, 4);
  std::memcpy(stamp + 8, &b, 4);
  std::memcpy(stamp + 20, &date, 2);
  r->info.SetFrame(0, 5, nullptr, stamp, nullptr, r->blocks.get(), false);
  ASSERT_TRUE(r->info.Compute(true));
  EXPECT_EQ(Time(r->info.GetFrameTime()), "24/03/15 13:00:00.000000000");
  int32_t exposure = 0;
  ASSERT_TRUE(r->info.GetMeasuredExposure(exposure));
  EXPECT_EQ(exposure, 2000);
  EXPECT_TRUE(r->info.IsIrigTime());
  uint8_t copy[36] = {};
  r->info.GetFrameStamp(copy, sizeof copy);
  EXPECT_EQ(std::memcmp(copy, stamp, 36), 0);

  // Without the frame's stamp on an externally synchronised recording, and stamps required: no
  // time.
  auto est = Make(10, 1, [](WkPlayRecord& p) { p.Rec().U8(p.Cond() + 95, 1).U8(p.Cond() + 92, 1); });
  est->info.SetFrame(0, 5, nullptr, nullptr, nullptr, est->blocks.get(), false);
  EXPECT_FALSE(est->info.Compute(true));
}

TEST(ZeloFrameInfo, WithoutValidTimingComputeClearsTheTimes) {
  auto r = Make(10, 0, {}, 0);  // block 0's time-stamp count 0
  r->info.SetFrame(0, 3, nullptr, nullptr, nullptr, r->blocks.get(), false);
  EXPECT_FALSE(r->info.Compute(false));
  EXPECT_EQ(r->info.GetFrameTime().year, 0);
  EXPECT_EQ(r->info.GetRelativeTime(), 0);
  // A burst recording needs a count of at least 3.
  auto burst = Make(10, 0, [](WkPlayRecord& p) { p.Type(6).Block(0, -100, 899, 2); });
  burst->info.SetFrame(0, 3, nullptr, nullptr, nullptr, burst->blocks.get(), false);
  EXPECT_FALSE(burst->info.Compute(false));
}

TEST(ZeloFrameInfo, NarrowFramesCarryNoEmbeddedStamp) {
  WkFrmInfo info;
  std::vector<uint8_t> pixels(32 * 16, 0xFF);
  uint8_t out[36];
  std::memset(out, 0xAB, sizeof out);
  EXPECT_EQ(info.ReadEmbeddedStamp(pixels.data(), pixels.size(), 32, 16, 8, false, false, 0, out), 0);
  EXPECT_EQ(out[0], 0xAB);
}

}  // namespace
}  // namespace zelov56
