// Frame information and frame selection on recordings gathered by the header buffer: absolute
// and reference times (with and without the block-mode correction, frames before the
// trigger), suppressed and missing stamps, trigger frames by recording mode, exposures from
// the exposure-time data, and the frames a pass rate selects with their output numbers and
// block starts.

#include <gtest/gtest.h>

#include "fcdl/ConvPps.h"
#include "fcdl/ExposureReference.h"
#include "fcdl/FrameInfo.h"
#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

using namespace jd_pkvd_fc::testing;

std::unique_ptr<JdPkvHed> Header(JdFixtureOptions o) {
  o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
  o.frames.assign(1, std::vector<uint16_t>(32 * 8, 100));
  const std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
  auto header = std::make_unique<JdPkvHed>();
  const uint32_t H = FileU32(file.data(), kHeaderLengthOffset);
  header->AddData(file.data(), H);
  header->AddData(file.data() + H, header->HeaderSize() - H);
  return header;
}

JdFrameInfo Bound(const JdPkvHed& h) {
  JdFrameInfo info;
  info.Bind(h.GetGen(), h.GetPlay(), h.GetFsz(), h.etime.get(), h.blocks.get());
  return info;
}

TEST(FcdlJdFrameInfo, TimesOfFramesAroundTheTrigger) {
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 100, false);
  o.blocks[0].firstRecorded = o.blocks[0].firstTransferred = -50;
  o.blocks[0].stamp.fraction = 97;  // 115.476 us
  o.frameRate = 2000;
  auto h = Header(o);
  JdFrameInfo info = Bound(*h);
  struct Case {
    int32_t frame;
    uint16_t ms, us;
    int64_t elapsed;
  } cases[] = {{0, 100, 115, 0}, {5, 102, 615, 2500}, {-3, 98, 615, -1500}, {-50, 75, 115, -25000}};
  for (const Case& c : cases) {
    info.SetPosition(0, c.frame);
    ASSERT_TRUE(info.Update(false));
    EXPECT_EQ(info.GetFrameTime().millisecond, c.ms) << c.frame;
    EXPECT_EQ(info.GetFrameTime().microsecond, c.us) << c.frame;
    EXPECT_EQ(info.GetReferenceTime().millisecond, 100);
    EXPECT_EQ(info.GetElapsed(), c.elapsed);
    EXPECT_EQ(info.GetAbsoluteFrame(), c.frame);
  }
  EXPECT_EQ(info.GetBlockTime().microsecond, 115);

  // No valid stamp (status 0), or the times suppressed: zero records and false.
  JdFixtureOptions none = o;
  none.blocks[0].status = 0;
  auto h2 = Header(none);
  JdFrameInfo zero = Bound(*h2);
  EXPECT_FALSE(zero.Update(false));
  EXPECT_EQ(zero.GetFrameTime(), TimeRecord{});
  // A stamp outside the calendar is an error of the recording, not a time.
  JdFixtureOptions broken = o;
  broken.blocks[0].stamp.month = 13;
  auto h4 = Header(broken);
  JdFrameInfo bad = Bound(*h4);
  EXPECT_THROW(bad.Update(false), ulvo::ulvoException);
  JdFixtureOptions suppressed = o;
  suppressed.genFlags = 4, suppressed.playFlags = 1;
  auto h3 = Header(suppressed);
  JdFrameInfo off = Bound(*h3);
  EXPECT_TRUE(off.Update(false));
  EXPECT_FALSE(off.Update(true));
}

TEST(FcdlJdFrameInfo, BlockModeMovesTheTriggerAndNumbersFramesPerBlock) {
  JdFixtureOptions o;
  o.mode = JdRecordingMode::Burst;
  o.blocks = EvenBlocks(3, 20, true);  // frames -10 .. 9 in each block
  for (auto& b : o.blocks) b.flags = 1 | 4, b.counter = 1;
  o.timingByte = 4;  // n = 4, c = 1: two frames later
  auto h = Header(o);
  JdFrameInfo info = Bound(*h);
  info.SetPosition(2, -10);  // the block's first frame
  EXPECT_EQ(info.Frame(), 0);
  EXPECT_EQ(info.GetAbsoluteFrame(), -10);
  EXPECT_EQ(info.IsTriggerFrame(), 1);
  ASSERT_TRUE(info.Update(false));
  // Block 2: 09:30:02.102 (+2 ms) frame 0; the reference is block 0's 09:30:00.100 (+2 ms).
  EXPECT_EQ(info.GetFrameTime().second, 2);
  EXPECT_EQ(info.GetFrameTime().millisecond, 104);
  EXPECT_EQ(info.GetReferenceTime().millisecond, 102);
  // 2 s 2 ms, and block 2's fraction of 194 counts (230.952 us, rounded).
  EXPECT_EQ(info.GetElapsed(), 2002231);
  info.SetPosition(2, -9);
  EXPECT_EQ(info.IsTriggerFrame(), 0);
}

TEST(FcdlJdFrameInfo, TriggerFramesAndExposures) {
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 10, false);
  o.blocks[0].firstTransferred = -4;
  o.aeSwitch = 1;
  o.genFlags = 0x80;
  o.exposures = {{1, 2000, 0, 3}, {1, 4000, 4, 7}, {1, 0, 8, 8}};
  auto h = Header(o);
  JdFrameInfo info = Bound(*h);
  struct Case {
    int32_t frame;
    int trigger;
    bool exposed;
    uint32_t us;
  } cases[] = {{0, 1, true, 500}, {-4, 1, false, 0}, {5, 0, true, 250}, {8, 0, false, 0}, {9, 0, false, 0}};
  for (const Case& c : cases) {
    info.SetPosition(0, c.frame);
    EXPECT_EQ(info.IsTriggerFrame(), c.trigger) << c.frame;
    uint32_t us = 0;
    EXPECT_EQ(info.GetExposure(us), c.exposed) << c.frame;
    if (c.exposed) {
      EXPECT_EQ(us, c.us);
    }
  }
  info.SetPosition(0, 2);
  info.SetTriggerFlag(true);
  EXPECT_EQ(info.IsTriggerFrame(), 1);
  // Without the switch, or another block, no exposure.
  JdFixtureOptions off = o;
  off.aeSwitch = 0;
  auto h2 = Header(off);
  JdFrameInfo none = Bound(*h2);
  uint32_t us = 0;
  EXPECT_FALSE(none.GetExposure(us));
  // Multi-trigger recordings: frame 0 of each block.
  JdFixtureOptions multi;
  multi.mode = JdRecordingMode::MultiTrigger;
  multi.blocks = EvenBlocks(2, 10, false);
  auto h3 = Header(multi);
  JdFrameInfo m = Bound(*h3);
  m.SetPosition(1, 0);
  EXPECT_EQ(m.IsTriggerFrame(), 1);
  m.SetPosition(1, 10);
  EXPECT_EQ(m.IsTriggerFrame(), 0);
}

TEST(FcdlJdFrameInfo, ExposureReferenceGroupsAndPairs) {
  struct Case {
    const char* device;
    uint32_t version;
    uint8_t m58;
    uint16_t shutter, numerator, word1594;
    uint32_t playFlags;
    bool groupA;
  } cases[] = {
      {"jdt5", 0x00020500, 0, 0, 0, 0, 0, true},         // version 2.5: group A whatever else
      {"jdt5", 0x00020400, 0, 2, 0, 0, 0x40, false},     // 2.4: the byte test, m58 = 0
      {"jdt5", 0x00020400, 2, 2, 0, 0, 0x40, true},
      {"jdp5", 0, 0, 2, 0, 0, 0x40, true},               // pen heads: m58 not 1
      {"jdp5", 0, 1, 2, 0, 0, 0x40, false},
      {"jdr5", 0, 1, 2, 0, 0, 0x40, false},              // others: m58 above 1
      {"jdr5", 0, 2, 0, 0, 0, 0x40, false},              // open shutter
      {"jdr5", 0, 2, 0xFFFF, 0, 0, 0x40, false},         // custom without numerator: open
      {"jdr5", 0, 2, 2, 0, 0x08, 0x40, false},           // counts as custom, numerator 0
      {"jdr5", 0, 2, 2, 0, 0, 0, false},                 // flag bit 6 clear
  };
  for (const Case& c : cases) {
    JdFixtureOptions o;
    o.deviceType = c.device, o.genVersion = c.version, o.fszByte106 = c.m58;
    o.shutterCode = c.shutter, o.shutterNumerator = c.numerator, o.playWord1594 = c.word1594;
    o.playFlags = c.playFlags;
    auto h = Header(o);
    EXPECT_EQ(UsesGroupA(*h->GetGen(), *h->GetPlay(), *h->GetFsz()), c.groupA)
        << c.device << " " << std::hex << c.version << " " << int(c.m58);
  }

  // Frame times referred to the exposure (general flag bit 3) with the exposure-time data's
  // pair for frames 0..3 (1/2000 s): group B at 1000/s, rule B0: 1 ms - X / 2.
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 10, false);
  o.genFlags = 0x80 | 0x08;
  o.aeSwitch = 1;
  o.exposures = {{1, 2000, 0, 3}};
  auto h = Header(o);
  JdFrameInfo info = Bound(*h);
  struct Frame {
    int32_t frame;
    uint16_t ms, us;
    int64_t elapsed;
  } frames[] = {{0, 100, 750, 0}, {2, 102, 750, 2000}, {5, 105, 500, 4750}};
  for (const Frame& f : frames) {
    info.SetPosition(0, f.frame);
    ASSERT_TRUE(info.Update(false));
    EXPECT_EQ(info.GetFrameTime().millisecond, f.ms) << f.frame;
    EXPECT_EQ(info.GetFrameTime().microsecond, f.us) << f.frame;
    EXPECT_EQ(info.GetElapsed(), f.elapsed) << f.frame;
  }
}

TEST(FcdlJdConvPps, SelectsAndNumbersOutputFrames) {
  // A multi-trigger recording transferred as block 0 (frames 0..29) whose triggers at 10 and
  // 20 are the valid entries 1 and 2.
  JdFixtureOptions o;
  o.mode = JdRecordingMode::MultiTrigger;
  o.blocks = EvenBlocks(3, 10, false);
  o.blocks[0].lastRecorded = o.blocks[0].lastTransferred = 29;
  auto h = Header(o);
  const JdGnBlks& blocks = *h->blocks;
  ASSERT_TRUE(blocks.multiBlock);
  int64_t output = 0;
  bool start = false;
  for (int32_t requested : {0, 1000, 5000}) {
    CJdConvPps all(requested, 1000, blocks);
    EXPECT_EQ(all.OutputRate(), 1000);
    EXPECT_EQ(all.Select(0, 10, output, start), 1);
    EXPECT_EQ(output, 10);
    EXPECT_TRUE(start);
    EXPECT_EQ(all.Select(0, 11, output, start), 1);
    EXPECT_FALSE(start);
  }
  CJdConvPps quarter(250, 1000, blocks);
  EXPECT_EQ(quarter.OutputRate(), 250);
  struct Case {
    int32_t frame;
    int selected;
    int64_t output;
    bool start;  // a trigger after the previous output frame and not after this one
  } cases[] = {{0, 1, 0, false}, {4, 1, 1, false},  {5, 0, 5, false},  {10, 0, 10, false},
               {12, 1, 3, true}, {16, 1, 4, false}, {20, 1, 5, true},   {24, 1, 6, false},
               {28, 1, 7, false}, {32, 0, 32, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(quarter.Select(0, c.frame, output, start), c.selected);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(start, c.start);
  }
}

}  // namespace
}  // namespace fcdl
