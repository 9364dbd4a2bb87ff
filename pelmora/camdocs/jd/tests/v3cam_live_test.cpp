// The JD document's live switches against the V3 control and its camera stand-in, bound by the
// control bar: in VIEW the camera's stream goes on, the live display waits until the camera's
// live images have arrived (the bar signals each one), holding the bar's live-ignore flag only
// while the display is switched, and goes off again.

#include <gtest/gtest.h>

#include <vector>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

class JdLiveOnV3Camera : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    v3cam::Options options;
    options.deviceType = "jdr6";
    Connect(options, 61, "camL", "v3livenodes");
    if (HasFatalFailure()) return;

    ZeloLiveHosts hosts;
    hosts.options = [] {
      ZeloLiveOptions options;
      options.liveOnDelayMs = 10000;
      options.liveOffDelayMs = 0;
      return options;
    };
    hosts.setLiveIgnore = [this](bool on) {
      bar->SetJdLiveIgnore(on);
      ignoreLog.push_back(on);
    };
    CurrentZeloLiveHosts() = hosts;
  }
  void TearDown() override {
    CurrentZeloLiveHosts() = ZeloLiveHosts{};
    JdOnV3CameraBase::TearDown();
  }

  std::vector<bool> ignoreLog;
};

TEST_F(JdLiveOnV3Camera, TheLiveDisplayWaitsForTheCamerasLiveImages) {
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ASSERT_TRUE(PumpUntil([this] {
    doc->InquireParam(pelmora::jdid::kMode);
    doc->RefreshCameraMode();
    return doc->GetStateString() == "VIEW";
  }));
  ASSERT_EQ(doc->SetLiveImage(true), 1);
  EXPECT_TRUE(doc->GetParamBool(CZeloDoc::kParamLiveStream));
  EXPECT_EQ(doc->SetLive(true, 1, 2), 1) << "two live images arrived";
  EXPECT_TRUE(doc->IsPkvdLive());
  EXPECT_EQ(ignoreLog, (std::vector<bool>{true, false}));
  EXPECT_EQ(doc->SetLive(false, 0, 1), 1);
  EXPECT_FALSE(doc->IsPkvdLive());
  EXPECT_EQ(doc->StopAndWait(), 1);
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
