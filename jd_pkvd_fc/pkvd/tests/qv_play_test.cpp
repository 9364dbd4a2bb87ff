#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

size_t E(int block) { return 180 + 68 * static_cast<size_t>(block); }

// Three blocks with separate recorded, current and play ranges; block 1 marked, block 2 an
// event block (flag bit 0).
RecordBuilder QvRecord() {
  RecordBuilder r(QvPlay::kRecordSize);
  r.CommonHeader("PLAY", 1792, "PLAY", 2);
  r.BE16(144, 12).BE16(160, 0x0003).BE16(162, 4321).BE16(164, 0xFFFE).U8(167, 3).U8(168, 3);
  r.U8(169, 3).U8(170, 3).U8(171, 1).U8(172, 1).U8(173, 4).U8(174, 5).BE32(176, 17);
  struct Block {
    int32_t rf, rl, f, l, pf, pl;
    uint16_t flags;
  };
  const Block blocks[3] = {{-20, 79, -10, 79, -5, 50, 0}, {100, 199, 100, 150, 110, 120, 0x08},
                           {300, 399, 300, 399, 300, 399, 0x01}};
  for (int b = 0; b < 3; ++b) {
    const Block& k = blocks[b];
    r.BE16(E(b) + 2, 5).S32(E(b) + 4, k.rf).S32(E(b) + 8, k.rl).S32(E(b) + 12, k.f);
    r.S32(E(b) + 16, k.l).S32(E(b) + 20, k.pf).S32(E(b) + 24, k.pl).BE16(E(b) + 36, k.flags);
    r.Stamp(E(b) + 40, 2026, 3, 14, 10, 20, static_cast<uint8_t>(30 + b), 123, 456);
  }
  for (int b = 3; b < 16; ++b) r.S32(E(b) + 8, -1).S32(E(b) + 16, -1).S32(E(b) + 24, -1);
  r.Chars(1268, "qv comment");
  r.BE32(1540, 1000).BE16(1544, 640).BE16(1546, 480).BE32(1588, 614400).BE32(1600, 1000);
  r.BE32(1536 + 64, 1000);  // the frame-size block's largest shutter value (same word)
  r.BE16(1614, 90).U8(1620, 2).U8(1621, 0xFF).U8(1622, 3).U8(1623, 6).U8(1624, 100).U8(1625, 1);
  r.U8(1629, 2).U8(1630, 7).BE32(1664, 1000000).BE32(1668, 250).BE16(1672, 1);
  r.BE16(1674, 0).BE16(1676, 9).BE16(1692, 45).U8(1694, 1).U8(1695, 33).U8(1713, 4);
  r.U8(1720, 1).U8(1721, 2).U8(1722, 3).U8(1746, 0x26).BE16(1750, 3).BE32(1780, 500);
  return r;
}

struct Opened {
  std::unique_ptr<QvGen> gen;
  std::unique_ptr<QvPlay> play;
  std::unique_ptr<QvFsz> fsz;
};

Opened OpenQv(const TempDir& dir, const RecordBuilder& play, const char* device = "qva0") {
  RecordBuilder gen(512);
  gen.CommonHeader("GENP", 512, "GEN ").Chars(80, device);
  const std::string path = dir.File("qv.pkv");
  PkvdFileBuilder().Add("GENP", 0x30000, gen.Build()).Add("PLAY", 0x30000, play.Build()).WriteTo(path);
  IPKVD file(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  Opened o;
  file.ReadSection(Fcc("GENP"), data, version, true);
  o.gen = std::make_unique<QvGen>(data, version);
  file.ReadSection(Fcc("PLAY"), data, version, true);
  o.play = std::make_unique<QvPlay>(data, version, o.gen->GetDrpType());
  o.fsz = std::make_unique<QvFsz>(std::span<const uint8_t>(data).subspan(1536, 84), false);
  return o;
}

TEST(QvPlay, BlocksAndThreeKindsOfRange) {
  TempDir dir;
  Opened o = OpenQv(dir, QvRecord());
  QvPlay& p = *o.play;
  EXPECT_EQ(p.GetBlockCount(), 3);
  EXPECT_EQ(p.GetRecordedBlockCount(), 3);
  EXPECT_EQ(p.GetTotalFrames(), 90 + 51 + 100);
  EXPECT_EQ(p.GetFirstFrame(-1), -10);
  EXPECT_EQ(p.GetLastFrame(-1), 399);
  EXPECT_EQ(p.GetRecFirstFrame(-1), -20);
  EXPECT_EQ(p.GetRecLastFrame(-1), 399);
  EXPECT_EQ(p.GetPlayRange(1), Range<long>(110, 120));
  EXPECT_EQ(p.GetPlayRange(-1), Range<long>(-5, 399));
  EXPECT_EQ(p.GetFrameLength(), 614400);
  p.SetPlayFirst(-1, 115);
  EXPECT_TRUE(p.GetPlayRange(0).IsEmpty());
  EXPECT_EQ(p.GetPlayRange(1), Range<long>(115, 120));
  EXPECT_EQ(p.GetFirstFrame(0), -10);  // the current range is a separate field
  p.SetPlayLast(1, 118);
  EXPECT_TRUE(p.GetPlayRange(2).IsEmpty());
  p.SetLastFrame(0, 20);
  EXPECT_EQ(p.GetPlayRange(0), Range<long>());
  EXPECT_EQ(Range<long>(p.GetFirstFrame(0), p.GetLastFrame(0)), Range<long>(-10, 20));
  EXPECT_EQ(p.GetLastFrame(1), -1);

  RecordBuilder big = QvRecord();
  big.U8(169, 200).U8(168, 0);
  const Opened b = OpenQv(dir, big);
  EXPECT_EQ(b.play->GetBlockCount(), 16);
  EXPECT_EQ(b.play->GetNumBlocks(), 1);
  EXPECT_EQ(b.play->GetFirstFrame(-1), -10);
}

TEST(QvPlay, StoredConditions) {
  TempDir dir;
  const Opened o = OpenQv(dir, QvRecord());
  const QvPlay& p = *o.play;
  EXPECT_EQ(p.GetSceneNumber(), 12);
  EXPECT_EQ(p.GetComment(), "qv comment");
  EXPECT_EQ(p.GetModelNumber(), 4321);
  EXPECT_FALSE(p.IsKHedModel());
  EXPECT_EQ(p.GetSensorTemperature(), -2);
  EXPECT_EQ(p.GetRecMethod(), 3);
  EXPECT_EQ(p.GetTriggerMode(), 3);
  EXPECT_EQ(p.GetTriggerModeText(), "CUSTOM");
  EXPECT_EQ(p.GetTriggerValue(), 17);
  EXPECT_EQ(p.GetFrameHeaderType(), 3);
  EXPECT_EQ(p.GetExposureTiming(), 1);
  EXPECT_EQ(p.GetExposureCompat(), 1);
  EXPECT_EQ(p.GetExpPhase(), 90);  // compatibility mode 1: the word at 1614
  EXPECT_TRUE(p.GetAEMode());
  EXPECT_EQ(p.GetAEArea(), 4);
  EXPECT_EQ(p.GetAELevelCode(), 5);
  EXPECT_EQ(p.GetWhiteBalance(), 2);
  EXPECT_EQ(p.GetGamma(), -1);
  EXPECT_EQ(p.GetChroma(), 100);
  EXPECT_EQ(p.GetDresMode(), 2);
  EXPECT_STREQ(p.GetDresModeText(), "MID");
  EXPECT_EQ(p.GetBBSel(), 7);
  EXPECT_EQ(p.GetAuxFlag(), 1);
  EXPECT_EQ(p.GetLutSel(), 2);
  EXPECT_EQ(p.GetTimeStampStatus(), 1);
  EXPECT_EQ(p.GetLiveRotate(), 180);
  EXPECT_EQ(p.GetLiveFlip(), 2);
  EXPECT_TRUE(p.GetImageTrigMode());
  EXPECT_EQ(p.GetImageTrigLevel(), 33);
  int16_t words[9];
  uint8_t bytes[6];
  EXPECT_TRUE(p.GetInfoWords(words));
  EXPECT_EQ(words[1], 9);
  EXPECT_TRUE(p.GetInfoBytes(bytes));
  EXPECT_EQ(bytes[1], 4);
  EXPECT_EQ(p.GetFrameInfoMode(), 0);
  EXPECT_EQ(p.GetCameraTimeTypeText(), "IRIG/K-HUB Time");
  EXPECT_EQ(p.GetCameraSyncText(), "Internal");
  EXPECT_EQ(p.GetFrameRateText(), "1000");
  EXPECT_EQ(p.GetFrameStraddlingText(), "OFF");
  EXPECT_EQ(p.GetVariableFrameRateText(), "OFF");
}

TEST(QvPlay, ShutterSpeedRules) {
  TempDir dir;
  struct Case {
    int32_t value;
    int8_t code;
    int32_t speed;
  };
  const std::vector<Case> cases = {{-2, 3, 0},     {-1, 3, -1},  {-7, 3, -1},   {4000, 3, 4000},
                                   {0, 0, 0},      {0, 2, 250},  {0, 12, 333000}, {0, 13, -1},
                                   {0, -1, -1}};
  for (const Case& c : cases) {
    RecordBuilder r = QvRecord();
    r.S32(1736, c.value).U8(1626, static_cast<uint8_t>(c.code));
    EXPECT_EQ(OpenQv(dir, r).play->GetShutterSpeed(), c.speed) << c.value << "/" << int{c.code};
  }
}

TEST(QvPlay, ShutterTexts) {
  TempDir dir;
  struct Case {
    int32_t value;
    uint32_t numerator, denominator;
    uint8_t est;
    const char* text;
  };
  const std::vector<Case> cases = {
      {-2, 0, 0, 0, "OPEN"},
      {-2, 0, 0, 1, "1000us"},  // external exposure: the frame's longest exposure
      {-1, 250, 1000000, 0, "250us"},
      {-1, 1500, 1000000000, 0, "1.5us"},
      {-1, 1, 0, 0, "?us"},
      {2500, 0, 0, 0, "2.5k"},
  };
  for (const Case& c : cases) {
    RecordBuilder r = QvRecord();
    r.S32(1736, c.value).BE32(1668, c.numerator).BE32(1664, c.denominator).U8(1628, c.est);
    const Opened o = OpenQv(dir, r);
    EXPECT_EQ(o.play->GetShutterText(0, o.fsz.get()), c.text) << c.text;
  }
}

TEST(QvPlay, CameraHeadAndTimeConditions) {
  TempDir dir;
  RecordBuilder ys = QvRecord();
  ys.BE16(160, 0x0023).BE16(162, 6001).U8(1628, 0x31).U8(1747, 0x01);
  const Opened y = OpenQv(dir, ys);
  EXPECT_EQ(y.play->GetCamHeadDrpPortText(), "3,4,5,6");
  EXPECT_EQ(y.play->GetCamHeadTypeText(), "YS-HED");
  EXPECT_EQ(y.play->GetCamHeadNoText(), "3");
  EXPECT_TRUE(y.play->IsKHedModel());
  EXPECT_TRUE(y.play->IsKHedCutExempt());
  EXPECT_EQ(y.play->GetCameraSyncText(), "A-EST");
  EXPECT_EQ(y.play->GetFrameRateText(), "EST1");
  EXPECT_EQ(y.play->GetESTMode(), 1);
  EXPECT_EQ(y.play->GetEST1Polarity(), 1);
  EXPECT_EQ(y.play->GetEST2Polarity(), 1);
  EXPECT_EQ(y.play->GetExposureCompat(), 0);  // exempt head with advanced external sync
  EXPECT_EQ(y.play->GetFrameInfoMode(), 2);

  RecordBuilder q = QvRecord();
  q.BE16(160, 0x0013).U8(1628, 0x04);
  const Opened h = OpenQv(dir, q);
  EXPECT_EQ(h.play->GetCamHeadDrpPortText(), "3");
  EXPECT_EQ(h.play->GetCamHeadTypeText(), "Q-HED");
  EXPECT_EQ(h.play->GetCameraSyncText(), "EST");
  EXPECT_FALSE(h.play->IsKHedCutExempt());

  // Trigger reset wins over frame straddling.
  RecordBuilder reset = QvRecord();
  reset.U8(1747, 0x14);
  const Opened t = OpenQv(dir, reset);
  EXPECT_FALSE(t.play->IsFrameStraddling());
  EXPECT_EQ(t.play->GetCameraTimeTypeText(), "Trigger Reset");
  EXPECT_EQ(t.play->GetExposureCompat(), 0);

  RecordBuilder straddle = QvRecord();
  straddle.U8(1747, 0x10);
  const Opened s = OpenQv(dir, straddle);
  EXPECT_TRUE(s.play->IsFrameStraddling());
  EXPECT_EQ(s.play->GetFrameStraddlingText(), "ON");
  EXPECT_EQ(s.play->GetEffectiveDresMode(), 0);
  EXPECT_STREQ(s.play->GetDresModeText(), "OFF");
  EXPECT_FALSE(s.play->GetAEMode());
  EXPECT_EQ(s.play->GetExpPhase(), 45);  // compatibility 0: the stored value

  RecordBuilder vfr = QvRecord();
  vfr.U8(1747, 0x20);
  EXPECT_EQ(OpenQv(dir, vfr).play->GetVariableFrameRateText(), "1000pps,500,250pps");
  vfr.U8(167, 7);  // one continuous recording: no variable rate
  EXPECT_EQ(OpenQv(dir, vfr).play->GetVariableFrameRateText(), "OFF");
  EXPECT_TRUE(OpenQv(dir, vfr).play->IsKHedSyncMode());

  RecordBuilder hub = QvRecord();
  hub.BE32(1528, 0).BE32(1532, 5);
  EXPECT_EQ(OpenQv(dir, hub).play->GetCameraTimeTypeText(), "QV-HUB Time");
  // 2 days 3:04:05.006007 with the high word in use.
  const uint64_t us = ((2 * 24 + 3) * 3600ull + 4 * 60 + 5) * 1000000ull + 6007;
  hub.BE32(1528, static_cast<uint32_t>(us >> 32)).BE32(1532, static_cast<uint32_t>(us));
  const QvPlay::HubTimeOffset split = OpenQv(dir, hub).play->GetHubTimeOffset();
  EXPECT_EQ(split.days, 2u);
  EXPECT_EQ(split.hours, 3u);
  EXPECT_EQ(split.minutes, 4u);
  EXPECT_EQ(split.seconds, 5u);
  EXPECT_EQ(split.milliseconds, 6u);
  EXPECT_EQ(split.microseconds, 7u);
  RecordBuilder internal = QvRecord();
  internal.U8(1720, 0);
  EXPECT_EQ(OpenQv(dir, internal).play->GetCameraTimeTypeText(), "Internal Time");
}

class AddHour : public BlockTimeCorrection {
 public:
  explicit AddHour(int hours) : m_hours(hours) {}
  bool Correct(BlockStamp& s) const override {
    s.hour = static_cast<uint8_t>(s.hour + m_hours);
    if (m_hours > 100) s.year = 1800;
    return true;
  }

 private:
  int m_hours;
};

TEST(QvPlay, TimeTextsAndLists) {
  TempDir dir;
  const Opened o = OpenQv(dir, QvRecord());
  const QvPlay& p = *o.play;
  PlayTextContext ctx;
  ctx.gen = o.gen.get();
  EXPECT_EQ(p.GetBlockTimeTextShort(ctx, 1), "2026/03/14 10:20:31 123 456");
  EXPECT_EQ(p.GetTriggerTimeText(2), "2026/03/14 10:20:32.123456");
  EXPECT_EQ(p.GetTriggerTimeList(),
            "3/0 260314102030 123 456/1 260314102031 123 456/2 260314102032 123 456");
  EXPECT_EQ(p.GetOffsetRangeText(ctx),
            "3/0 260314102030 123 456 -10..79/1 260314102031 123 456 100..150"
            "/2 260314102032 123 456 300..399");
  EXPECT_EQ(p.GetBlockInfoItemText(AddHour(1), 1), "/1 260314112031 123 456 100..199");
  EXPECT_EQ(p.GetPlayRangeItemText(AddHour(1), 1), "/1 260314112031 123 456 110..120");
  EXPECT_EQ(p.GetBlockInfoItemText(AddHour(200), 1), "");  // year below 1900 refused
  EXPECT_EQ(p.GetEventFrameList(), "100 ");
  EXPECT_EQ(p.GetEventInfo(), "1/100 260314102031 123 456/");
  EXPECT_EQ(p.GetRecOffsetText(0, 42), "+00000042");
  EXPECT_EQ(p.GetPlayOffsetText(0, -5), "-00000005");
  EXPECT_EQ(p.GetEventOffsetText(0, 0), "+00000000");
}

TEST(QvPlay, ShiftsAndCuts) {
  TempDir dir;
  RecordBuilder r = QvRecord();
  r.Stamp(E(1) + 40, 1970, 1, 1, 0, 0, 0, 0, 0);
  Opened o = OpenQv(dir, r);
  QvPlay& p = *o.play;
  p.ShiftBlock(0, 1000, 10, 0);
  EXPECT_EQ(p.GetRecFirstFrame(0), -10);
  EXPECT_EQ(p.GetFirstFrame(0), 0);
  EXPECT_EQ(p.GetPlayFirst(0), 5);
  EXPECT_EQ(p.GetBlockStamp(0).millisecond, 113);
  EXPECT_EQ(p.GetBlockStamp(0).fraction, 456);
  // A stamp on the first day of the epoch moves and keeps its year.
  p.ShiftBlockPartly(1, 1000, -1, 0, 0);
  const BlockStamp epoch = p.GetBlockStamp(1);
  EXPECT_EQ(epoch.year, 1970);
  EXPECT_EQ(epoch.millisecond, 1);
  EXPECT_EQ(p.GetFirstFrame(1), 100);  // current range stays
  EXPECT_EQ(p.GetRecFirstFrame(1), 99);
  p.ShiftEventBlocks(5);
  EXPECT_EQ(p.GetFirstFrame(2), 305);
  EXPECT_EQ(p.GetPlayLast(2), 404);
  BlockStamp s = p.GetBlockStamp(2);
  s.minute = 59;
  p.CutBlock(2, s, 305, 0);
  EXPECT_EQ(p.GetPlayRange(2), Range<long>(0, 99));
  EXPECT_EQ(p.GetBlockStamp(2).minute, 59);
}

TEST(QvPlay, FrameTimeThroughTheFrameInformation) {
  TempDir dir;
  RecordBuilder r = QvRecord();
  // Shutter 1/10000 s (the code names no table entry), exposure phase 0.
  r.U8(171, 0).U8(1626, 5).S32(1736, 10000).BE16(1692, 0);
  r.Stamp(E(0) + 40, 2026, 3, 14, 10, 20, 30, 0, 250);
  const Opened o = OpenQv(dir, r);
  PlayTextContext ctx;
  ctx.gen = o.gen.get();
  // Start placement: the next frame boundary after the 100 us exposure window, 3 frames, and
  // half the exposure: 1 ms + 3 ms + 50 us.
  EXPECT_EQ(o.play->GetFrameTimeText(ctx, 0, 3), "2026/03/14 10:20:30 004 050");
  ctx.frameTimeMode = 1;
  EXPECT_EQ(o.play->GetBlockTimeTextShort(ctx, 0), "2026/03/14 10:20:29 991 050");  // frame -10
  EXPECT_EQ(o.play->GetFrameTimeText(ctx, 16, 0), "__.__.__.______");
  RecordBuilder none = r;
  none.BE16(E(0) + 2, 0);
  EXPECT_EQ(OpenQv(dir, none).play->GetFrameTimeText(ctx, 0, 3), "__.__.__.______");
  // Shutter code 0: the camera's longest exposure (997 us within the period), placed with the
  // stored exposure phase of 45 degrees: -125 us + 3 ms + 498.4 us.
  RecordBuilder open = r;
  open.U8(1626, 0).BE16(1692, 45);
  ctx.frameTimeMode = 0;
  EXPECT_EQ(OpenQv(dir, open).play->GetFrameTimeText(ctx, 0, 3), "2026/03/14 10:20:30 003 373");
}

}  // namespace
}  // namespace jd_pkvd_fc
