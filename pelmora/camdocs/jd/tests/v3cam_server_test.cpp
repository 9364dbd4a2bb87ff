// The JD document against the V3 control (created by its ProgID from a temporary registry
// store) and the V3 camera stand-in on a loopback address of its own, bound by the control bar:
// the camera connects and reads READY, settings written are read back as texts, View, Arm and
// Rec walk the mode texts back to READY with a recording, the play range is set and read back
// with the block list following the range list, and a silent camera ends a command with 0 while
// a second command meanwhile is refused.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

namespace jdid = pelmora::jdid;

constexpr int kShortCommandTimeoutMs = 1500;

class JdDocOnV3Camera : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    v3cam::Options options;
    options.deviceType = "jdt4";
    options.jdBlocks = 1;
    options.jdFramesPerBlock = 8;
    Connect(options, 60, "camA", "v3nodes");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bar->ZeloCtl().HasControl());
    ASSERT_EQ(doc->Controller(), &bar->ZeloCtl());
    doc->m_bCameraAttached = 1;
  }
  // The camera's mode as the document reads it after an inquiry.
  std::string Mode() {
    doc->InquireParam(jdid::kMode);
    doc->RefreshStateText();
    return doc->GetStateString();
  }
};

TEST_F(JdDocOnV3Camera, SettingsAreWrittenAndReadBackAsTexts) {
  EXPECT_EQ(doc->GetDocType(), 6);
  EXPECT_EQ(Mode(), "READY");
  EXPECT_EQ(doc->SetGainText("+6db"), 1);
  EXPECT_EQ(doc->GetRecGainText(), "+6db");
  EXPECT_EQ(doc->SetWhiteBalanceText("5000K"), 1);
  EXPECT_EQ(doc->GetRecWhiteBalanceText(), "5000K");
  EXPECT_EQ(doc->SetShutterText("2k"), 1);
  EXPECT_EQ(doc->GetParamLong(jdid::kRecShutter), 2000);
  EXPECT_EQ(doc->GetRecShutterText(), "2k");
  // The camera's custom shutter in microseconds: its information text and denominator.
  camera->Commands().SetValue("G_SHUTINFO", 0, "1 5 10");
  camera->Commands().SetValue("R_SH_CUSTOM", 1, "1000000");
  ASSERT_EQ(doc->InquireParam(jdid::kShutterInfo), 1);
  // R_SH_CUSTOM answers the numerator and the denominator in one reply: the inquiry ends with both.
  ASSERT_EQ(doc->InquireParam(jdid::kRecCustomShutter), 1);
  ASSERT_EQ(doc->GetParamLong(jdid::kRecCustomShutterDen), 1000000);
  doc->RefreshShutterInfo();
  ASSERT_NE(doc->m_shutterValues.valid, 0) << doc->GetParamText(jdid::kShutterInfo);
  EXPECT_EQ(doc->SetShutterText("10us"), 1);
  EXPECT_EQ(doc->GetParamLong(jdid::kRecCustomShutter), 10);
  EXPECT_EQ(doc->GetParamLong(jdid::kRecShutter), -1);
  EXPECT_EQ(doc->GetRecShutterText(), "10us");
  CurrentZeloDocOptions().enableIISensor = 1;
  EXPECT_EQ(doc->SetRecListText("10us"), 1);
  EXPECT_EQ(doc->GetParamLong(jdid::kRecGate), 10000);
  EXPECT_EQ(doc->GetRecTimeValueText(), "10us");
  CurrentZeloDocOptions().enableIISensor = 0;
}

TEST_F(JdDocOnV3Camera, ModeCommandsWalkBackToReadyWithARecording) {
  EXPECT_EQ(doc->ViewAndWait(), 1);
  EXPECT_EQ(Mode(), "VIEW");
  EXPECT_EQ(doc->ArmAndWait(), 1);
  EXPECT_EQ(Mode(), "ARM");
  EXPECT_EQ(doc->RecAndWait(), 1);
  ASSERT_TRUE(PumpUntil([this] { return Mode() == "READY"; }));
  // The control bar inquires every setting after a recording.
  ASSERT_TRUE(doc->Controller()->InqAll2AndWait(1));
  EXPECT_FALSE(doc->IsMemoryEmpty());

  // The play range of the first block, set and read back; the block list follows the
  // camera's range list.
  doc->SetCommandTimeout(kShortCommandTimeoutMs * 4);
  doc->RefreshBlockInfo();
  ASSERT_GE(doc->GetBlockList().GetCount(), 1) << doc->GetSegmentInfoText();
  const SBIITEM first = doc->GetBlockList().GetBlock(0);
  ASSERT_GE(first.blockNo, 0) << doc->GetSegmentInfoText();
  const int32_t begin = first.recStart + 1, last = first.recEnd - 1;
  EXPECT_TRUE(doc->BlockControl().SetBlockPlayRange(first.blockNo, begin, last));
  FramePos start, end;
  ASSERT_TRUE(doc->ReadPlayRange(start, end)) << doc->GetRangeListText();
  EXPECT_EQ(start, (FramePos{first.blockNo, begin})) << doc->GetRangeListText();
  EXPECT_EQ(doc->RefreshRangeList(), 1);
  EXPECT_EQ(doc->GetBlockList().GetBlock(0).GetStartFrame(), begin);
  EXPECT_EQ(doc->GetBlockList().GetBlock(0).GetEndFrame(), last);
  EXPECT_EQ(doc->GetDownloadFrameCount(false), end.frame - begin + 1);

  // One end at a time, each confirmed by the control within the shortened time-out.
  EXPECT_TRUE(doc->BlockControl().SetBlockPlayStart(first.blockNo, begin + 1));
  EXPECT_TRUE(doc->BlockControl().SetBlockPlayEnd(first.blockNo, last - 1));
  EXPECT_EQ(doc->RefreshRangeList(), 1);
  EXPECT_EQ(doc->GetBlockList().GetBlock(0).GetStartFrame(), begin + 1) << doc->GetRangeListText();
  EXPECT_EQ(doc->GetBlockList().GetBlock(0).GetEndFrame(), last - 1) << doc->GetRangeListText();
}

TEST_F(JdDocOnV3Camera, ANewFrameSizeFirstSendsTheNearestListedRate) {
  CurrentZeloDocOptions().frameRatePriority = 0;
  ASSERT_TRUE(doc->Controller()->InqAll2AndWait(1));
  std::vector<std::string> sizes;
  ASSERT_EQ(doc->GetFrameSizeChoices(sizes), 1) << doc->GetParamText(jdid::kFrameRateTable) << " / "
                                                 << doc->GetParamLong(jdid::kFrameRateTableCount);
  const std::string current = doc->GetFrameSizeText();
  const auto other = std::find_if(sizes.begin(), sizes.end(), [&](const std::string& s) { return s != current; });
  ASSERT_NE(other, sizes.end());
  EXPECT_EQ(doc->SetFrameSizeText(*other), 1);
  EXPECT_EQ(doc->GetFrameSizeText(), *other);
  // The rate now in force is one the table lists for the new size.
  std::vector<std::string> rates;
  ASSERT_EQ(doc->GetRecRateChoices(rates), 1);
  EXPECT_NE(std::find(rates.begin(), rates.end(), doc->GetRecRateText()), rates.end())
      << doc->GetRecRateText();
  CurrentZeloDocOptions().frameRatePriority = 1;
}

TEST_F(JdDocOnV3Camera, ASilentCameraEndsTheCommandAndRefusesASecond) {
  doc->SetCommandTimeout(kShortCommandTimeoutMs);
  camera->HandleCommand("R_SCENE", v3cam::TtHandling::kSilent);
  int second = -1;
  QTimer::singleShot(100, [&] { second = doc->SetGainText("+12db"); });
  EXPECT_EQ(doc->SetScene("7"), 0);
  EXPECT_EQ(second, 0);
  camera->HandleCommand("R_SCENE", v3cam::TtHandling::kAnswer);
  EXPECT_NE(doc->GetRecGainText(), "+12db");
  EXPECT_EQ(doc->Controller()->PendingCode(), 0);
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
