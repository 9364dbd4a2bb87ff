// The WK new-function dialog over a WK-1 document on the V6 camera stand-in, driven by the real
// V6 camera server (ZeloV6.so from the build) on loopback: what the dialog reads comes from the
// camera and a group applied reaches it (only the changed texts). The program's command hooks
// offer the dialog for this document only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/testing/Wk1OnStandIn.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
// The dialog is reached through the command and the widgets it shows (its header and the
// document's both name a WindowRect).
#include "pelmora/wkdlg/Wk1NewFuncDocument.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

#include <QApplication>
#include <QTimer>


namespace wkdlg_server_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kWkCommandTimeoutMs = 5000;

template <class W = QWidget>
W* WkServerCtl(QWidget* root, int id) {
  return root->findChild<W*>(QStringLiteral("id%1").arg(id));
}

void WkServerChoose(QWidget* root, int id, const char* text) {
  auto* box = WkServerCtl<QComboBox>(root, id);
  ASSERT_NE(box, nullptr) << id;
  const int index = box->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  box->setCurrentIndex(index);
}

// Runs `work` once the modal window named `name` is up (opening it reads the camera, which
// dispatches events before the window shows).
void WkServerWhenModal(const QString& name, std::function<void(QWidget*)> work) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, name, work] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != name || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    work(modal);
  });
  timer->start();
}

class WkNewFuncOnV6Camera : public ::testing::Test {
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
    camera->tt.SetValue("R_SENSORGAIN", {"1.5"});
    camera->tt.SetValue("R_OB", {"OFF"});
    camera->tt.SetValue("G_ETHCFG", {"00:11:22:33:44:55 192.168.0.10/255.255.255.0 192.168.0.1"});
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, camera->SearchPort());

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    bar = std::make_unique<pelmora::CZeloBar>(pelmora::ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kWkCommandTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) serverConnected = true;
    };
    ASSERT_NO_FATAL_FAILURE(pelmora::testing::OpenWk1Document(manager, *bar, 1, wk1, doc));

    ASSERT_NO_FATAL_FAILURE(pelmora::testing::ConnectOneWkCamera(*ctl, *doc, serverConnected));
    setLog.Clear();
  }
  void TearDown() override {
    pelmora::testing::CloseWk1Document(bar.get(), ctl, wk1, doc);
    bar.reset();
    camera.reset();
  }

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

TEST_F(WkNewFuncOnV6Camera, AppliedGroupsReachTheCamera) {

  // The command is offered for the WK-1 document and runs the dialog over it.
  pelmora::CApplicationCommands commands(manager, nullptr);
  pelmora::BindWkNewFuncCommand(commands);
  ASSERT_TRUE(commands.offersWkFunctions);
  EXPECT_TRUE(commands.offersWkFunctions(doc));
  EXPECT_FALSE(commands.offersWkFunctions(nullptr));

  bool ran = false;
  WkServerWhenModal(QStringLiteral("id522"), [&](QWidget* dialog) {
    ran = true;
    EXPECT_EQ(WkServerCtl<QComboBox>(dialog, 2174)->currentText(), "1.5");
    EXPECT_EQ(WkServerCtl<QComboBox>(dialog, 2170)->currentText(), "OFF");
    WkServerChoose(dialog, 2174, "3.0");
    WkServerChoose(dialog, 2170, "ON");
    WkServerCtl<QPushButton>(dialog, 2153)->click();
    WkServerCtl<QPushButton>(dialog, 1)->click();
  });
  commands.runWkFunctions(doc);
  ASSERT_TRUE(ran);

  EXPECT_EQ(setLog.Of("R_SENSORGAIN"), (std::vector<std::string>{"R_SENSORGAIN 3.0"}));
  EXPECT_EQ(setLog.Of("R_OB"), (std::vector<std::string>{"R_OB ON"}));
  // Only the two changes went out: values the camera holds and placeholders that no list
  // offers were not sent.
  EXPECT_EQ(setLog.Take(), (std::vector<std::string>{"R_OB ON", "R_SENSORGAIN 3.0"}));
  EXPECT_EQ(doc->GetRecSensorGainText(), "3.0");
  for (const auto& box : boxes.calls()) ADD_FAILURE() << box.text;
}

}  // namespace
}  // namespace wkdlg_server_test
