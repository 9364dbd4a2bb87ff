// Close All with connected cameras, end to end: two WK cameras on two WK camera stand-ins through
// the real camera server, their WK-1 documents opened and registered as the program does it, on
// an offscreen main frame whose multi-camera bar is the real bar and whose hosts and hooks are
// installed by the program's own steps. Close All closes the documents and the cameras, and the
// disconnections it causes raise no recording alarm.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/app/wiring/DevDocAppHost.h"
#include "pelmora/cambar/DevDocBarAdapter.h"
#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/cambar/tests/WkCameraInMainFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/camdocs/wk1/testing/Wk1OnStandIn.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/mainframe/DevDocFrameHost.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StateDispDlg.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kCasCommandTimeoutMs = 60000;
constexpr uint32_t kCasInqAllTimeoutMs = 5000;
// Events still on their way once the bar counts no camera connected.
constexpr int kCasSettleMs = 300;

// The main frame as the bar sees it, keeping every switch of the recording alarm.
class CasBarFrame : public pelmora::testing::QuietBarFrame {
 public:
  void SetRecordingAlarm(bool on) override { alarms.push_back(on); }
  std::vector<bool> alarms;
};

class CloseAllOnTwoWkCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port.
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options cameraOptions;
      cameraOptions.deviceType = "wk1 ";
      cameraOptions.cameraId = id;
      cameraOptions.ttdbFolder = TVX_TTDB_DIR;
      if (!cameras.empty()) cameraOptions.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(cameraOptions));
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
    }
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, cameras.front()->SearchPort());

    pelmora::ZeloBarHosts hosts;
    hosts.options = [this] { return barOptions; };
    hosts.startCameraSearch = [this] { ++searchesStarted; };
    auto made = std::make_shared<std::unique_ptr<pelmora::CZeloBar>>(
        pelmora::testing::MakeV6Bar(barFrame, ctl, std::move(hosts)));
    ASSERT_EQ((*made)->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kCasCommandTimeoutMs);
    ctl->SetInqAllTimeout(kCasInqAllTimeoutMs);
    (*made)->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected;
    };

    // The bar as the program's factory hands it over, and the documents' hosts as the
    // program's start-up chains them.
    auto& factories = pelmora::controlBarFactories();
    savedFactories = factories;
    factories.playback = [](pelmora::CMainFrame& frame) { return std::make_unique<pelmora::CToolBarjd>(frame.Options()); };
    factories.multiCamera = [made](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> {
      pelmora::InstallDevDocControlBar(**made);
      return std::move(*made);
    };
    pelmora::ShellServices& services = pelmora::shellServices();
    savedCreated = services.mainFrameCreated;
    services.mainFrameCreated = nullptr;
    pelmora::RegisterDevDocMainFrame();
    pelmora::RegisterDevDocApp();
    MakeManagerAndMainFrame("cambar-close-all-v6cam", appOptions, manager, mainFrame);
    pelmora::AttachDocViewToMainFrame(*manager, *mainFrame);
    pelmora::AttachCameraHooksToMainFrame(*manager, *mainFrame);
    services.mainFrameCreated(*mainFrame);
    bar = dynamic_cast<pelmora::CZeloBar*>(mainFrame->ZeloBar());
    ASSERT_NE(bar, nullptr);

    // The two WK-1 documents with their windows, as the program opens them, connected.
    ASSERT_TRUE(pelmora::RegisterWK1Documents(*manager));
    wk1 = manager->GetTemplate(pelmora::kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      pelmora::CWK1Doc* doc = nullptr;
      ASSERT_NO_FATAL_FAILURE(pelmora::testing::OpenWk1DocumentOn(*wk1, *bar, node, doc));
      docs.push_back(doc);
    }
    ASSERT_NO_FATAL_FAILURE(pelmora::testing::ConnectWkCameras(*ctl, docs, serversConnected));
  }

  void TearDown() override {
    // Whatever a failed test left open.
    if (ctl) ctl->Manager()->Disconnect(0);
    pelmora::testing::PumpStandInsUntil([] { return false; }, 50);
    while (wk1 != nullptr && wk1->GetFirstDocument() != nullptr) {
      pelmora::CDocument* doc = wk1->GetFirstDocument();
      if (auto* camera = dynamic_cast<pelmora::CDevCtlDoc*>(doc); camera && bar) bar->UnregisterCameraDoc(camera);
      wk1->CloseDocument(doc);
    }
    mainFrame.reset();
    manager.reset();
    pelmora::shellServices().mainFrameCreated = savedCreated;
    pelmora::controlBarFactories() = savedFactories;
    cameras.clear();
  }

  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  pelmora::ZeloBarOptions barOptions;
  CasBarFrame barFrame;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CZeloBar* bar = nullptr;
  pelmora::AppOptions appOptions;
  std::unique_ptr<pelmora::CDocManager> manager;
  std::unique_ptr<pelmora::CMainFrame> mainFrame;
  pelmora::CDocTemplate* wk1 = nullptr;
  std::vector<pelmora::CWK1Doc*> docs;
  int serversConnected = 0;
  int searchesStarted = 0;
  platform::window::MessageBoxScript boxes;
  pelmora::ControlBarFactories savedFactories;
  std::function<void(pelmora::CMainFrame&)> savedCreated;
};

// Close All with both cameras connected: the documents are gone, the Recording Status window is
// hidden, the bar closes both cameras, and no disconnection switches the recording alarm on (the
// close's end switches it off).
TEST_F(CloseAllOnTwoWkCameras, ClosesTheDocumentsAndTheCamerasWithoutTheRecordingAlarm) {
  ASSERT_TRUE(bar->IsCameraConnected());
  // Open Camera and the bar's close-all-cameras message run the manager's close of the camera
  // documents when it is set; the program's hooks leave it unset, so that they close the
  // documents alone and only Close All closes the cameras with them.
  ASSERT_FALSE(manager->closeCameraDocuments);
  mainFrame->CreateStateDisplay();
  ASSERT_NE(mainFrame->StateDisplay(), nullptr);
  mainFrame->StateDisplay()->ShowDialogWindow();
  barFrame.alarms.clear();
  manager->OnCloseAll();
  EXPECT_EQ(wk1->GetFirstDocument(), nullptr);
  EXPECT_FALSE(mainFrame->StateDisplay()->isVisible()) << "the Recording Status window goes with the cameras";
  EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !bar->IsCameraConnected(); }));
  pelmora::testing::PumpStandInsUntil([] { return false; }, kCasSettleMs);
  EXPECT_EQ(std::count(barFrame.alarms.begin(), barFrame.alarms.end(), true), 0)
      << ::testing::PrintToString(barFrame.alarms);
  EXPECT_NE(std::count(barFrame.alarms.begin(), barFrame.alarms.end(), false), 0)
      << "the close's last step runs as a close of all";
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(manager->closingAll, 0);
  EXPECT_EQ(searchesStarted, 0);
}

// An earlier Open Camera that had to close connected cameras leaves the bar's request to search
// once its cameras have gone; Close All closes the cameras for good and starts no search (no
// camera selection comes up after it).
TEST_F(CloseAllOnTwoWkCameras, StartsNoCameraSearchLeftRequestedByAnEarlierOpenCamera) {
  bar->SetSearchRequest(true);
  manager->OnCloseAll();
  EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !bar->IsCameraConnected(); }));
  pelmora::testing::PumpStandInsUntil([] { return false; }, kCasSettleMs);
  EXPECT_EQ(wk1->GetFirstDocument(), nullptr);
  EXPECT_EQ(searchesStarted, 0);
}

// The main frame's close with both cameras connected: its Close All lets the bar close the
// cameras, then the close deletes the bar's camera controllers while those disconnections are
// still on their way; the late events find no controller and the close goes through.
TEST_F(CloseAllOnTwoWkCameras, TheFramesCloseDeletesTheControllersWhileTheCamerasGo) {
  auto* commands = dynamic_cast<pelmora::CMainFrameCommands*>(manager->MainFrameCommands());
  ASSERT_NE(commands, nullptr);
  EXPECT_TRUE(commands->OnClose());
  ctl = nullptr;  // deleted with the bar's controllers
  EXPECT_EQ(bar->V6Ctl(), nullptr);
  EXPECT_EQ(wk1->GetFirstDocument(), nullptr);
  pelmora::testing::PumpStandInsUntil([] { return false; }, kCasSettleMs);
  EXPECT_EQ(std::count(barFrame.alarms.begin(), barFrame.alarms.end(), true), 0)
      << ::testing::PrintToString(barFrame.alarms);
  EXPECT_EQ(searchesStarted, 0);
}

}  // namespace
}  // namespace cambar_test
