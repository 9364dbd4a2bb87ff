// The VOKA Eye Detail settings end to end: the VOKA Eye document on the camera stand-in
// through the controller server; a trigger delay typed and applied with Return reaches the
// camera as parameter 6202 and comes back from the controller; a delay out of range, or one the
// camera refuses, leaves the old one on screen and in the camera.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "common/camctl/VokaifManage.h"
#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/tests/VokaStandInFixture.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/Utility/MessagePump.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace pelmora {
namespace {

using namespace platform::window;
using namespace std::chrono_literals;

// The bar's part for one VOKA Eye camera: the controller's events handed to the document.
using V4DetailOnVokaCamera = voka_test::VokaStandInFixture;

TEST_F(V4DetailOnVokaCamera, TriggerDelayReachesTheCameraAndOutOfRangeKeepsTheOldOne) {
  Connect();
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  CurrentParameterSetHosts() = ParameterSetHosts{};
  doc.SetActiveInFrame(true);
  {
    CV4ParameterSetDlg dialog(&doc, nullptr);
    dialog.EnsureInitialised();
    auto type = [&](const std::string& text) {
      SetControlText(&dialog, 1765, text);
      ControlWidget(&dialog, 1765)->setFocus();
      dialog.ApplyEdits(true);
    };
    type("1234.5");
    const std::string kept = doc.GetVokaSettingText();
    EXPECT_EQ(std::atof(kept.c_str()), 1234.5) << kept;
    EXPECT_EQ(ControlText(&dialog, 1765), kept) << "the refresh shows the camera's text";
    // 1234.5 us: 0 s, 1 ms, 234 us, 5 x 100 ns in the camera's four delay words.
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 2), 1u);
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 4), 234u);
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 6), 5u);
    type("16000000");
    EXPECT_EQ(doc.GetVokaSettingText(), kept) << "out of range: nothing sent";
    EXPECT_EQ(ControlText(&dialog, 1765), kept);
    EXPECT_EQ(std::atof(doc.GetVokaSettingText().c_str()), 1234.5);
  }
  CurrentParameterSetHosts() = saved;
}

TEST_F(V4DetailOnVokaCamera, ARefusedTriggerDelayFailsAndLeavesTheOldOne) {
  Connect();
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  CurrentParameterSetHosts() = ParameterSetHosts{};
  doc.SetActiveInFrame(true);
  {
    CV4ParameterSetDlg dialog(&doc, nullptr);
    dialog.EnsureInitialised();
    ASSERT_EQ(doc.SetVokaSettingText("1234.5"), 1);
    const std::string kept = doc.GetVokaSettingText();
    camera.faults().nakAll = true;
    EXPECT_EQ(dialog.SetParam(1765, "99.5"), 0) << "the refusal is reported";
    EXPECT_EQ(doc.GetVokaSettingText(), kept) << "the controller keeps what the camera has";
    EXPECT_EQ(ControlText(&dialog, 1765), kept);
    EXPECT_EQ(doc.SetVokaSettingText("2000"), 0);
    EXPECT_EQ(doc.GetVokaSettingText(), kept);
    camera.faults().nakAll = false;
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 4), 234u);
  }
  CurrentParameterSetHosts() = saved;
}

// "Save Range Mode" shows the camera's mode (PLAY or SETTING), not the save range's frames, when
// the dialog opens and after a parameter notice.
TEST_F(V4DetailOnVokaCamera, SaveRangeModeShowsTheCamerasMode) {
  Connect();
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  CurrentParameterSetHosts() = ParameterSetHosts{};
  doc.SetActiveInFrame(true);
  {
    CV4ParameterSetDlg dialog(&doc, nullptr);
    dialog.EnsureInitialised();
    EXPECT_EQ(ControlText(&dialog, 1214), doc.GetServerModeText());
    ASSERT_EQ(doc.SetServerModeText("SETTING"), 1);
    dialog.OnParamChanged(doc.m_nNode, 1553);
    EXPECT_EQ(ControlText(&dialog, 1214), "SETTING");
    ASSERT_EQ(doc.SetServerModeText("PLAY"), 1);
    dialog.OnParamChanged(doc.m_nNode, 1553);
    EXPECT_EQ(ControlText(&dialog, 1214), "PLAY");
  }
  CurrentParameterSetHosts() = saved;
}

}  // namespace
}  // namespace pelmora
