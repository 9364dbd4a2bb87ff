// The custom LUT dialog on a WK camera stand-in driven by ZeloV6.so from the build: the camera
// window's CUSTOM LUT command opens the registered dialog, a burst of arrow clicks reaches the
// camera once after its pause, and the camera's next inquiry answers the new table; a camera
// that refuses keeps its table and the dialog shows it again.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/testing/Wk1OnStandIn.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/setdlg/CustomLutDlg2.h"
#include "pelmora/setdlg/CustomLutFactory.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace setdlg_test {
namespace {

using camctl_test::CamCtlTestEnv;
using pelmora::CCustomLutDlg2;

constexpr uint32_t kLutWkCommandTimeoutMs = 5000;
constexpr uint32_t kLutWkInqAllTimeoutMs = 5000;
constexpr int kLutWkCustomCommand = 33115;

class CustomLutOnWkCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk1 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    camera = std::make_unique<v6cam::V6Camera>(options);
    setLog.Attach(*camera);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, camera->SearchPort());
    // A 12-bit camera whose recording has a custom table beside its normal one.
    camera->tt.SetValue("P_DEPTH", {"12"});
    camera->tt.SetValue("P_LUTSEL", {"NORMAL"});
    camera->tt.SetValue("P_CLUT", {"400", "3600", "100"});

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    bar = std::make_unique<pelmora::CZeloBar>(pelmora::ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kLutWkCommandTimeoutMs);
    ctl->SetInqAllTimeout(kLutWkInqAllTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) serverConnected = true;
    };
    ASSERT_NO_FATAL_FAILURE(pelmora::testing::OpenWk1Document(manager, *bar, 1, wk1, doc));

    ASSERT_NO_FATAL_FAILURE(pelmora::testing::ConnectOneWkCamera(*ctl, *doc, serverConnected));
    std::string why;
    ASSERT_TRUE(pelmora::testing::InqAllAndSay(*ctl, 1, why)) << why;
    for (pelmora::CView* view : doc->Views())
      for (QWidget* w = view->GetWidget(); w && !frame; w = w->parentWidget())
        frame = dynamic_cast<pelmora::CWK1ChildFrame*>(w);
    ASSERT_NE(frame, nullptr);
    frame->BindDocument();
    savedRunner = pelmora::FindDevDialogRunner(pelmora::DevDialog::CustomLut);
    savedGrid = pelmora::FindDevDialogRunner(pelmora::DevDialog::GridCell);
    pelmora::RegisterCustomLutDialogs();
    setLog.Clear();
  }
  void TearDown() override {
    pelmora::RegisterDevDialog(pelmora::DevDialog::CustomLut, savedRunner);
    pelmora::RegisterDevDialog(pelmora::DevDialog::GridCell, savedGrid);
    pelmora::testing::CloseWk1Document(bar.get(), ctl, wk1, doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    bar.reset();
    camera.reset();
  }

  // Runs the camera window's CUSTOM command with `script` acting in the open dialog; the
  // dialog's result.
  int RunCustomCommand(const std::function<int(CCustomLutDlg2&)>& script) {
    pelmora::UiHooks hooks = pelmora::GetUiHooks();
    int result = -1;
    hooks.runModal = [&](QDialog& dialog) {
      auto* lut = dynamic_cast<CCustomLutDlg2*>(&dialog);
      if (!lut) return 2;
      result = script(*lut);
      return result;
    };
    pelmora::ScopedUiHooks scoped(hooks);
    frame->OnLuminanceEncoding(kLutWkCustomCommand);
    return result;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  pelmora::CWK1Doc* doc = nullptr;
  pelmora::CWK1ChildFrame* frame = nullptr;
  pelmora::DevDialogRunner savedRunner, savedGrid;
  camdocs_test::CameraSetLog setLog;
  bool serverConnected = false;
  platform::window::MessageBoxScript boxes;
};

TEST_F(CustomLutOnWkCamera, ArrowBurstReachesTheCameraOnce) {
  ASSERT_EQ(doc->GetPlayCustomLut().Format(), "400 3600 100");
  const int result = RunCustomCommand([this](CCustomLutDlg2& d) {
    // The recording's table of a 12-bit camera, the camera showing it while the dialog is open.
    EXPECT_EQ(d.mode, CCustomLutDlg2::kModeRecord);
    EXPECT_EQ(d.bitDepth, 12);
    EXPECT_EQ(d.upper, 3600);
    EXPECT_EQ(setLog.Of("P_LUTSEL"), (std::vector<std::string>{"P_LUTSEL CUSTOM"}));
    auto* spin = pelmora::Control<pelmora::UpDown>(&d, CCustomLutDlg2::kIdGammaSpin);
    for (int click = 0; click < 3; ++click) spin->Press(true);
    EXPECT_TRUE(setLog.Of("P_CLUT").empty());
    EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !setLog.Of("P_CLUT").empty(); }));
    pelmora::testing::PumpStandInsUntil([] { return false; }, CCustomLutDlg2::kSpinSendDelayMs + 200);
    d.OnOK();
    return d.result();
  });
  EXPECT_EQ(result, pelmora::kIdOk);
  EXPECT_EQ(setLog.Of("P_CLUT"), (std::vector<std::string>{"P_CLUT 400 3600 103"}));
  // OK keeps the custom choice, and the camera's next inquiry answers the new table.
  EXPECT_EQ(setLog.Of("P_LUTSEL").size(), 1u);
  std::string why;
  ASSERT_TRUE(pelmora::testing::InqAllAndSay(*ctl, 1, why)) << why;
  EXPECT_EQ(doc->GetPlayCustomLut().Format(), "400 3600 103");
  EXPECT_EQ(doc->GetPlayLutSelectText(), "CUSTOM");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CustomLutOnWkCamera, RefusingCameraKeepsItsTableAndCancelPutsTheChoiceBack) {
  const int result = RunCustomCommand([this](CCustomLutDlg2& d) {
    camera->faults.refuse = true;
    pelmora::SetControlText(&d, CCustomLutDlg2::kIdLowerEdit, "1000");
    d.OnLowerCommitted();
    EXPECT_EQ(pelmora::ControlText(&d, CCustomLutDlg2::kIdLowerEdit), "400");
    camera->faults.refuse = false;
    d.OnCancel();
    return d.result();
  });
  EXPECT_EQ(result, pelmora::kIdCancel);
  std::string why;
  ASSERT_TRUE(pelmora::testing::InqAllAndSay(*ctl, 1, why)) << why;
  EXPECT_EQ(doc->GetPlayCustomLut().Format(), "400 3600 100");
  EXPECT_EQ(doc->GetPlayLutSelectText(), "NORMAL");
}

}  // namespace
}  // namespace setdlg_test
