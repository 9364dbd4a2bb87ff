#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::EmptyFpnRecord;
using testing::NumberedFrames;
using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;
using testing::WkGenRecord;
using testing::WkPlayRecord;

constexpr uint32_t kFrame = 64;  // 8 × 8 pixels of 8 bits
constexpr const char* kNoTime = "__.__.__.______";

class FrameTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }
  TempDir dir;
};

// Three blocks at 1000 frames per second with known stamps; block 0 recorded -10..9 and
// stored (played) -5..9; a timing record of 200 us exposure and readout; shutter 1/5000.
WkPlayRecord ThreeBlocks() {
  WkPlayRecord p(false);
  p.Blocks(3).Frame(1000, 8, 8, kFrame, 30);
  p.BlockRanges(0, -10, 9, -10, 9, -5, 9).Block(1, 0, 4).Block(2, 0, 4);
  p.Stamp(0, 2015, 6, 1, 12, 0, 0, 0, 300, 0);
  p.Stamp(1, 2015, 6, 1, 12, 0, 5, 123, 456, 700);
  p.Stamp(2, 2015, 12, 31, 23, 59, 59, 999, 999, 0);
  p.Rec().BE32(p.Cond() + 224, 50000000).BE32(p.Cond() + 228, 10000).BE32(p.Cond() + 200, 5000);
  return p;
}

std::string WriteWk(const TempDir& dir, const WkPlayRecord& play, const char* name) {
  PkvdFileBuilder f;
  f.Add("GENP", 0x50000, WkGenRecord()).Add("PLAY", 0x50000, play.Build());
  f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(25, kFrame));
  return f.WriteTo(dir.File(name));
}

// A 36-byte frame information with time codes A and B at minute 10, second 20 and the given
// microseconds, on day 152 (1 June in 2015), hour 12.
std::vector<uint8_t> TimeCodeRecord(uint32_t usA, uint32_t usB) {
  RecordBuilder r(36);
  r.BE32(4, (10u << 26) | (20u << 20) | usA).BE32(8, (10u << 26) | (20u << 20) | usB);
  r.BE16(20, static_cast<uint16_t>((152u << 5) | 12u));
  return r.Build();
}

TEST_F(FrameTimeTest, WkBlockListsWithStoredAndComputedTimes) {
  JdIPKVD r(WriteWk(dir, ThreeBlocks(), "wk.pkv"), true);
  // Frame-time mode 0: the stamps as stored (frame 0 moved by nothing).
  EXPECT_EQ(r.GetWkBlockInfo(0, false),
            "3/0 150601120000 000 300 -10..9/1 150601120005 123 456 0..4"
            "/2 151231235959 999 999 0..4");
  EXPECT_EQ(r.GetWkBlockInfo(0, true),
            "3/0 150601120000 000 300 000 -10..9/1 150601120005 123 456 700 0..4"
            "/2 151231235959 999 999 000 0..4");
  EXPECT_EQ(r.GetWkBlockPlayRange(0, false),
            "3/0 150601120000 000 300 -5..9/1 150601120005 123 456 0..4"
            "/2 151231235959 999 999 0..4");
  // Frame-time mode on: the middle of frame 0's exposure (boundary after the exposure window
  // + readout - half the exposure), across the year end for block 2.
  EXPECT_EQ(r.GetWkBlockInfo(1, true),
            "3/0 150601120000 001 100 000 -10..9/1 150601120005 124 100 000 0..4"
            "/2 160101000000 000 100 000 0..4");
  EXPECT_EQ(r.GetWkBlockPlayRange(1, false),
            "3/0 150601120000 001 100 -5..9/1 150601120005 124 100 0..4"
            "/2 160101000000 000 100 0..4");

  // The block-time texts follow the frame-time mode.
  auto* play = dynamic_cast<WkBasePlay*>(r.GetPlay());
  ASSERT_NE(play, nullptr);
  PlayTextContext ctx;
  ctx.gen = r.GetGen();
  ctx.fsz = r.GetFsz();
  EXPECT_EQ(play->GetBlockTimeTextShort(ctx, 1), "2015/06/01 12:00:05 123 456");
  EXPECT_EQ(play->GetOffsetRangeText(ctx),
            "3/0 150601120000 000 300 -5..9/1 150601120005 123 456 0..4"
            "/2 151231235959 999 999 0..4");
  ctx.frameTimeMode = 1;
  EXPECT_EQ(play->GetBlockTimeTextShort(ctx, 1), "2015/06/01 12:00:05 124 100");
  EXPECT_EQ(play->GetBlockTimeTextShortNs(ctx, 2), "2016/01/01 00:00:00 000 100 000");
  EXPECT_EQ(play->GetOffsetRangeTextNs(ctx),
            "3/0 150601120000 001 100 000 -5..9/1 150601120005 124 100 000 0..4"
            "/2 160101000000 000 100 000 0..4");
}

TEST_F(FrameTimeTest, WkLinearRecordingsShowTheExposurePlacedTimeAlways) {
  // Record type 20 (trigger mode 5, block recording): frame numbers count from the block's
  // recorded first frame (-10), so frame 0 lies 10 periods after the trigger stamp.
  WkPlayRecord p = ThreeBlocks();
  p.Type(20).BlockRanges(0, -10, 9, -10, 9, -5, 9, 3);
  auto play = MakeWkPlay(p.Build(), 0x50000);
  ASSERT_EQ(play->GetTriggerMode(), 5);
  PlayTextContext ctx;
  EXPECT_EQ(play->GetBlockTimeTextShort(ctx, 0), "2015/06/01 12:00:00 011 100");
  EXPECT_EQ(play->GetOffsetRangeText(ctx).substr(0, 26), "3/0 150601120000 011 100 -");
  // Too few time stamps for a block recording: the stored stamp stands.
  p.BlockRanges(0, -10, 9, -10, 9, -5, 9, 2);
  EXPECT_EQ(MakeWkPlay(p.Build(), 0x50000)->GetBlockTimeTextShort(ctx, 0),
            "2015/06/01 12:00:00 000 300");
}

TEST_F(FrameTimeTest, WkExternalSyncLeavesTheStoredStamps) {
  WkPlayRecord p = ThreeBlocks();
  p.Rec().U8(p.Cond() + 92, 1);
  JdIPKVD r(WriteWk(dir, p, "est.pkv"), true);
  EXPECT_EQ(r.GetWkBlockInfo(1, false),
            "3/0 150601120000 000 300 -10..9/1 150601120005 123 456 0..4"
            "/2 151231235959 999 999 0..4");
  auto* play = dynamic_cast<WkBasePlay*>(r.GetPlay());
  int32_t num = 0, den = 0;
  EXPECT_EQ(play->GetFrameTimeTextNs(1, 3, 0, r.GetGen(), r.GetFsz(), 0, num, den, *play, nullptr),
            kNoTime);
}

TEST_F(FrameTimeTest, WkFrameTimeOfOneFrame) {
  JdIPKVD r(WriteWk(dir, ThreeBlocks(), "frames.pkv"), true);
  auto* play = dynamic_cast<WkBasePlay*>(r.GetPlay());
  ASSERT_NE(play, nullptr);
  const BaseGen* gen = r.GetGen();
  const BaseFsz* fsz = r.GetFsz();
  int32_t num = 0, den = 0;

  // Mode 0: the stored stamp moved by three frame periods; the shutter 1/5000.
  EXPECT_EQ(play->GetFrameTimeTextNs(1, 3, 0, gen, fsz, 0, num, den, *play, nullptr),
            "2015/06/01 12:00:05 126 456 700");
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 5000);
  EXPECT_EQ(play->GetFrameTimeTextUs(0, -1, 0, gen, fsz, 0, num, den, *play, nullptr),
            "2015/06/01 11:59:59 999 300");
  // Blocks outside the recording.
  WkStamp s;
  EXPECT_FALSE(play->ComputeFrameTime(3, 0, 0, gen, fsz, 0, num, den, *play, s, nullptr));
  EXPECT_FALSE(play->ComputeFrameTime(-1, 0, 0, gen, fsz, 0, num, den, *play, s, nullptr));

  // With frame information: a frame inside the stored range is dated by its time code (the
  // midpoint of A and B), its exposure by B - A = 200 us.
  const std::vector<uint8_t> info = TimeCodeRecord(100, 300);
  EXPECT_EQ(play->GetFrameTimeTextNs(0, 0, 0, gen, fsz, 1, num, den, *play, info.data()),
            "2015/06/01 12:10:20 000 200 000");
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 5000);
  // A frame outside the stored range must be frame 0 to fall back to the exposure-placed time.
  EXPECT_EQ(play->GetFrameTimeTextNs(0, -8, 0, gen, fsz, 1, num, den, *play, info.data()), kNoTime);
  // B equal to A gives no duration: the exposure comes from the shutter setting.
  const std::vector<uint8_t> still = TimeCodeRecord(100, 100);
  ASSERT_TRUE(play->ComputeFrameTime(0, 0, 0, gen, fsz, 1, num, den, *play, s, still.data()));
  EXPECT_EQ(den, 5000);

  // Block lists through the time codes and the hub offset (0 here).
  const auto source = [&](int16_t block, int32_t frame) -> const uint8_t* {
    return block == 0 && frame == -10 ? info.data() : nullptr;
  };
  EXPECT_EQ(play->GetRecRangeHubTextNs(source),
            "3/0 150601121020 000 200 000 -10..9/1 150601120005 123 456 700 0..4"
            "/2 151231235959 999 999 000 0..4");
  EXPECT_EQ(play->GetPlayRangeHubText(source),
            "3/0 150601120000 000 300 -5..9/1 150601120005 123 456 0..4"
            "/2 151231235959 999 999 0..4");
}

TEST_F(FrameTimeTest, WkExposureFractionFromTheShutter) {
  struct Case {
    uint32_t word;  // shutter speed word
    int32_t numerator, denominator;
  } const cases[] = {{5000, 1, 5000}, {0xFFFFFFFEu, 0, 1}, {0xFFFFFFFFu, 7, 1000000}};
  for (const Case& c : cases) {
    WkPlayRecord p = ThreeBlocks();
    p.Rec().BE32(p.Cond() + 200, c.word).BE32(p.Cond() + 132, 7).BE32(p.Cond() + 128, 1000000);
    auto play = MakeWkPlay(p.Build(), 0x50000);
    int32_t num = -5, den = -5;
    WkStamp s;
    ASSERT_TRUE(play->ComputeFrameTime(0, 0, 0, nullptr, nullptr, 0, num, den, *play, s, nullptr));
    EXPECT_EQ(num, c.numerator);
    EXPECT_EQ(den, c.denominator);
  }
}

// ---- QV ----

// QV play: blocks of 68 bytes at 180 with recorded, current and play ranges and the 12-byte
// stamp at 40; frame-size record at 1536 (1000 frames per second, 8 × 8).
struct QvBlock {
  int32_t recFirst, recLast, playFirst, playLast;
  uint8_t second;
  uint16_t ms, us;
};
std::vector<uint8_t> QvPlayRecord(const std::vector<QvBlock>& blocks) {
  RecordBuilder r(1792);
  r.CommonHeader("PLAY", 1792, "COM ").U8(168, static_cast<uint8_t>(blocks.size()));
  r.U8(169, static_cast<uint8_t>(blocks.size()));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 180 + 68 * b;
    const QvBlock& q = blocks[b];
    r.BE16(o + 2, 1).S32(o + 4, q.recFirst).S32(o + 8, q.recLast);
    r.S32(o + 12, q.playFirst).S32(o + 16, q.playLast).S32(o + 20, q.playFirst).S32(o + 24, q.playLast);
    r.Stamp(o + 40, 2015, 6, 1, 12, 0, q.second, q.ms, q.us);
  }
  r.BE32(1536 + 4, 1000).BE16(1536 + 8, 8).BE16(1536 + 10, 8).BE16(1536 + 16, 8).BE16(1536 + 18, 8);
  r.BE32(1536 + 52, kFrame).BE16(1536 + 60, 8);
  return r.Build();
}

std::string WriteQv(const TempDir& dir, std::vector<uint8_t> play, std::vector<uint8_t> ply0,
                    int frames, const char* name) {
  RecordBuilder gen(512);
  gen.CommonHeader("GENP", 512, "GEN ").BE32(64, 0x00010000).Chars(80, "qv2 ");
  PkvdFileBuilder f;
  f.Add("GENP", 0x30001, gen.Build()).Add("PLAY", 0x30001, std::move(play));
  if (!ply0.empty()) f.Add("PLY0", 0x30001, std::move(ply0));
  f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(frames, kFrame));
  return f.WriteTo(dir.File(name));
}

TEST_F(FrameTimeTest, QvBlockLists) {
  const std::vector<QvBlock> blocks = {{0, 9, 0, 9, 0, 0, 300}, {0, 9, 2, 9, 5, 123, 456}};
  JdIPKVD r(WriteQv(dir, QvPlayRecord(blocks), {}, 18, "qv.pkv"), true);
  EXPECT_EQ(r.GetQvBlockInfo(0), "2/0 150601120000 000 300 0..9/1 150601120005 123 456 0..9");
  EXPECT_EQ(r.GetQvBlockPlayRange(0), "2/0 150601120000 000 300 0..9/1 150601120005 123 456 2..9");
  // A WK list of a QV file, and a QV list of a WK file, name no block.
  EXPECT_EQ(r.GetWkBlockInfo(0, false), "0");
  JdIPKVD wk(WriteWk(dir, ThreeBlocks(), "wk.pkv"), true);
  EXPECT_EQ(wk.GetQvBlockInfo(0), "0");

  // A cut recording: block 1's frames renumbered from -3; its time is the camera's stamp
  // moved to the frame that is now frame 0 (3 ms earlier).
  const std::vector<QvBlock> camera = {{0, 9, 0, 9, 0, 0, 300}, {-3, 9, -3, 9, 5, 126, 456}};
  JdIPKVD cut(WriteQv(dir, QvPlayRecord(blocks), QvPlayRecord(camera), 18, "cut.pkv"), true);
  EXPECT_EQ(cut.GetQvBlockInfo(0), "2/0 150601120000 000 300 0..9/1 150601120005 123 456 0..9");

  // External sync: no exposure-placed time; the stored stamps stand.
  std::vector<uint8_t> est = QvPlayRecord(blocks);
  est[1628] = 1;
  JdIPKVD e(WriteQv(dir, est, {}, 18, "est.pkv"), true);
  EXPECT_EQ(e.GetQvBlockInfo(1), "2/0 150601120000 000 300 0..9/1 150601120005 123 456 0..9");
}

}  // namespace
}  // namespace jd_pkvd_fc
