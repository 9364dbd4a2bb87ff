// The custom frame and variable frame rate dialogs on a WK camera stand-in driven by ZeloV6.so
// from the build: what the operator enters reaches the camera, and the camera's next inquiry
// answers it.
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ui/DialogControls.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/testing/Wk1OnStandIn.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingFactory.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace setdlg_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kFrameWkCommandTimeoutMs = 5000;
// The inquiry of everything takes a few tens of milliseconds on loopback.
constexpr uint32_t kFrameWkInqAllTimeoutMs = 5000;

class FrameDialogsOnWkCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHosts = pelmora::CurrentFrameSettingHosts();
    pelmora::CurrentFrameSettingHosts() = pelmora::FrameSettingHosts{};
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk1 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    camera = std::make_unique<v6cam::V6Camera>(options);
    setLog.Attach(*camera);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, camera->SearchPort());

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    // As in the program, the bar hands a camera's notices to the window that shows it.
    pelmora::ZeloBarHosts hosts;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kFrameWkCommandTimeoutMs);
    ctl->SetInqAllTimeout(kFrameWkInqAllTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) serverConnected = true;
    };
    // The document comes from its template with its frame, as in the program.
    ASSERT_NO_FATAL_FAILURE(pelmora::testing::OpenWk1Document(manager, *bar, 1, wk1, doc));
    ASSERT_EQ(doc->m_pCamCtl, ctl);

    ASSERT_NO_FATAL_FAILURE(pelmora::testing::ConnectOneWkCamera(*ctl, *doc, serverConnected));
    // What the control bar does once a camera is connected.
    ASSERT_TRUE(ctl->InqAllAndWait(1));
    setLog.Clear();
  }
  void TearDown() override {
    pelmora::testing::CloseWk1Document(bar.get(), ctl, wk1, doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    bar.reset();
    camera.reset();
    pelmora::CurrentFrameSettingHosts() = savedHosts;
  }

  pelmora::FrameSettingHosts savedHosts;
  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  pelmora::CWK1Doc* doc = nullptr;
  camdocs_test::CameraSetLog setLog;
  bool serverConnected = false;
  platform::window::MessageBoxScript boxes;
};

TEST_F(FrameDialogsOnWkCamera, CustomFrameReachesTheCamera) {
  ASSERT_EQ(doc->GetRecRateText(), "1000");
  ASSERT_EQ(doc->GetFrameSizeText(), "64x48");
  pelmora::CustomFrmSetWKDlg custom(1, {doc}, 0);
  custom.SetCustomValues(1000, 64, 48, 0);
  custom.SetOpeningState(0, 1000, 64, 48);
  custom.EnsureInitialised();
  // The WK camera's frame is 64 pixels wide and steps its height by 4.
  EXPECT_EQ(custom.maxWidth, 64);
  EXPECT_EQ(custom.maxHeight, 48);
  custom.WriteEntries(2000, 64, 24);
  EXPECT_TRUE(custom.DoOK()) << pelmora::ControlText(&custom, pelmora::CustomFrameSetDlg::kIdError);
  EXPECT_EQ(setLog.Of("R_IFSZC"), (std::vector<std::string>{"R_IFSZC 2000 2000 64x24 64 24 64 24"}));
  // The camera's next inquiry answers the new custom frame, switched on.
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  int32_t rate = 0, width = 0, height = 0;
  ASSERT_TRUE(doc->GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 2000);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 24);
  EXPECT_TRUE(doc->IsCustomFrameSizeMode());
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(FrameDialogsOnWkCamera, VariableRateReachesTheCamera) {
  // A camera with the variable frame rate: its switch off, a speed ratio of 50 over 100 frames.
  camera->tt.SetValue("R_TRECSW", {"OFF"});
  camera->tt.SetValue("R_TRECRATE", {"50", "100"});
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  ASSERT_TRUE(doc->HasTrecSwitch());
  // What the program does once the camera is connected: the camera window binds its document
  // and learns the camera's mode; its mode machine sends the switch.
  pelmora::CWK1ChildFrame* frame = nullptr;
  for (pelmora::CView* view : doc->Views())
    for (QWidget* w = view->GetWidget(); w && !frame; w = w->parentWidget())
      frame = dynamic_cast<pelmora::CWK1ChildFrame*>(w);
  ASSERT_NE(frame, nullptr);
  frame->BindDocument();
  frame->OnCameraModeChanged(1, 0);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil(
      [frame] { return std::string(frame->Machine().CurrentStateName()) == "READY"; }));

  pelmora::CRecRateVariableDlg dialog(doc, 1);
  dialog.EnsureInitialised();
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(dialog.GetSpeedRatioText(), "50");
  EXPECT_EQ(setLog.Of("R_TRECRATE"),
            (std::vector<std::string>{"R_TRECRATE 50 " + dialog.GetFrameCountText()}));
  EXPECT_EQ(setLog.Of("R_TRECSW"), (std::vector<std::string>{"R_TRECSW ON"}));
  // The camera's next inquiry answers the switch on.
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  EXPECT_EQ(doc->GetTrecSwText(), "ON");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(FrameDialogsOnWkCamera, CameraNoticeReloadsTheOpenCustomFrameDialog) {
  using pelmora::DevDialog;
  pelmora::CWK1ChildFrame* frame = nullptr;
  for (pelmora::CView* view : doc->Views())
    for (QWidget* w = view->GetWidget(); w && !frame; w = w->parentWidget())
      frame = dynamic_cast<pelmora::CWK1ChildFrame*>(w);
  ASSERT_NE(frame, nullptr);
  frame->BindDocument();
  // The program's runners, put back afterwards.
  const pelmora::DevDialogRunner savedCustom = pelmora::FindDevDialogRunner(DevDialog::CustomFrame);
  const pelmora::DevDialogRunner savedReset = pelmora::FindDevDialogRunner(DevDialog::RecReset);
  const pelmora::DevDialogRunner savedGrid = pelmora::FindDevDialogRunner(DevDialog::GridCell);
  pelmora::RegisterFrameSettingDialogs();

  // The camera window opens the custom frame dialog as its custom rate button does.
  pelmora::DevDialogRequest request;
  request.dialog = DevDialog::CustomFrame;
  request.doc = doc;
  request.docs = {doc};
  request.parent = frame;
  request.list = {"1", "1000 64 48", "OFF", "1000", "64x48", "0"};
  bool wasLinked = false, reloaded = false;
  int32_t shownRate = 0, shownWidth = 0, shownHeight = 0;
  QTimer::singleShot(0, [&] {
    pelmora::CustomFrameSetDlg* dialog = frame->m_pCustomRateSizeDlg;
    wasLinked = dialog != nullptr;
    if (!dialog) return;
    // While the view angle dialog is open the entries follow the camera: another rate and size
    // reach the camera, and its notice reloads the dialog.
    dialog->viewAngleOpen = 1;
    EXPECT_NE(doc->SetRecordRateText("2000"), 0);
    reloaded = pelmora::testing::PumpStandInsUntil([&] {
      dialog->ReadEntries(shownRate, shownWidth, shownHeight);
      return shownRate == 2000 && shownWidth == 32 && shownHeight == 24;
    });
    dialog->viewAngleOpen = 0;
    dialog->reject();
  });
  pelmora::RunDevDialog(request);
  EXPECT_TRUE(wasLinked);
  EXPECT_TRUE(reloaded) << shownRate << " " << shownWidth << "x" << shownHeight;
  // Closed: the window no longer reaches it.
  EXPECT_EQ(frame->m_pCustomRateSizeDlg, nullptr);
  EXPECT_FALSE(frame->m_customRateSizeReload);
  pelmora::RegisterDevDialog(DevDialog::CustomFrame, savedCustom);
  pelmora::RegisterDevDialog(DevDialog::RecReset, savedReset);
  pelmora::RegisterDevDialog(DevDialog::GridCell, savedGrid);
}

TEST_F(FrameDialogsOnWkCamera, RecordedVariableRateReadsBothValues) {
  // The recorded speed ratio and frame count (P_TRECRATE) are two values, like the recording
  // ones: both must come through the server for the pair to read.
  camera->tt.SetValue("P_TRECRATE", {"25", "200"});
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  EXPECT_EQ(doc->GetPlayTrecRateText(), "25 200");
  std::string rate, frames;
  ASSERT_EQ(doc->GetPlayTrecRatePair(rate, frames), 1);
  EXPECT_EQ(rate, "25");
  EXPECT_EQ(frames, "200");
}

}  // namespace
}  // namespace setdlg_test
