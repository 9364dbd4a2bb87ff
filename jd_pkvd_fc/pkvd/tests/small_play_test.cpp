#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

// Writes the record as the file's "PLAY" section and reads it back.
std::vector<uint8_t> ThroughFile(const TempDir& dir, const RecordBuilder& play, uint32_t version) {
  const std::string path = dir.File("play.pkv");
  PkvdFileBuilder().Add("PLAY", version, play.Build()).WriteTo(path);
  IPKVD file(path, true);
  std::vector<uint8_t> data;
  uint32_t v = 0;
  file.ReadSection(Fcc("PLAY"), data, v, true);
  return data;
}

RecordBuilder V4Record() {
  RecordBuilder r(v4Play::kRecordSize);
  r.CommonHeader("PLAY", 1024, "PLAY").BE16(144, 0x0002).U8(147, 1);
  r.S32(152, -5).S32(156, 95).S32(160, 0).S32(164, 90).S32(168, 10).S32(172, 80);
  r.Stamp(176, 2026, 3, 14, 10, 20, 30, 123, 420).Chars(188, "v4 scene").BE16(446, 8);
  r.BE32(448, 1000);  // the frame-size fields of the same record
  r.U8(505, 1).U8(506, 0xFE).U8(507, 3).U8(508, 6).U8(510, 1).U8(511, 3);
  r.BE32(576, 8000).BE32(580, 3).U8(584, 0x14);
  return r;
}

TEST(V4Play, OneBlockWithThreeRanges) {
  TempDir dir;
  v4Play p(ThroughFile(dir, V4Record(), 0x40000), 0x40000);
  EXPECT_EQ(p.GetRecordLength(), 1024u);
  EXPECT_EQ(p.GetBlockCount(), 1);
  EXPECT_EQ(p.GetNumBlocks(), 1);
  EXPECT_EQ(p.GetRecordedBlockCount(), 1);
  EXPECT_EQ(p.GetTotalFrames(), 71);  // the play range counts
  EXPECT_EQ(p.GetPlayRange(0), Range<long>(10, 80));
  EXPECT_EQ(p.GetPlayRange(-1), Range<long>(10, 80));
  EXPECT_EQ(p.GetRecFirstFrame(0), -5);
  EXPECT_EQ(p.GetFirstFrame(3), 0);  // one block whatever the number
  EXPECT_EQ(p.GetComment(), "v4 scene");
  EXPECT_EQ(p.GetSceneNumber(), 8);
  EXPECT_EQ(p.GetFrameHeaderType(), 2);
  EXPECT_EQ(p.GetTriggerMode(), 1);
  EXPECT_EQ(p.GetWhiteBalance(), 1);
  EXPECT_EQ(p.GetGamma(), -2);
  EXPECT_EQ(p.GetEnhance(), 3);
  EXPECT_EQ(p.GetGain(), 6);
  EXPECT_EQ(p.GetKnee(), 1);
  EXPECT_EQ(p.GetLutSel(), 0);
  EXPECT_EQ(p.GetShutterSpeed(), 5000);
  EXPECT_EQ(p.GetShutterNumerator(), 3);
  EXPECT_EQ(p.GetShutterDenominator(), 8000);
  EXPECT_EQ(p.GetLiveRotate(), 270);
  EXPECT_EQ(p.GetLiveFlip(), 1);
  EXPECT_EQ(p.GetTriggerTimeList(), "1/0 260314102030 123 420");
  EXPECT_EQ(p.GetOffsetRangeText(PlayTextContext{}), "1/0 260314102030 123 420 0..90");

  p.ShiftBlock(0, 1000, 5, 0);
  EXPECT_EQ(p.GetRecFirstFrame(0), 0);
  EXPECT_EQ(p.GetPlayRange(0), Range<long>(15, 85));
  EXPECT_EQ(p.GetBlockStamp().millisecond, 118);
  p.CutBlock(15, p.GetBlockStamp());
  EXPECT_EQ(p.GetPlayRange(0), Range<long>(0, 70));
  p.SetFirstFrame(-1, 200);  // past the block: it becomes empty
  EXPECT_TRUE(Range<long>(p.GetFirstFrame(0), p.GetLastFrame(0)).IsEmpty());
}

TEST(V4Play, ExactFrameTimeAndExposure) {
  TempDir dir;
  const std::vector<uint8_t> data = ThroughFile(dir, V4Record(), 0x40000);
  const v4Play p(data, 0x40000);
  const v4Fsz fsz(data, 0x40000);
  PlayTextContext ctx;
  ctx.fsz = &fsz;
  int32_t s = 0, d = 0;
  EXPECT_EQ(p.GetFrameTimeShutterExact(ctx, 0, 0, &s, &d), "2026/03/14 10:20:30 123 000 000");
  EXPECT_EQ(s, 5000);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(p.GetFrameTimeShutterExact(ctx, 0, 1500, &s, &d), "2026/03/14 10:20:31 623 000 000");

  RecordBuilder slow = V4Record();
  slow.BE32(448, 3).U8(511, 255);
  const std::vector<uint8_t> slowData = ThroughFile(dir, slow, 0x40000);
  const v4Play q(slowData, 0x40000);
  const v4Fsz slowFsz(slowData, 0x40000);
  ctx.fsz = &slowFsz;
  // One frame back at 3 per second: 333333333 ns earlier.
  EXPECT_EQ(q.GetFrameTimeShutterExact(ctx, 0, -1, &s, &d), "2026/03/14 10:20:29 789 666 000");
  EXPECT_EQ(s, 3);
  EXPECT_EQ(d, 8000);
}

RecordBuilder ViRecord(uint8_t yearByte, int16_t tenths) {
  RecordBuilder r(ViPlay::kRecordSize);
  r.CommonHeader("PLAY", 1680, "DCOM").S32(224, -10).S32(228, 189).S32(236, 0).S32(240, 99);
  r.U8(244, yearByte).U8(245, 7).U8(246, 4).U8(247, 8).U8(248, 9).U8(249, 10);
  r.BE16(250, static_cast<uint16_t>(tenths)).BE32(252, 70001).Chars(264, "vi scene");
  r.BE16(698, 65).BE16(710, 0).BE16(716, 0).BE16(722, 0x0103).BE16(1480, 2).BE16(1488, 9);
  r.BE16(1490, 4).BE16(1494, 2).BE16(1496, 555);
  return r;
}

TEST(ViPlay, BlockTimeSettingsAndLists) {
  TempDir dir;
  const ViPlay p(ThroughFile(dir, ViRecord(79, 1234), 0x3200));
  EXPECT_EQ(p.GetLayoutVersion(), 0x3200u);
  EXPECT_EQ(p.GetBlockTimeText(PlayTextContext{}, 0), "2079/07/04 08:09:10 123 420");
  EXPECT_EQ(p.GetBlockTimeTextShort(PlayTextContext{}, 0), "2079/07/04 08:09:10 123 420");
  EXPECT_EQ(p.GetBlockTimeCodeShort(PlayTextContext{}, 0), "790704080910 123 420");
  EXPECT_EQ(ViPlay(ThroughFile(dir, ViRecord(80, 1230), 0x3200)).GetBlockTimeText(PlayTextContext{}, 0),
            "1980/07/04 08:09:10 123 0");
  EXPECT_EQ(p.GetTotalFrames(), 100);
  EXPECT_EQ(p.GetRecFirstFrame(0), -10);
  EXPECT_EQ(p.GetSceneNumber(), 70001);
  EXPECT_EQ(p.GetComment(), "vi scene");
  EXPECT_EQ(p.GetModelNumber(), 555);
  EXPECT_EQ(p.GetTriggerMode(), 3);
  EXPECT_EQ(p.GetWhiteBalance(), 0);
  EXPECT_EQ(p.GetGain(), 12);
  EXPECT_EQ(p.GetEnhance(), 6);
  EXPECT_EQ(p.GetGamma(), 2);
  EXPECT_EQ(p.GetChroma(), 100);
  EXPECT_EQ(p.GetShutterCode(), -2);
  EXPECT_EQ(p.GetShutterTableIndex(), 1);
  EXPECT_EQ(p.GetBlockInfoText(PlayTextContext{}), "1/0 790704080910 123 420 -10..189");
  EXPECT_EQ(p.GetPlayRangeText(PlayTextContext{}), "1/0 790704080910 123 420 0..99");
  EXPECT_EQ(p.GetTriggerTimeList(), "1/0 790704080910 123 420");

  ViFsz fsz(RecordBuilder(848).BE16(54, 1000).Get());
  PlayTextContext ctx;
  ctx.fsz = &fsz;
  int32_t n = 0, d = 0;
  EXPECT_EQ(p.GetFrameTimeShutter(ctx, 0, 1000, &n, &d), "2079/07/04 08:09:11 123 420");
  EXPECT_EQ(n, -1);
  EXPECT_EQ(d, -1);
}

TEST(ViPlay, CodeTablesAndTheZr2Shutter) {
  TempDir dir;
  struct Case {
    uint16_t trigger, shutter;
    int16_t mode;
    int32_t code, index;
  };
  const std::vector<Case> cases = {{0, 0, 2, -9, -1},  {1, 3, 1, 0, -1},   {2, 8, 0, -2, 0},
                                   {3, 10, 3, -2, 2},  {5, 11, -1, -10, -1}};
  for (const Case& c : cases) {
    RecordBuilder r = ViRecord(10, 0);
    r.BE16(1490, c.trigger).BE16(1488, c.shutter);
    const ViPlay p(ThroughFile(dir, r, 0x3200));
    EXPECT_EQ(p.GetTriggerMode(), c.mode) << c.trigger;
    EXPECT_EQ(p.GetShutterCode(), c.code) << c.shutter;
    EXPECT_EQ(p.GetShutterTableIndex(), c.index) << c.shutter;
    const Zr2Play z(ThroughFile(dir, r, 0x3200), 0x3200, "ZR2 ");
    EXPECT_EQ(z.GetShutterCode(), -2);
    EXPECT_EQ(z.GetShutterTableIndex(), 2);
  }
  RecordBuilder other = ViRecord(10, 0);
  other.BE16(698, 7).BE16(1480, 3).BE16(722, 4).BE16(710, 2).BE16(716, 1);
  const ViPlay p(ThroughFile(dir, other, 0x3200));
  EXPECT_EQ(p.GetWhiteBalance(), -1);
  EXPECT_EQ(p.GetGain(), -1);
  EXPECT_EQ(p.GetEnhance(), -1);
  EXPECT_EQ(p.GetGamma(), 0);
  EXPECT_EQ(p.GetChroma(), 0);
}

}  // namespace
}  // namespace jd_pkvd_fc
