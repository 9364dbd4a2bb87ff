#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

// Exposure of vi and ZR2 media scenes: the play record's shutter code selects an entry of the
// frame-size record's shutter table (ZR2: the play record's second code is the value itself).

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

// Frame-size record: 640 × 240 window at the given rate, shutter table entries at 188..199.
RecordBuilder ViFszRecord(int16_t rate, uint32_t t0, uint32_t t1, uint32_t t2) {
  RecordBuilder r(ViFsz::kRecordSize);
  r.BE16(54, static_cast<uint16_t>(rate)).BE16(120, 160).BE16(122, 240);
  r.BE32(188, t0).BE32(192, t1).BE32(196, t2);
  // Neighbours of the table, so an index that strays outside it would show.
  r.BE32(184, 7777).BE32(200, 8888);
  return r;
}

// Play record of a scene recorded 2026/01/02 03:04:05.000 with the given shutter codes.
RecordBuilder ViPlayRecord(uint16_t shutterCode, int16_t secondCode) {
  RecordBuilder r(ViPlay::kRecordSize);
  r.CommonHeader("PLAY", 1680, "COM ").S32(224, 0).S32(228, 9).S32(236, 0).S32(240, 9);
  r.U8(244, 26).U8(245, 1).U8(246, 2).U8(247, 3).U8(248, 4).U8(249, 5);
  r.BE16(1488, shutterCode).BE16(1494, static_cast<uint16_t>(secondCode)).BE16(1496, 12);
  return r;
}

TEST(ViExposure, ShutterTableValuesOfBothFrameSizeKinds) {
  const ViFsz vi(ViFszRecord(1000, 2000, 5000, 10000).Get());
  const std::vector<std::pair<int32_t, int32_t>> viCases = {
      {0, 2000}, {1, 5000}, {2, 10000}, {-1, -1}, {3, -1}, {-100, -1}, {1 << 30, -1}};
  for (auto [index, value] : viCases) EXPECT_EQ(vi.GetShutterTableValue(index), value) << index;

  // ZR2: the value itself when it is greater than the frame rate.
  const Zr2Fsz zr2(ViFszRecord(2000, 1, 2, 3).Get());
  const std::vector<std::pair<int32_t, int32_t>> zr2Cases = {
      {4000, 4000}, {2001, 2001}, {2000, 0}, {0, 0}, {-5, 0}};
  for (auto [shutter, value] : zr2Cases) EXPECT_EQ(zr2.GetShutterTableValue(shutter), value) << shutter;

  // A negative stored rate is no rate at all: nothing passes the check.
  EXPECT_EQ(Zr2Fsz(ViFszRecord(-1, 0, 0, 0).Get()).GetShutterTableValue(30000), 0);
}

TEST(ViExposure, FrameTimeShutterReportsTheExposurePair) {
  const ViFsz fsz(ViFszRecord(1000, 2000, 5000, 0).Get());
  struct Case {
    uint16_t code;
    int32_t numerator, denominator;
  };
  const std::vector<Case> cases = {
      {3, 0, 1},       // shutter open
      {8, 1, 2000},    // table entry 0
      {9, 1, 5000},    // table entry 1
      {10, -1, -1},    // table entry 2 is empty
      {0, -1, -1},     // coded exposures without a value
      {7, -1, -1},
      {11, -1, -1},    // unknown code
  };
  for (const Case& c : cases) {
    const ViPlay play(ViPlayRecord(c.code, 0).Get(), 0x3200);
    PlayTextContext ctx;
    ctx.fsz = &fsz;
    int32_t n = 99, d = 99;
    EXPECT_EQ(play.GetFrameTimeShutter(ctx, 0, 1500, &n, &d), "2026/01/02 03:04:06 500 000") << c.code;
    EXPECT_EQ(n, c.numerator) << c.code;
    EXPECT_EQ(d, c.denominator) << c.code;
  }

  // Without a vi frame-size object the table cannot be read; a later block has no frames.
  const ViPlay play(ViPlayRecord(8, 0).Get(), 0x3200);
  int32_t n = 99, d = 99;
  EXPECT_EQ(play.GetFrameTimeShutter(PlayTextContext{}, 0, 0, &n, &d), "2026/01/02 03:04:05 000 000");
  EXPECT_EQ(n, -1);
  EXPECT_EQ(d, -1);
  PlayTextContext ctx;
  ctx.fsz = &fsz;
  EXPECT_EQ(play.GetFrameTimeShutter(ctx, 1, 0, &n, &d), "");
  // Null out-pointers are allowed.
  EXPECT_EQ(play.GetFrameTimeShutter(ctx, 0, 0, nullptr, nullptr), "2026/01/02 03:04:05 000 000");
}

TEST(ViExposure, Zr2SceneTakesItsSecondCodeAsTheShutter) {
  const Zr2Fsz fsz(ViFszRecord(2000, 111, 222, 333).Get());
  PlayTextContext ctx;
  ctx.fsz = &fsz;
  const std::vector<std::pair<int16_t, int32_t>> cases = {{4000, 4000}, {2000, -1}, {-3, -1}};
  for (auto [second, denominator] : cases) {
    // The first shutter code plays no part in a ZR2 scene.
    const Zr2Play play(ViPlayRecord(3, second).Get(), 0x3200, "ZR2 ");
    int32_t n = 0, d = 0;
    play.GetFrameTimeShutter(ctx, 0, 0, &n, &d);
    EXPECT_EQ(d, denominator) << second;
    EXPECT_EQ(n, denominator > 0 ? 1 : -1) << second;
  }
}

TEST(ViExposure, RecordedFilesAnswerThroughTheReaderObjects) {
  TempDir dir;
  // The general record's device word chooses the vi or the ZR2 objects.
  struct Case {
    const char* type;
    int16_t secondCode;
    int32_t denominator;
  };
  const std::vector<Case> cases = {{"Vi  ", 0, 3000}, {"vir2", 4000, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    RecordBuilder gen(2008);
    gen.CommonHeader("GENP", 2008, "GEN ").BE32(64, 0x00010000).Chars(152, c.type);
    RecordBuilder fsz = ViFszRecord(500, 1000, 3000, 6000);
    fsz.BE16(120, 2).BE16(122, 8);  // 8 × 8 frames
    RecordBuilder fpn(80 + 64);
    fpn.BE16(62, 8).BE16(64, 8);
    PkvdFileBuilder f;
    f.Add("GENP", 0x3200, gen.Build()).Add("PLAY", 0x3200, ViPlayRecord(9, c.secondCode).Build());
    f.Add("FSZP", 0x3200, fsz.Build()).Add("FPNP", 0x3200, fpn.Build());
    f.Add("FRAM", 0x3200, std::vector<uint8_t>(64 * 10, 0));
    const std::string path = f.WriteTo(dir.File("scene.pkv"));

    JdIPKVD reader(path, true);
    ASSERT_EQ(reader.GetFamily(), JdIPKVD::Family::Vi);
    PlayTextContext ctx;
    ctx.fsz = reader.GetFsz();
    int32_t n = 0, d = 0;
    EXPECT_EQ(reader.GetPlay()->GetFrameTimeShutter(ctx, 0, 2, &n, &d), "2026/01/02 03:04:05 004 000");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, c.denominator);
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
