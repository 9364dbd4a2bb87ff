#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

constexpr size_t kEntry = 272;
size_t E(int block) { return kEntry + 64 * static_cast<size_t>(block); }

// Three blocks: 0 recorded -10..99 and cut to 0..99, 1 an event block, 2 recorded 300..399.
RecordBuilder JdRecord() {
  RecordBuilder r(JdPlay::kRecordSize);
  r.CommonHeader("PLAY", 1648, "PLAY", 3);
  r.BE16(144, 77).BE16(160, 0x0035).BE16(162, 1).BE32(164, 250).BE16(168, 1234).BE16(170, 0xFFFB);
  r.BE16(184, 3).BE16(186, 3).BE32(188, 0x60000002);
  r.U8(204, 1).U8(205, 40).U8(206, 2).BE16(202, 0x1111).BE16(1646, 0x0002);
  struct Block {
    int32_t recFirst, recLast, first, last;
    uint16_t cycle, flags;
    int second;
  };
  const Block blocks[3] = {{-10, 99, 0, 99, 3, 0, 0}, {100, 199, 100, 149, 0, 1, 10},
                           {300, 399, 300, 399, 0, 0, 20}};
  for (int b = 0; b < 3; ++b) {
    r.BE16(E(b) + 2, 1).S32(E(b) + 4, blocks[b].recFirst).S32(E(b) + 8, blocks[b].recLast);
    r.S32(E(b) + 12, blocks[b].first).S32(E(b) + 16, blocks[b].last);
    r.BE16(E(b) + 28, blocks[b].cycle).BE16(E(b) + 30, blocks[b].flags);
    r.Stamp(E(b) + 32, 2026, 3, 14, 15, 9, static_cast<uint8_t>(blocks[b].second), 265, 420);
  }
  for (int b = 3; b < 16; ++b) r.S32(E(b) + 16, -1);
  r.Chars(1296, "bench run 7");
  r.BE32(1572, 2000).BE16(1576, 3).BE16(1578, 1).BE16(1580, 2).BE16(1582, 1).BE16(1584, 5);
  r.BE16(1586, 7).BE16(1590, 3).BE16(1594, 0x0020);
  r.BE32(1596, 0x02400110);  // kind 4: red 0x40 << 2, blue 0x10 << 1
  r.BE16(1626, 3).BE32(1632, 7000);
  return r;
}

struct Opened {
  std::unique_ptr<JdGen> gen;
  std::unique_ptr<JdFsz> fsz;
  std::unique_ptr<JdPlay> play;
};

// Writes a JD file with the play record and reads it back through the reader.
Opened OpenJd(const TempDir& dir, const RecordBuilder& play, const RecordBuilder& gen,
              uint32_t rate = 1000) {
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "FSZ ").BE32(48, rate).U8(106, 1).U8(107, 4);
  const std::string path = dir.File("jd.pkv");
  PkvdFileBuilder()
      .Add("GENP", 0x10002, gen.Build())
      .Add("FSZP", 0x10002, fsz.Build())
      .Add("PLAY", 0x10002, play.Build())
      .WriteTo(path);
  IPKVD file(path, true);
  Opened o;
  std::vector<uint8_t> data;
  uint32_t version = 0;
  file.ReadSection(Fcc("GENP"), data, version, true);
  o.gen = std::make_unique<JdGen>(data, version);
  file.ReadSection(Fcc("FSZP"), data, version, true);
  o.fsz = std::make_unique<JdFsz>(data, version);
  file.ReadSection(Fcc("PLAY"), data, version, true);
  o.play = std::make_unique<JdPlay>(data, version, o.gen->GetDrpType());
  return o;
}

RecordBuilder Gen(const char* device = "jdt5") {
  RecordBuilder g(576);
  g.CommonHeader("GENP", 576, "GEN ").Chars(80, device);
  return g;
}

PlayTextContext Context(const Opened& o, int32_t mode = 0) {
  PlayTextContext c;
  c.gen = o.gen.get();
  c.fsz = o.fsz.get();
  c.frameRate = o.fsz->GetFrameRate();
  c.frameTimeMode = mode;
  return c;
}

TEST(JdPlay, BlocksAndRangesFromAFile) {
  TempDir dir;
  const Opened o = OpenJd(dir, JdRecord(), Gen());
  const JdPlay& p = *o.play;
  EXPECT_EQ(p.GetTag(), Fcc("PLAY"));
  EXPECT_EQ(p.GetRecordLength(), 1648u);
  EXPECT_EQ(p.GetRecordRevision(), 3);
  EXPECT_EQ(p.GetLayoutVersion(), 0x10002u);
  EXPECT_EQ(p.GetBlockCount(), 3);
  EXPECT_EQ(p.GetNumBlocks(), 3);
  EXPECT_EQ(p.GetRecordedBlockCount(), 3);
  EXPECT_TRUE(p.IsMultiBlock());
  EXPECT_EQ(p.GetBlockRange(), Range<short>(0, 2));
  EXPECT_EQ(p.GetTotalFrames(), 100 + 50 + 100);
  EXPECT_EQ(p.GetFirstFrame(-1), 0);
  EXPECT_EQ(p.GetLastFrame(-1), 399);
  EXPECT_EQ(p.GetPlayRange(1), Range<long>(100, 149));
  EXPECT_EQ(p.GetPlayRange(-1), Range<long>(0, 399));
  EXPECT_EQ(p.GetRecFirstFrame(0), -10);
  EXPECT_EQ(p.GetRecLastFrame(2), 399);
  EXPECT_EQ(p.GetSceneNumber(), 77);
  EXPECT_EQ(p.GetComment(), "bench run 7");
  EXPECT_EQ(p.GetCommentText(), "bench run 7");
  EXPECT_EQ(p.GetModelNumber(), 1234);
  EXPECT_EQ(p.GetSensorTemperature(), -5);
  EXPECT_EQ(p.GetFrameHeaderType(), 5);
  EXPECT_EQ(p.GetTriggerValue(), 250);
  EXPECT_EQ(p.GetFrameRateText(), "2000");
  EXPECT_EQ(p.GetSyncStatusText(), "");
}

TEST(JdPlay, SetFirstAndLastEmptyTheOtherBlocks) {
  TempDir dir;
  {
    Opened o = OpenJd(dir, JdRecord(), Gen());
    o.play->SetFirstFrame(2, 350);
    EXPECT_EQ(o.play->GetPlayRange(0), Range<long>());
    EXPECT_EQ(o.play->GetPlayRange(1), Range<long>());
    EXPECT_EQ(o.play->GetPlayRange(2), Range<long>(350, 399));
    EXPECT_EQ(o.play->GetBlockRange(), Range<short>(2, 2));
  }
  {
    Opened o = OpenJd(dir, JdRecord(), Gen());
    o.play->SetLastFrame(0, 50);
    EXPECT_EQ(o.play->GetPlayRange(0), Range<long>(0, 50));
    EXPECT_EQ(o.play->GetPlayRange(1), Range<long>());
    EXPECT_EQ(o.play->GetPlayRange(2), Range<long>());
  }
  {
    // Whole recording: blocks ending before the frame empty, the one holding it starts there.
    Opened o = OpenJd(dir, JdRecord(), Gen());
    o.play->SetFirstFrame(-1, 120);
    o.play->SetLastFrame(-1, 320);
    EXPECT_EQ(o.play->GetPlayRange(0), Range<long>());
    EXPECT_EQ(o.play->GetPlayRange(1), Range<long>(120, 149));
    EXPECT_EQ(o.play->GetPlayRange(2), Range<long>(300, 320));
    EXPECT_EQ(o.play->GetBlockRange(), Range<short>(1, 2));
    // The record keeps every other byte: the writer puts it back as it is.
    EXPECT_EQ(o.play->GetRecord().U32(E(1) + 4), 100u);
  }
}

TEST(JdPlay, EmptyZeroAndOversizedBlockCounts) {
  TempDir dir;
  RecordBuilder empty(JdPlay::kRecordSize);
  for (int b = 0; b < 16; ++b) empty.S32(E(b) + 16, -1);
  empty.BE16(186, 4);
  const Opened e = OpenJd(dir, empty, Gen());
  EXPECT_EQ(e.play->GetFirstFrame(-1), 0);
  EXPECT_EQ(e.play->GetLastFrame(-1), -1);
  EXPECT_EQ(e.play->GetTotalFrames(), 0);
  EXPECT_TRUE(e.play->GetPlayRange(-1).IsEmpty());
  EXPECT_EQ(e.play->GetBlockRange(), Range<short>(0, 0));

  RecordBuilder zero = JdRecord();
  zero.BE16(184, 0).BE16(186, 0);
  const Opened z = OpenJd(dir, zero, Gen());
  EXPECT_EQ(z.play->GetBlockCount(), 1);
  EXPECT_EQ(z.play->GetNumBlocks(), 1);
  EXPECT_FALSE(z.play->IsMultiBlock());
  EXPECT_EQ(z.play->GetTotalFrames(), 100);

  // A reversed current range is refused when it is asked for as a range.
  RecordBuilder reversed = JdRecord();
  reversed.S32(E(1) + 12, 160);
  const Opened rv = OpenJd(dir, reversed, Gen());
  EXPECT_THROW(rv.play->GetPlayRange(1), Range<long>::illegal);

  // A stored count beyond the 16 entries of the table is held to the table.
  RecordBuilder big = JdRecord();
  big.BE16(186, 0xFFFF);
  const Opened b = OpenJd(dir, big, Gen());
  EXPECT_EQ(b.play->GetBlockCount(), 16);
  EXPECT_EQ(b.play->GetTotalFrames(), 250);
  EXPECT_EQ(b.play->GetFirstFrame(40), 0);
  EXPECT_EQ(b.play->GetLastFrame(40), -1);
  std::string list = b.play->GetTriggerTimeList();
  EXPECT_EQ(list.substr(0, 3), "16/");
}

TEST(JdPlay, TriggerModesAndRecordingMethods) {
  TempDir dir;
  struct Case {
    uint16_t trigger, count;
    uint32_t flags;
    uint16_t block1Flags;
    int16_t mode, method;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0x8001, 3, 0, 0, 4, 2, "BURST"},   // burst mark with several blocks
      {0x8001, 1, 0, 0, 1, 0, "CENTER"},  // the mark alone does not make a burst
      {0x0003, 3, 2, 0, 3, 4, "CUSTOM"},  // several blocks, flag bit 1
      {0x0002, 3, 0, 0, 2, 3, "END"},
      {0x0000, 1, 0, 1, 0, 1, "START"},   // event block in a one-block recording
      {0x0006, 1, 0, 0, -1, 0, "???"},
  };
  for (const Case& c : cases) {
    RecordBuilder r = JdRecord();
    r.BE16(162, c.trigger).BE16(186, c.count).BE32(188, c.flags).BE16(E(1) + 30, c.block1Flags);
    const Opened o = OpenJd(dir, r, Gen());
    EXPECT_EQ(o.play->GetTriggerMode(), c.mode) << c.trigger;
    EXPECT_EQ(o.play->GetRecMethod(), c.method) << c.trigger;
    EXPECT_EQ(o.play->GetTriggerModeText(), c.text) << c.trigger;
    EXPECT_EQ(o.play->IsKHedSyncMode(), c.mode == 4);
  }
}

TEST(JdPlay, ImageSettingsPresetsAndShutter) {
  TempDir dir;
  const Opened o = OpenJd(dir, JdRecord(), Gen("jdp5"));
  const JdPlay& p = *o.play;
  EXPECT_EQ(p.GetWhiteBalance(), 3);
  EXPECT_EQ(p.GetGamma(), 2);
  EXPECT_EQ(p.GetEnhance(), 6);
  EXPECT_EQ(p.GetGain(), 6);
  EXPECT_EQ(p.GetChroma(), 150);
  EXPECT_EQ(p.GetKnee(), 1);
  EXPECT_EQ(p.GetLutSel(), -1);
  // Empty preset words take their defaults; kind 2 reads the word at 1604.
  EXPECT_EQ(p.GetWBGainR(2), 336);
  EXPECT_EQ(p.GetWBGainB(2), 180);
  EXPECT_EQ(p.GetWBGainR(1), 282);
  EXPECT_EQ(p.GetWBGainB(3), 157);
  EXPECT_EQ(p.GetWBGainG(3), 128);
  EXPECT_EQ(p.GetWBGainR(4), 0x40 << 2);
  EXPECT_EQ(p.GetWBGainB(4), 0x10 << 1);
  EXPECT_EQ(p.GetShutterSpeed(), 5000);
  EXPECT_EQ(p.GetShutterCode(), -2);
  EXPECT_EQ(p.GetExposureTiming(), 1);
  EXPECT_EQ(p.GetExposureTiming2(), 1);
  EXPECT_TRUE(p.GetAEMode());
  EXPECT_EQ(p.GetAELevel(), 40);
  EXPECT_EQ(p.GetAEArea(), 2);
  EXPECT_EQ(p.GetAERateLow(), 0x1111);
  EXPECT_EQ(p.GetAERateHigh(), 2);
  EXPECT_FALSE(p.HasESTMode());  // bit 5 of the second flag word set
  EXPECT_FALSE(p.GetESTFlag());

  struct Shutter {
    int16_t code;
    uint16_t flags2;
    int32_t speed, coded;
  };
  const std::vector<Shutter> shutters = {
      {0, 0, 0, 0}, {1, 0, 1000, -2}, {8, 0, 200000, -2}, {9, 0, -1, -11},
      {-9999, 0, -9999, -11}, {2, 0x0008, -9999, -11}, {2, 0x0800, 2000, -2}};  // 0x0800: byte 1594
  for (const Shutter& s : shutters) {
    RecordBuilder r = JdRecord();
    r.BE16(1590, static_cast<uint16_t>(s.code)).BE16(1594, s.flags2);
    const Opened q = OpenJd(dir, r, Gen());
    EXPECT_EQ(q.play->GetShutterSpeed(), s.speed) << s.code;
    EXPECT_EQ(q.play->GetShutterCode(), s.coded) << s.code;
    EXPECT_EQ(q.play->GetLutSel(), 0);
  }
}

TEST(JdPlay, ImageIntensifierConditions) {
  TempDir dir;
  RecordBuilder r = JdRecord();
  r.BE16(1594, 0x0008).BE32(188, 0x1C).BE16(192, 4).BE16(194, (25 << 4) | 6);
  r.BE16(196, 1).BE16(198, 2).BE16(200, 3).BE16(1630, 9).BE16(1640, (5 << 4) | 3);
  r.BE16(1642, 12).BE16(1644, 55);
  const Opened o = OpenJd(dir, r, Gen());
  const JdPlay& p = *o.play;
  EXPECT_EQ(p.IsIISupported(), 1);
  EXPECT_EQ(p.GetIIGate(), 5000000);          // 5 with 3 digits of seconds
  EXPECT_EQ(p.GetIIExposureInterval(), 25000);  // 25 with 6 digits
  EXPECT_EQ(p.GetIIExposureCount(), 4);
  EXPECT_EQ(p.GetIIGain(), 55);
  EXPECT_EQ(p.GetIIExposure(), 1);
  EXPECT_EQ(p.GetIIProtect(), 1);
  EXPECT_EQ(p.GetIIAutoShutDown(), 1);
  EXPECT_EQ(p.GetIIWarningLevel(), 1);
  EXPECT_EQ(p.GetIIProtectLevel(), 2);
  EXPECT_EQ(p.GetIITimeoutProtect(), 3);
  EXPECT_EQ(p.GetShutterSpeed(), -9999);

  RecordBuilder coded = JdRecord();
  coded.BE16(1594, 0x0008).BE16(1630, 2).BE16(1642, 3);
  const Opened c = OpenJd(dir, coded, Gen());
  EXPECT_EQ(c.play->GetIIGate(), 1000);
  EXPECT_EQ(c.play->GetIIGain(), 30);
  // Bit 3 of the word's high byte (1594) is not the intensifier's flag.
  RecordBuilder highByte = JdRecord();
  highByte.BE16(1594, 0x0800).BE16(194, (25 << 4) | 6);
  for (const RecordBuilder& without : {JdRecord(), highByte}) {
    const Opened none = OpenJd(dir, without, Gen());
    EXPECT_EQ(none.play->IsIISupported(), 0);
    EXPECT_EQ(none.play->GetIIGate(), -1);
    EXPECT_EQ(none.play->GetIIExposureInterval(), -1);
  }
}

TEST(JdPlay, StoredTimeTextsAndLists) {
  TempDir dir;
  const Opened o = OpenJd(dir, JdRecord(), Gen());
  const JdPlay& p = *o.play;
  const PlayTextContext ctx = Context(o);
  EXPECT_EQ(p.GetBlockTimeText(ctx, 1), "2026/03/14 15:09:10 265 420");
  EXPECT_EQ(p.GetBlockTimeCode(ctx, 2), "260314150920 265 420");
  EXPECT_EQ(p.GetBlockInfoText(ctx),
            "3/0 260314150900 265 420 -10..99/1 260314150910 265 420 100..199"
            "/2 260314150920 265 420 300..399");
  EXPECT_EQ(p.GetPlayRangeText(ctx),
            "3/0 260314150900 265 420 0..99/1 260314150910 265 420 100..149"
            "/2 260314150920 265 420 300..399");
  EXPECT_EQ(p.GetOffsetRangeText(ctx), p.GetPlayRangeText(ctx));
  EXPECT_EQ(p.GetOffsetRangeTextAlt(ctx, 9), p.GetPlayRangeText(ctx));
  EXPECT_EQ(p.GetTriggerTimeList(),
            "3/0 260314150900 265 420/1 260314150910 265 420/2 260314150920 265 420");
  // 420/840 ms is 500 us exactly.
  EXPECT_EQ(p.GetBlockInfoTextExact(ctx).substr(0, 34), "3/0 260314150900 265 500 000 -10..");
  EXPECT_EQ(p.GetPlayRangeTextExact(ctx).substr(0, 31), "3/0 260314150900 265 500 000 0.");
  EXPECT_EQ(p.GetEventFrameList(), "100 ");
  EXPECT_EQ(p.GetEventInfo(), "1/100 260314150910 265 420/");
}

TEST(JdPlay, FrameTimeAndExposure) {
  TempDir dir;
  const Opened o = OpenJd(dir, JdRecord(), Gen());
  const PlayTextContext ctx = Context(o);
  int32_t n = 0, d = 0;
  // 1500 frames at 1000 per second: 1.5 s after the block time.
  EXPECT_EQ(o.play->GetFrameTimeShutter(ctx, 0, 1500, &n, &d), "2026/03/14 15:09:01 765 420");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(d, 5000);
  EXPECT_EQ(o.play->GetFrameTimeShutter(ctx, 3, 0, &n, &d), "");
  EXPECT_EQ(o.play->GetFrameTimeShutterExact(ctx, 0, -1, &n, &d),
            "2026/03/14 15:09:00 264 500 000");

  RecordBuilder fraction = JdRecord();
  fraction.BE16(1590, 9);
  const Opened f = OpenJd(dir, fraction, Gen());
  f.play->GetFrameTimeShutter(Context(f), 0, 0, &n, &d);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d, 7000);
}

TEST(JdPlay, EventTimeReplacesTheExposureOfBlockZero) {
  TempDir dir;
  RecordBuilder r = JdRecord();
  r.BE16(162, 0).BE16(184, 1).BE16(186, 1).BE32(188, 0);
  RecordBuilder g = Gen();
  g.BE32(336, 0x80u);  // automatic-exposure data
  const Opened o = OpenJd(dir, r, g);
  RecordBuilder etim(64 + 16);
  etim.BE16(50, 1).BE32(64, 1).BE32(68, 40000).S32(72, 10).S32(76, 20);
  const CJdETime events(etim.Build());
  PlayTextContext ctx = Context(o);
  ctx.etime = &events;
  ctx.cutOffset = 5;
  int32_t n = 0, d = 0;
  o.play->GetFrameTimeShutter(ctx, 0, 25, &n, &d);  // 25 - 5 = 20 lies in the range
  EXPECT_EQ(d, 40000);
  o.play->GetFrameTimeShutter(ctx, 0, 26, &n, &d);  // outside: the recorded shutter
  EXPECT_EQ(d, 5000);
  EXPECT_TRUE(o.play->EventTimeCorrectionApplies(o.gen.get()));
  // Without automatic exposure there is no correction.
  r.U8(204, 0);
  const Opened off = OpenJd(dir, r, g);
  off.play->GetFrameTimeShutter(ctx, 0, 25, &n, &d);
  EXPECT_EQ(d, 5000);
}

TEST(JdPlay, BurstBlockTimesAreComputed) {
  TempDir dir;
  RecordBuilder r = JdRecord();
  r.BE16(162, 0x8000);
  r.BE16(E(0) + 2, 3).BE16(E(0) + 28, 1).BE16(E(0) + 30, 0x0004);
  const Opened o = OpenJd(dir, r, Gen());
  ASSERT_EQ(o.play->GetTriggerMode(), 4);
  // Frame-time mode off: block 0 moved to the end of its phase cycle (phase 1 of 4: 2 frames).
  EXPECT_EQ(o.play->GetBlockTimeText(Context(o, 0), 0), "2026/03/14 15:09:00 267 420");
  // Blocks without the phase switch keep their stamp.
  EXPECT_EQ(o.play->GetBlockTimeText(Context(o, 0), 2), "2026/03/14 15:09:20 265 420");
  // Frame-time mode on, several blocks reported (no phase switch): the first rule, the end of
  // the second frame period of the phase less half of 1/5000 s (1680 - 84 ticks).
  EXPECT_EQ(o.play->GetBlockTimeText(Context(o, 1), 0), "2026/03/14 15:09:00 266 756");
}

TEST(JdPlay, ShiftAndCutMoveFramesStampAndCycle) {
  TempDir dir;
  Opened o = OpenJd(dir, JdRecord(), Gen());
  JdPlay& p = *o.play;
  p.ShiftBlock(0, 1000, 5, 4);
  EXPECT_EQ(p.GetRecFirstFrame(0), -5);
  EXPECT_EQ(p.GetPlayRange(0), Range<long>(5, 104));
  EXPECT_EQ(p.GetBlockStamp(0).millisecond, 260);  // 5 ms earlier
  EXPECT_EQ(p.GetCycleCounter(0), 2);               // (3 - 5) mod 4
  BlockStamp s = p.GetBlockStamp(2);
  s.second = 42;
  p.CutBlock(2, 300, s, 7);
  EXPECT_EQ(p.GetPlayRange(2), Range<long>(0, 99));
  EXPECT_EQ(p.GetBlockStamp(2).second, 42);
  p.ShiftEventBlocks(-50);
  EXPECT_EQ(p.GetFirstFrame(1), 50);
  EXPECT_EQ(p.GetFirstFrame(0), 5);
  EXPECT_TRUE(p.IsEventBlock(1));
}

}  // namespace
}  // namespace jd_pkvd_fc
