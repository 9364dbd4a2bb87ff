// Connecting, viewing, arming and closing two WK cameras: the bar drives the V6 camera stand-ins
// on loopback through the real V6 controller and camera server.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ui/MsgDlg.h"
#include "pelmora/cambar/tests/connect_fakes.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
using camctl_test::CamCtlTestEnv;
namespace pw = platform::window;

constexpr const char* kConnectV6Key = "SOFTWARE\\VEY\\ZELO_V6";
constexpr int kConnectTimeoutMs = 30000;

bool ConnectPumpUntil(const std::function<bool()>& done, int ms = kConnectTimeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

class ConnectTwoV6Cameras : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port: the server's broadcast reaches each.
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.deviceType = "wk3 ";
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR;
      if (!cameras.empty()) options.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(options));
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
    }
    CamCtlTestEnv::SetDword(kConnectV6Key, "FindUDPPort", cameras.front()->SearchPort());
    CamCtlTestEnv::SetDword(kConnectV6Key, "FindWait", 200);
    bar = std::make_unique<BarFixture>(false, [this] {
      auto real = std::make_unique<CZeloV6Ctl>();
      ctl = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    });
    bar->options.liveOffDelayMs = 0;
    bar->options.sinkRetry = 0;
    bar->options.connectLStopCount = 0;
    bar->options.autoSequence = 0;
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      ConnectDoc& doc = AddConnectDoc(*bar, kDocTypeWk, id, "wk3 ", std::to_string(id));
      doc.controller = ctl;
      docs.push_back(&doc);
    }
    bar->bar->observer = [this](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  }
  void TearDown() override {
    if (bar && bar->bar->IsCameraConnected()) {
      bar->bar->DisconnectAll();
      ConnectPumpUntil([this] { return !bar->bar->IsCameraConnected(); }, 5000);
    }
    PumpFor(50);
    bar.reset();
    cameras.clear();
  }
  bool BothIn(const char* mode) const {
    return std::all_of(docs.begin(), docs.end(), [mode](const ConnectDoc* d) { return d->m_strState == mode; });
  }
  bool BothConnected() {
    return std::all_of(docs.begin(), docs.end(), [](ConnectDoc* d) { return d->IsCameraConnected(); });
  }
  // The connection through to its set-up, every question answered by the script.
  bool ConnectAll() {
    bar->bar->Connect(1);
    return ConnectPumpUntil([this] { return bar->bar->IsConnectionComplete(); });
  }

  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::unique_ptr<BarFixture> bar;
  CZeloV6Ctl* ctl = nullptr;
  std::vector<ConnectDoc*> docs;
  std::vector<Posted> seen;
  pw::MessageBoxScript boxes;
};

TEST_F(ConnectTwoV6Cameras, ConnectViewArmAndDisconnect) {
  std::vector<int> sorts;
  std::vector<bool> systemClose;
  bar->bar->sortCameraList = [&](int mode) { sorts.push_back(mode); };
  bar->bar->enableSystemClose = [&](bool enable) { systemClose.push_back(enable); };
  std::vector<int> viewArmIcons;
  bar->bar->setViewArmIcon = [&](int icon) { viewArmIcons.push_back(icon); };
  ASSERT_TRUE(ConnectAll());
  EXPECT_EQ(viewArmIcons, std::vector<int>{206});
  EXPECT_EQ(sorts, std::vector<int>{5});
  EXPECT_EQ(systemClose, std::vector<bool>{true});
  // Both connected with status 0; the report is all "Attached", so no error box.
  EXPECT_TRUE(BothConnected());
  EXPECT_EQ(bar->bar->ConnectResults(kGenWk), (std::map<uint16_t, int>{{1, 0}, {2, 0}}));
  std::string report;
  EXPECT_TRUE(bar->bar->FormatConnectionReport(report)) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n') >= 2, true);
  EXPECT_NE(report.find("Attached"), std::string::npos);
  for (const auto& box : boxes.calls()) ADD_FAILURE() << "unexpected box: " << box.text;
  // The phases ran: the time stamps and the synchronisation phase of each generation.
  EXPECT_EQ(CountPosted(seen, App(0xB), 0), 1u);
  EXPECT_EQ(CountPosted(seen, App(0xC), kDocTypeJd), 1u);
  EXPECT_EQ(CountPosted(seen, App(0xC), kDocTypeQv), 1u);
  // Documents bound to the scenes of the plan, live polling running.
  ASSERT_EQ(bar->bar->SceneList().size(), 2u);
  EXPECT_EQ(bar->bar->SceneList()[0].document, docs[0]);
  EXPECT_EQ(bar->bar->SceneList()[1].document, docs[1]);
  EXPECT_TRUE(bar->bar->IsLivePollRunning());
  EXPECT_FALSE(bar->frame.alarm);
  EXPECT_GE(bar->frame.stateCode, 0);  // the Recording Status window shows the cameras' state

  // View: both cameras report VIEW, and in loop mode the follow-up posts step 2.
  EXPECT_TRUE(bar->bar->ViewAll());
  for (auto& camera : cameras) EXPECT_EQ(camera->tt.Value("L_MODE"), "VIEW");
  ASSERT_TRUE(ConnectPumpUntil([this] { return BothIn("VIEW"); }, 5000));
  bar->bar->SetAutoSequence(true);
  bar->bar->OnCameraModeChanged(docs[1]);
  ASSERT_TRUE(PumpQueued());
  EXPECT_EQ(CountPosted(seen, App(0xF), 2), 1u);
  bar->bar->SetAutoSequence(false);

  // Arm: both accept and report ARM; the follow-up arms the recording-end tracking (step 3).
  EXPECT_EQ(bar->bar->ArmAll(), 1);
  for (auto& camera : cameras) EXPECT_EQ(camera->tt.Value("L_MODE"), "ARM");
  ASSERT_TRUE(ConnectPumpUntil([this] { return BothIn("ARM"); }, 5000));
  bar->bar->OnCameraModeChanged(docs[0]);
  ASSERT_TRUE(PumpQueued());
  EXPECT_EQ(CountPosted(seen, App(0xF), 3), 1u);
  EXPECT_EQ(bar->bar->LastCommonMode(), "ARM");

  // One stand-in refusing: the arm answers 2.
  EXPECT_EQ(bar->bar->StopAll(), 1);
  cameras[1]->faults.refuse = true;
  EXPECT_EQ(bar->bar->ArmAll(), 2);
  cameras[1]->faults.refuse = false;

  // Disconnect: both Disconnected, the close completes once and no camera is left connected.
  bar->frame.messages.clear();
  EXPECT_EQ(bar->bar->DisconnectAll(), 1);
  ASSERT_TRUE(ConnectPumpUntil([this] { return !bar->bar->IsCameraConnected() && bar->bar->CloseDoneMask() == 0 &&
                                       std::count(bar->frame.messages.begin(), bar->frame.messages.end(),
                                                  "<closed>") == 1; }, 10000));
  EXPECT_EQ(CountPosted(seen, App(0x15), NodeHigh(1, 1)), 1u);
  EXPECT_EQ(CountPosted(seen, App(0x15), NodeHigh(2, 1)), 1u);
  ASSERT_TRUE(PumpQueued());  // a second close would have come by now
  EXPECT_EQ(std::count(bar->frame.messages.begin(), bar->frame.messages.end(), "<closed>"), 1);
  EXPECT_FALSE(bar->bar->IsConnectionComplete());
  EXPECT_FALSE(bar->bar->IsLivePollRunning());
}

// The time stamps cannot be set: with SINKRETRY 0 the first failure asks; Abort disconnects
// every camera again.
TEST_F(ConnectTwoV6Cameras, FailedTimeStampAskedAndAbortDisconnects) {
  for (ConnectDoc* doc : docs) doc->stampAnswer = 0;
  boxes.answer(pw::IDABORT);
  bar->bar->Connect(1);
  ASSERT_TRUE(ConnectPumpUntil([this] { return !boxes.calls().empty(); }));
  const auto box = boxes.calls().front();
  EXPECT_EQ(box.caption, "Failed to set Time stamp");
  EXPECT_EQ(box.text.rfind("Failed to set Time stamp.\nPress [Retry]", 0), 0u);
  EXPECT_EQ(box.style & pw::MB_TYPEMASK, pw::MB_ABORTRETRYIGNORE);
  ASSERT_TRUE(ConnectPumpUntil([this] { return !bar->bar->IsCameraConnected(); }, 10000));
  EXPECT_FALSE(bar->bar->IsConnectionComplete());
  EXPECT_EQ(ctl->ConnectedCount(), 0);
}

// Retry asks the time stamps again; Ignore then connects without them.
TEST_F(ConnectTwoV6Cameras, FailedTimeStampRetriedThenIgnored) {
  for (ConnectDoc* doc : docs) doc->stampAnswer = 0;
  boxes.answer(pw::IDRETRY);
  boxes.answer(pw::IDIGNORE);
  ASSERT_TRUE(ConnectAll());
  EXPECT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(CountPosted(seen, App(0xB), 0), 2u);
  EXPECT_TRUE(BothConnected());
}

// Cameras still initialising: the please-wait window stays until they are done; its Cancel
// disconnects every camera.
TEST_F(ConnectTwoV6Cameras, PleaseWaitWhileInitialisingAndCancelDisconnects) {
  for (auto& camera : cameras) camera->tt.SetValue("L_MODE", {"INIT"});
  bar->bar->Connect(1);
  ASSERT_TRUE(ConnectPumpUntil([this] { return bar->bar->CancelDlg() != nullptr; }));
  EXPECT_TRUE(bar->bar->IsConnectWaiting());
  EXPECT_FALSE(bar->bar->IsConnectionComplete());
  QWidget* dialog = bar->bar->CancelDlg();
  ASSERT_TRUE(PumpQueued());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    EXPECT_TRUE(dialog->grab().save(QString::fromUtf8(out) + "/please-wait.png"));
  }
  auto* box = qobject_cast<CCancelDlg*>(dialog);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Text(), "Please wait for a while until the INIT of the camera ends. ");
  box->CancelButton()->click();
  EXPECT_FALSE(box->CancelButton()->isEnabled());
  ASSERT_TRUE(ConnectPumpUntil([this] { return !bar->bar->IsCameraConnected() && bar->bar->CancelDlg() == nullptr; }, 10000));
  EXPECT_FALSE(bar->bar->IsConnectionComplete());
  EXPECT_EQ(ctl->ConnectedCount(), 0);
}

// A camera that is not there: its Connected status is not 0, the report names it and the
// other camera stays connected.
TEST_F(ConnectTwoV6Cameras, AbsentCameraIsReported) {
  cameras[1].reset();
  ASSERT_TRUE(ConnectAll());
  EXPECT_TRUE(docs[0]->IsCameraConnected());
  EXPECT_FALSE(docs[1]->IsCameraConnected());
  const auto results = bar->bar->ConnectResults(kGenWk);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.at(1), 0);
  EXPECT_EQ(results.at(2), 24);  // not found by the server's search
  bool reported = false;
  for (const auto& box : boxes.calls())
    reported = reported || (box.caption == "Camera Connection Failed" && box.text.find("cam2") != std::string::npos);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(bar->frame.alarm);
}

}  // namespace
}  // namespace cambar_test
