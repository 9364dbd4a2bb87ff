// The JD document's live switches against the V3 control and its camera stand-in, bound by the
// control bar: in VIEW the camera's stream goes on, the live display waits until the camera's
// live images have arrived (the bar signals each one), holding the bar's live-ignore flag only
// while the display is switched, and goes off again.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/camctl/ZeloCtl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v3cam/V3Camera.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

namespace com = platform::com;
using camctl_test::CamCtlTestEnv;

constexpr const char* kLiveV3Key = "SOFTWARE\\VEY\\ZELO_V3";
constexpr int kLiveCameraWaitMs = 30000;

bool PumpLiveUntil(const std::function<bool()>& done, int limitMs = kLiveCameraWaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

class JdLiveOnV3Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv& env = CamCtlTestEnv::Get();
    const std::string ttdb = std::filesystem::path(TVX_TTDB_DIR) / "v3";
    CamCtlTestEnv::SetText(kLiveV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
    CamCtlTestEnv::SetText(kLiveV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
    CamCtlTestEnv::SetText(kLiveV3Key, "ActLogPath", env.Folder("v3logs"));
    CamCtlTestEnv::SetDword(std::string(kLiveV3Key) + "\\CTLP", "RetryInterval", 20);
    ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()),
              com::S_OK);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
      v3cam::Options options;
      options.address = 0x7F3D0000u | (random() % 0xFFFE + 1);  // 127.61.x.y
      options.ttdbFolder = ttdb;
      options.deviceType = "jdr6";
      camera = std::make_unique<v3cam::V3Camera>(options);
      if (!camera->Start()) camera.reset();
    }
    ASSERT_TRUE(camera);
    in_addr a{};
    a.s_addr = htonl(camera->Settings().address);
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, address, sizeof address);
    const std::string nodes = env.Folder("v3livenodes") + "/nodes.txt";
    std::ofstream(nodes) << "camL,jdr6,1," << address << "\n";
    CamCtlTestEnv::SetText(kLiveV3Key, "S/NFile", nodes);

    boxes.answer(platform::window::IDOK);  // no discovery component here
    ZeloBarControllers controllers;
    controllers.jdControl = DefaultZeloBarControllers().jdControl;
    bar = std::make_unique<CZeloBar>(ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    doc = std::make_unique<CZeloDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);
    EXPECT_EQ(bar->ConnectJd(), 1);
    ASSERT_TRUE(PumpLiveUntil([this] { return doc->IsCameraConnected(); }));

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
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (bar) bar->ZeloCtl().Disconnect();
    PumpLiveUntil([] { return false; }, 50);
    bar.reset();
    doc.reset();
    camera.reset();
  }

  platform::window::MessageBoxScript boxes;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::unique_ptr<CZeloBar> bar;
  std::unique_ptr<CZeloDoc> doc;
  std::vector<bool> ignoreLog;
};

TEST_F(JdLiveOnV3Camera, TheLiveDisplayWaitsForTheCamerasLiveImages) {
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ASSERT_TRUE(PumpLiveUntil([this] {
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
