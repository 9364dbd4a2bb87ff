#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

// A family that supplies only the operations without a default, so every other answer is
// BasePlay's own.
class BarePlay : public BasePlay {
 public:
  uint32_t GetTag() const override { return 0; }
  uint32_t GetRecordLength() const override { return 0; }
  int16_t GetRecordRevision() const override { return 0; }
  int32_t GetTotalFrames() const override { return 0; }
  int32_t GetFirstFrame(int16_t) const override { return 5; }
  int32_t GetLastFrame(int16_t) const override { return 9; }
  void SetFirstFrame(int16_t, int32_t f) override { setFirst = f; }
  void SetLastFrame(int16_t, int32_t f) override { setLast = f; }
  int32_t GetRecFirstFrame(int16_t) const override { return 0; }
  int32_t GetRecLastFrame(int16_t) const override { return 0; }
  void SetRecFirstFrame(int16_t, int32_t) override {}
  void SetRecLastFrame(int16_t, int32_t) override {}
  int32_t flags = 0;
  int32_t GetIIFlags() const override { return flags; }
  int32_t setFirst = 0, setLast = 0;
};

class DummyCorrection : public BlockTimeCorrection {
 public:
  bool Correct(BlockStamp&) const override { return true; }
};

TEST(BasePlayDefaults, AnswerNotRecordedForEveryOperation) {
  const BarePlay p;
  const PlayTextContext ctx;
  const DummyCorrection corr;
  const std::string noTime = "----/--/-- --:--:-- --- ---";
  int32_t n = 7, d = 7;
  const std::vector<std::pair<std::string, std::function<std::string()>>> table = {
      {"false", [&] { return std::string(p.IsKHedModel() ? "true" : "false"); }},
      {"false", [&] { return std::string(p.IsKHedCutExempt() ? "true" : "false"); }},
      {"0..0", [&] { auto r = p.GetBlockRange(); return std::to_string(r.first) + ".." + std::to_string(r.last); }},
      {"5..9", [&] { auto r = p.GetPlayRange(0); return std::to_string(r.first) + ".." + std::to_string(r.last); }},
      {noTime, [&] { return p.GetBlockTimeText(ctx, 0); }},
      {noTime, [&] { return p.GetBlockTimeTextShort(ctx, 0); }},
      {noTime, [&] { return p.GetBlockTimeCode(ctx, 0); }},
      {noTime, [&] { return p.GetBlockTimeCodeShort(ctx, 0); }},
      {"-1", [&] { return std::to_string(p.GetSceneNumber()); }},
      {"", [&] { return p.GetComment(); }},
      {"", [&] { return p.GetBlockInfoItemText(corr, 0); }},
      {"0", [&] { return p.GetBlockInfoTextShort(ctx); }},
      {"0", [&] { return p.GetBlockInfoText(ctx); }},
      {"0", [&] { return p.GetBlockInfoTextRaw(1, 2, 3, 4, 5, 6); }},
      {"0", [&] { return p.GetBlockInfoTextExact(ctx); }},
      {"", [&] { return p.GetPlayRangeItemText(corr, 0); }},
      {"0", [&] { return p.GetPlayRangeTextShort(ctx); }},
      {"0", [&] { return p.GetPlayRangeText(ctx); }},
      {"0", [&] { return p.GetOffsetRangeText(ctx); }},
      {"0", [&] { return p.GetTriggerTimeList(); }},
      {"", [&] { return p.GetFrameTimeText(ctx, 0, 0); }},
      {"", [&] { return p.GetFrameTimeShutter(ctx, 0, 0, &n, &d); }},
      {"", [&] { return p.GetFrameTimeShutterExact(ctx, 0, 0, &n, &d); }},
      {"0", [&] { return std::to_string(p.GetFrameLength()); }},
      {"-1", [&] { return std::to_string(p.GetRecMethod()); }},
      {"-1", [&] { return std::to_string(p.GetAutoExposure()); }},
      {"-1", [&] { return std::to_string(p.GetTriggerMode()); }},
      {"0", [&] { return std::to_string(p.GetTriggerValue()); }},
      {"5", [&] { return std::to_string(p.GetPlayFirst(0)); }},
      {"9", [&] { return std::to_string(p.GetPlayLast(0)); }},
      {"-1", [&] { return std::to_string(p.GetLutSel()); }},
      {"-11", [&] { return std::to_string(p.GetShutterCode()); }},
      {"0", [&] { return std::to_string(p.GetShutterSpeed()); }},
      {"-1", [&] { return std::to_string(p.GetShutterNumerator()); }},
      {"-1", [&] { return std::to_string(p.GetShutterDenominator()); }},
      {"-1", [&] { return std::to_string(p.GetSensorTemperature()); }},
      {"", [&] { return p.GetSyncStatusText(); }},
      {"-1", [&] { return std::to_string(p.GetModelNumber()); }},
      {"", [&] { return p.GetEventFrameList(); }},
      {"0/", [&] { return p.GetEventInfo(); }},
      {"0", [&] { return std::to_string(p.IsMultiBlock()); }},
      {"1", [&] { return std::to_string(p.GetRecordedBlockCount()); }},
      {"1", [&] { return std::to_string(p.GetNumBlocks()); }},
      {"1", [&] { return std::to_string(p.GetBlockCount()); }},
      {"0", [&] { return std::to_string(p.IsKHedSyncMode()); }},
      {"0", [&] { return std::to_string(p.IsRecordType20()); }},
      {"0", [&] { return std::to_string(p.IsBlockRecording()); }},
      {"-1", [&] { return std::to_string(p.GetExposureTiming()); }},
      {"0", [&] { return std::to_string(p.GetAEMode()); }},
      {"0", [&] { return std::to_string(p.GetAERateLow()); }},
      {"0", [&] { return std::to_string(p.GetAERateHigh()); }},
      {"255", [&] { return std::to_string(p.GetAELevel()); }},
      {"255", [&] { return std::to_string(p.GetAEArea()); }},
      {"-1", [&] { return std::to_string(p.GetExposureTiming2()); }},
      {"255", [&] { return std::to_string(p.GetDresMode()); }},
      {"255", [&] { return std::to_string(p.GetEffectiveDresMode()); }},
      {"255", [&] { return std::to_string(p.GetExposureCompatCode()); }},
      {"255", [&] { return std::to_string(p.GetBBSel()); }},
      {"0", [&] { return std::to_string(p.GetImageTrigMode()); }},
      {"255", [&] { return std::to_string(p.GetImageTrigLevel()); }},
      {"0", [&] { return std::to_string(p.GetLiveRotate()); }},
      {"0", [&] { return std::to_string(p.GetLiveFlip()); }},
      {"0", [&] { return std::to_string(p.GetFrameHeaderType()); }},
      {"0", [&] { return std::to_string(p.GetESTFlag()); }},
      {"-1", [&] { return std::to_string(p.GetESTMode()); }},
      {"-1", [&] { return std::to_string(p.GetEST1Polarity()); }},
      {"-1", [&] { return std::to_string(p.GetEST2Polarity()); }},
      {"-1", [&] { return std::to_string(p.GetWhiteBalance()); }},
      {"0", [&] { return std::to_string(p.GetWBGainR(1)); }},
      {"0", [&] { return std::to_string(p.GetWBGainG(1)); }},
      {"0", [&] { return std::to_string(p.GetWBGainB(1)); }},
      {"-1", [&] { return std::to_string(p.GetGain()); }},
      {"-1", [&] { return std::to_string(p.GetEnhance()); }},
      {"-1", [&] { return std::to_string(p.GetGamma()); }},
      {"0", [&] { return std::to_string(p.GetKnee()); }},
      {"-1", [&] { return std::to_string(p.GetChroma()); }},
      {"0", [&] { return std::to_string(p.GetAuxFlag()); }},
      {"0", [&] { return std::to_string(p.IsIISupported()); }},
      {"-1", [&] { return std::to_string(p.GetIIGate()); }},
      {"0", [&] { return std::to_string(p.GetIIExposure()); }},
      {"-1", [&] { return std::to_string(p.GetIIExposureInterval()); }},
      {"-1", [&] { return std::to_string(p.GetIIExposureCount()); }},
      {"-1", [&] { return std::to_string(p.GetIIGain()); }},
      {"0", [&] { return std::to_string(p.GetIIProtect()); }},
      {"0", [&] { return std::to_string(p.GetIIAutoShutDown()); }},
      {"-1", [&] { return std::to_string(p.GetIIWarningLevel()); }},
      {"-1", [&] { return std::to_string(p.GetIIProtectLevel()); }},
      {"-1", [&] { return std::to_string(p.GetIITimeoutProtect()); }},
      {"0", [&] { return std::to_string(p.HasESTMode()); }},
      {"255", [&] { return std::to_string(p.GetAEAreaCode()); }},
      {"255", [&] { return std::to_string(p.GetAELevelCode()); }},
      {"255", [&] { return std::to_string(p.GetTimeStampStatus()); }},
      {"1", [&] { int16_t w[9]; return std::to_string(p.GetInfoWords(w)); }},
      {"1", [&] { uint8_t b[6]; return std::to_string(p.GetInfoBytes(b)); }},
      {"-1", [&] { return std::to_string(p.GetExpPhaseValue()); }},
      {"", [&] { return p.GetCameraSyncText(); }},
      {"", [&] { return p.GetCamHeadDrpPortText(); }},
      {"", [&] { return p.GetCamHeadTypeText(); }},
      {"", [&] { return p.GetCamHeadNoText(); }},
      {"", [&] { return p.GetFrameStraddlingText(); }},
      {"", [&] { return p.GetVariableFrameRateText(); }},
      {"", [&] { return p.GetCameraTimeTypeText(); }},
      {"255", [&] { return std::to_string(p.GetExposureCompat()); }},
      {"0", [&] { return std::to_string(p.IsFrameStraddling()); }},
      {"255", [&] { return std::to_string(p.GetSensorGain()); }},
      {"0", [&] { return std::to_string(p.GetSensorGainSel()); }},
      {"-1", [&] { return std::to_string(p.GetExpPhase()); }},
      {"0", [&] { return std::to_string(p.GetLineSync()); }},
      {"0", [&] { return std::to_string(p.IsBlockMarked(0)); }},
      {"", [&] { return std::string(p.GetDresModeText()); }},
      {"-1", [&] { return p.GetSceneNumberText(); }},
      {"???", [&] { return p.GetTriggerModeText(); }},
      {"frate", [&] { return p.GetFrameRateText(); }},
      {"", [&] { return p.GetShutterText(0, nullptr); }},
      {"shut", [&] { return p.GetShutterLabel(); }},
      {"", [&] { return p.GetCommentText(); }},
      {"tirgtim", [&] { return p.GetTriggerTimeText(0); }},
      {"", [&] { return p.GetRecOffsetText(0, 5); }},
      {"", [&] { return p.GetPlayOffsetText(0, 5); }},
      {"", [&] { return p.GetEventOffsetText(0, 5); }},
      {"12800", [&] { return std::to_string(p.GetLayoutVersion()); }},  // 0x3200
  };
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(table[i].second(), table[i].first) << "row " << i;
  // The frame-time defaults leave the exposure outputs alone.
  EXPECT_EQ(n, 7);
  EXPECT_EQ(d, 7);
}

TEST(BasePlayDefaults, IntensifierBitsAndPlayRangeSettersForward) {
  BarePlay p;
  p.flags = (1 << 2) | (1 << 4);
  EXPECT_EQ(p.GetIIExposure(), 1);
  EXPECT_EQ(p.GetIIProtect(), 0);
  EXPECT_EQ(p.GetIIAutoShutDown(), 1);
  p.SetPlayFirst(0, 3);
  p.SetPlayLast(0, 8);
  EXPECT_EQ(p.setFirst, 3);
  EXPECT_EQ(p.setLast, 8);
}

TEST(BasePlayTexts, RateTextKeepsTheHundredsDigitOnly) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {999, "999"}, {1000, "1k"}, {1050, "1k"}, {1100, "1.1k"}, {2500, "2.5k"}, {333000, "333k"}};
  for (const auto& [speed, text] : cases) EXPECT_EQ(BasePlay::RateText(speed), text) << speed;
}

std::vector<uint8_t> EtimSection(const std::vector<std::array<int64_t, 4>>& entries,
                                 int count = -1) {
  testing::RecordBuilder r(64 + 16 * entries.size());
  r.BE16(50, static_cast<uint16_t>(count < 0 ? entries.size() : count));
  for (size_t i = 0; i < entries.size(); ++i) {
    r.BE32(64 + 16 * i, static_cast<uint32_t>(entries[i][0]));
    r.BE32(68 + 16 * i, static_cast<uint32_t>(entries[i][1]));
    r.S32(72 + 16 * i, static_cast<int32_t>(entries[i][2]));
    r.S32(76 + 16 * i, static_cast<int32_t>(entries[i][3]));
  }
  return r.Build();
}

TEST(EventTime, FirstMatchingRangeInFileOrderGivesTheExposure) {
  const CJdETime e(EtimSection({{1, 1000, -10, 10}, {1, 2000, 0, 20}, {3, 4000, 50, 60}}));
  EXPECT_EQ(e.GetEventCount(), 3);
  uint32_t n = 9, d = 9;
  EXPECT_TRUE(e.GetExposureAt(5, &n, &d));  // overlapping: the first entry wins
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(d, 1000u);
  EXPECT_TRUE(e.GetExposureAt(60, &n, &d));
  EXPECT_EQ(d, 4000u);
  EXPECT_FALSE(e.GetExposureAt(30, &n, &d));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(d, 0u);
  int32_t first = 1, last = 1;
  EXPECT_TRUE(e.GetEvent(1, &first, &last, &n, &d));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 20);
  EXPECT_FALSE(e.GetEvent(3, &first, &last, &n, &d));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
}

TEST(EventTime, ZeroCountAndEmptyObjectAnswerNothing) {
  const CJdETime zero(EtimSection({}));
  uint32_t n = 0, d = 0;
  EXPECT_EQ(zero.GetEventCount(), 0);
  EXPECT_FALSE(zero.GetExposureAt(0, &n, &d));
  const CJdETime empty;
  EXPECT_EQ(empty.GetEventCount(), 0);
  const BaseETime base;
  EXPECT_EQ(base.GetEventCount(), -1);
}

TEST(EventTime, CountBeyondTheSectionIsRefused) {
  // The header announces 5 entries; the section holds 2.
  EXPECT_THROW(CJdETime(EtimSection({{1, 2, 0, 1}, {1, 2, 2, 3}}, 5)), PKVDException);
  EXPECT_THROW(CJdETime(std::vector<uint8_t>(40, 0)), PKVDException);
}

}  // namespace
}  // namespace jd_pkvd_fc
