// The black-balance calculation window run by the control bar over two WK cameras on two WK
// camera stand-ins through ZeloV6.so from the build: the measurement is started on each camera,
// the cameras' G_BB reports reach the window through the camera frames and the bar, and a
// camera answering NONE ends the run with the failure message and the status lines.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ui/DialogControls.h"
#include "pelmora/cambar/DevFrameHostAdapters.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/setdlg/CamCfgFactory.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace setdlg_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kBBWkCommandTimeoutMs = 5000;
constexpr uint32_t kBBWkInqAllTimeoutMs = 5000;
// The calculation's time-out here: the stand-ins end a black balance at once.
constexpr int kBBWkTimeoutMs = 10000;

// The main frame as the camera frames see it: the frames follow parameter changes only while
// one exists.
class BBWkFrameMain : public pelmora::IDevFrameMain {
 public:
  QWidget* Window() override { return nullptr; }
  int BeginWaitCursor() override { return 0; }
  int EndWaitCursor() override { return 0; }
  void EndAllWaitCursors() override {}
  bool IsDownloadListHidden() override { return true; }
  void ShowMessageWindow(const std::string&) override {}
  void CloseMessageWindow() override {}
  void PostCommand(int) override {}
  void ShowBlackBalanceState(const std::string& text) override { shownStates.push_back(text); }
  void RefreshDisplayFor(pelmora::CDevCtlDoc*) override {}
  void RemoveMenuEntry(int) override {}
  void SetImageInfo(const std::string&) override {}
  bool IsBlackBalanceWindowVisible() override { return false; }
  void ShowBlackBalanceWindow(pelmora::CDevCtlDoc*, bool) override {}
  std::string ChooseRecordSettingFile() override { return {}; }
  std::string ChooseCameraParamFile() override { return {}; }
  void ShowStatusText(const std::string&) override {}
  void RefreshBlockDisplay(pelmora::CDevCtlDoc*) override {}
  void EnableCameraList(bool) override {}
  void SetSliderBlocks(int, const pelmora::SBILIST&) override {}
  void SetSliderRangeText(const std::string&) override {}
  void SetPlayRange(const pelmora::FramePos&, const pelmora::FramePos&) override {}
  std::vector<std::string> shownStates;
};

class BlackBalanceOnTwoWkCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFrameHosts = pelmora::CurrentDevFrameHosts();
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.deviceType = "wk1 ";
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR;
      if (!cameras.empty()) options.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(options));
      logs.push_back(std::make_unique<camdocs_test::CameraSetLog>());
      logs.back()->Attach(*cameras.back());
      // A camera told to fail reports its black balance as NONE when it is asked after the end.
      v6cam::TtCamera::Relay logged = cameras.back()->tt.relay;
      std::atomic<bool>* fail = &failBalance[id - 1];
      cameras.back()->tt.relay = [logged, fail](const std::string& name, char type,
                                                const std::vector<std::string>& params,
                                                std::vector<std::string>& pieces) {
        const bool answered = logged && logged(name, type, params, pieces);
        if (!fail->load() || name != "G_BB" || type != 'I') return answered;
        pieces = {"\"NONE\""};
        return true;
      };
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
    }
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, cameras.front()->SearchPort());

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    // The program's head check and calculation window, as the program hands them to the bar.
    pelmora::ShellServices& services = pelmora::shellServices();
    const auto savedHosts = services.extendCameraBarHosts;
    const auto savedCreated = services.mainFrameCreated;
    services.extendCameraBarHosts = nullptr;
    pelmora::RegisterCamCfgDialogs();
    pelmora::ZeloBarHosts hosts;
    services.extendCameraBarHosts(hosts);
    services.extendCameraBarHosts = savedHosts;
    services.mainFrameCreated = savedCreated;
    hosts.frame = &barFrame;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    hosts.options = [] {
      pelmora::ZeloBarOptions options;
      options.bbTimeoutMs = kBBWkTimeoutMs;
      return options;
    };
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kBBWkCommandTimeoutMs);
    ctl->SetInqAllTimeout(kBBWkInqAllTimeoutMs);
    // The camera frames hand every G_BB change to the bar, as in the program.
    frameBar = std::make_unique<pelmora::DevFrameBarAdapter>(*bar);
    pelmora::CurrentDevFrameHosts().bar = frameBar.get();
    pelmora::CurrentDevFrameHosts().main = &frameMain;
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected;
    };
    manager.RegisterStandardTemplates();
    ASSERT_TRUE(pelmora::RegisterWK1Documents(manager));
    wk1 = manager.GetTemplate(pelmora::kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      auto* doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
      ASSERT_NE(doc, nullptr);
      doc->m_nNode = node;
      doc->m_tableEntry.devType = "wk1 ";
      doc->m_tableEntry.cid = "000" + std::to_string(node);
      doc->SetTitle("WK" + std::to_string(node));
      ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);
      docs.push_back(doc);
    }
    std::vector<pelmora::CZeloV6Device> records;
    ctl->V6Manager().FindDevices(0, records);
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; });
    ctl->V6Manager().ConnectDevices(records);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] {
      return serversConnected >= 2 && std::all_of(docs.begin(), docs.end(), [](pelmora::CWK1Doc* d) {
               d->RefreshCameraState();
               return d->IsCameraConnected() && d->IsStateReady();
             });
    }));
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
    for (auto& log : logs) log->Clear();
  }
  void TearDown() override {
    for (pelmora::CWK1Doc* doc : docs)
      if (bar) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    pelmora::testing::PumpStandInsUntil([] { return false; }, 50);
    for (pelmora::CWK1Doc* doc : docs)
      if (wk1) wk1->CloseDocument(doc);
    pelmora::CurrentDevFrameHosts() = savedFrameHosts;
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    frameBar.reset();
    bar.reset();
    cameras.clear();
  }

  std::vector<pelmora::CDevCtlDoc*> Docs() const { return {docs.begin(), docs.end()}; }

  pelmora::testing::QuietBarFrame barFrame;
  BBWkFrameMain frameMain;
  pelmora::DevFrameHosts savedFrameHosts;
  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::vector<std::unique_ptr<camdocs_test::CameraSetLog>> logs;
  std::unique_ptr<pelmora::CZeloBar> bar;
  std::unique_ptr<pelmora::DevFrameBarAdapter> frameBar;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  std::vector<pelmora::CWK1Doc*> docs;
  int serversConnected = 0;
  std::atomic<bool> failBalance[2] = {false, false};
};

TEST_F(BlackBalanceOnTwoWkCameras, BothCamerasBalancedEndsAsSuccess) {
  platform::window::MessageBoxScript boxes;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(bar->RunBlackBalance(Docs()), pelmora::kIdOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kBBWkTimeoutMs))
      << "ended by the cameras' reports, not by the time-out";
  for (size_t i = 0; i < cameras.size(); ++i) {
    EXPECT_EQ(logs[i]->Of("G_BB"), (std::vector<std::string>{"G_BB"})) << i;
    EXPECT_EQ(docs[i]->GetBlackBalanceStateText(), "VALID") << i;
  }
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BlackBalanceOnTwoWkCameras, OneCameraReportingNoneEndsWithTheFailureAndItsStatusLines) {
  failBalance[1] = true;
  platform::window::MessageBoxScript boxes;
  EXPECT_EQ(bar->RunBlackBalance(Docs()), pelmora::kIdCancel);
  ASSERT_EQ(boxes.calls().size(), 1u);
  const std::string text = boxes.calls()[0].text;
  EXPECT_EQ(text.rfind(pelmora::LoadString(206), 0), 0u) << text;
  EXPECT_NE(text.find("\tWK1                \tVALID\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tWK2                \tNONE\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace setdlg_test
