// The automatic record loop moved on by the camera's own mode reports, on the program's road: a
// WK camera stand-in driven by ZeloV6.so from the build, its WK-1 document and window registered
// the way the program registers them (with the window's links to the bar), and the control bar as
// the main frame's bar. Each mode the camera reports reaches the bar through the window, which
// lets the bar take the loop's next step: View, Arm, the automatic trigger, the end of the
// recording, the download and the count of the cycle.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr int kLmsDownloadWaitMs = 60000;
constexpr uint32_t kLmsCommandTimeoutMs = 60000;
constexpr uint32_t kLmsInqAllTimeoutMs = 5000;
constexpr uint32_t kLmsAttentionTimeoutMs = 3000;
constexpr uint64_t kLmsRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr int kLmsRecordedFrames = 12;
constexpr int kLmsRecordedFileType = 5;
constexpr int kLmsLoopWaitMs = 60000;
constexpr platform::window::UINT kLmsMsgSaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 11);

class LoopModesOnAWkCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options cameraOptions;
    cameraOptions.deviceType = "wk1 ";
    cameraOptions.ttdbFolder = TVX_TTDB_DIR;
    camera = std::make_unique<v6cam::V6Camera>(cameraOptions);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    camera->tt.SetValue("G_SEGCNT", {"1"});
    camera->tt.SetValue("G_CURSEG_R", {"1"});
    camera->tt.SetValue("G_CURSEG_P", {"1"});
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, camera->SearchPort());

    // The bar as the main frame's multi-camera bar, with the real V6 controller.
    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    hosts.options = [this] { return options; };
    hosts.autoSeqLog = [this](const std::string& line) { loopLog.push_back(line); };
    made = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(made->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kLmsCommandTimeoutMs);
    ctl->SetInqAllTimeout(kLmsInqAllTimeoutMs);
    ctl->SetAttentionTimeout(kLmsAttentionTimeoutMs);
    made->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected;
      if (m == kLmsMsgSaveStarted) ++savesStarted;
      if (m == pelmora::cambar::kMsgLoopInterrupt) ++loopInterrupts;
      if (m == pelmora::cambar::kMsgAutoSequence) steps.push_back(static_cast<int>(w));
      if (m == pelmora::cambar::kMsgRecordingsEnded) ++recordingsEnded;
    };
    auto& factories = pelmora::controlBarFactories();
    savedPlayback = factories.playback;
    savedMultiCamera = factories.multiCamera;
    factories.playback = [](pelmora::CMainFrame&) { return std::make_unique<pelmora::CToolBarjd>(); };
    factories.multiCamera = [this](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> {
      return std::move(made);
    };
    appOptions.optionsPath = CamCtlTestEnv::Get().Folder("cambar-loop-modes") + "/options.ini";
    manager = std::make_unique<pelmora::CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&appOptions);
    mainFrame = std::make_unique<pelmora::CMainFrame>(appOptions);
    mainFrame->Create();
    manager->AttachMainFrame(mainFrame.get());
    bar = dynamic_cast<pelmora::CZeloBar*>(mainFrame->ZeloBar());
    ASSERT_NE(bar, nullptr);
    saveLink = std::make_unique<pelmora::MultiDlFrameLink>(*bar);
    pelmora::CurrentDevFrameSaveHosts().bar = saveLink.get();
    pelmora::CurrentDevFrameHosts().main = &devMain;

    // The WK-1 documents as the program registers them (with their hosts over the main frame).
    ASSERT_TRUE(pelmora::RegisterWK1Documents(*manager));
    wk1 = manager->GetTemplate(pelmora::kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
    ASSERT_NE(doc, nullptr);
    doc->m_nNode = 1;
    doc->m_tableEntry.devType = "wk1 ";
    doc->m_tableEntry.name = "WK-A";
    doc->m_tableEntry.cid = "0001";
    auto* frame = dynamic_cast<pelmora::CWK1ChildFrame*>(doc->GetViewFrame());
    ASSERT_NE(frame, nullptr);
    frame->RegisterParamHandlers();
    ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);

    std::vector<pelmora::CZeloV6Device> records;
    ctl->V6Manager().FindDevices(0, records);
    ASSERT_EQ(records.size(), 1u);
    ctl->V6Manager().ConnectDevices(records);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] {
      doc->RefreshCameraState();
      return serversConnected >= 1 && doc->IsCameraConnected() && doc->IsStateReady();
    }));
    ASSERT_TRUE(ctl->InqAllAndWait(1));
    camera->tt.Record(kLmsRecordedFrames);
    camera->tt.RaiseHeadAttention(1, kLmsRecordingAttention);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !doc->IsMemoryEmpty(); }));
    ASSERT_TRUE(doc->WaitUntilReady());
    doc->SetSetUpComplete(true);
    doc->RefreshBlockInfo();
    doc->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(kLmsRecordedFrames - 1));
    ASSERT_TRUE(doc->GetBlockList().HasBlocks());

    folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-loop-modes")) / "downloads";
    savedDefaults = pelmora::CurrentSceneDefaults();
    pelmora::CurrentSceneDefaults().downloadFolder = folder.string();
    pelmora::CurrentSceneDefaults().convType.type = kLmsRecordedFileType;
  }

  void TearDown() override {
    pelmora::CurrentSceneDefaults() = savedDefaults;
    pelmora::CurrentDevFrameSaveHosts().bar = nullptr;
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    if (bar && doc) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    pelmora::testing::PumpSendsUntil([] { return false; }, 50);
    if (wk1 && doc) wk1->CloseDocument(doc);
    saveLink.reset();
    mainFrame.reset();
    manager.reset();
    pelmora::controlBarFactories().playback = savedPlayback;
    pelmora::controlBarFactories().multiCamera = savedMultiCamera;
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    pelmora::CurrentZeloV5DocHosts().isSyncDownload = nullptr;
    pelmora::CurrentZeloV5DocHosts().syncDownloadAccepts = nullptr;
    camera.reset();
  }

  // The loop's download step: the camera's recording as a plan of one scene into the download
  // folder (in place of the Auto Download settings, which this test does not make).
  int StartLoopDownload() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The new recording's block list, given to the document as the fixture gives the first one.
    doc->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(camera->tt.recordedFrames - 1));
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.scenes.clear();
    pelmora::SceneParam scene(doc, false);
    scene.segment = 1;
    scene.checked = 1;
    scene.SetSaveFolder(folder.string());
    scene.SetFileName("wk-a.pkv");
    scene.SetConvTypeCode(kLmsRecordedFileType);
    scene.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
    plan.scenes.push_back(scene);
    bar->AssignCameraIds(plan.scenes);
    ++downloadsStarted;
    return bar->StartMultiDownload() == 1 ? 1 : 0;
  }
  std::vector<std::string> Downloaded() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  pelmora::ZeloBarOptions options;
  pelmora::testing::QuietBarFrame barFrame;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  std::unique_ptr<pelmora::CZeloBar> made;  // until the main frame takes it
  pelmora::CZeloBar* bar = nullptr;
  pelmora::AppOptions appOptions;
  std::unique_ptr<pelmora::CDocManager> manager;
  std::unique_ptr<pelmora::CMainFrame> mainFrame;
  std::unique_ptr<pelmora::MultiDlFrameLink> saveLink;
  pelmora::CDocTemplate* wk1 = nullptr;
  pelmora::CWK1Doc* doc = nullptr;
  pelmora::testing::RecordingFrameMain devMain;
  platform::window::MessageBoxScript boxes;
  std::filesystem::path folder;
  pelmora::SceneDefaults savedDefaults;
  std::vector<std::string> loopLog;
  int serversConnected = 0;
  int savesStarted = 0;
  int loopInterrupts = 0;
  int recordingsEnded = 0;
  int downloadsStarted = 0;
  std::vector<int> steps;  // the loop's steps as the bar posted them
  std::function<std::unique_ptr<pelmora::PlaybackBar>(pelmora::CMainFrame&)> savedPlayback;
  std::function<std::unique_ptr<pelmora::MultiCameraBar>(pelmora::CMainFrame&)> savedMultiCamera;
};

// One cycle of the loop with the automatic trigger, started with the camera READY: nothing but
// the camera's mode reports (VIEW, ARM, READY after the recording) moves it from step to step;
// the recording is downloaded, the cycle counts and the loop ends with its completion message.
TEST_F(LoopModesOnAWkCamera, TheCameraModeReportsRunTheLoopsCycle) {
  options.autoSeqCount = 1;
  options.autoSeqAutoTrig = 1;
  options.downloadMarginMb = 0;
  bar->SetConnectedCounts(0, 0, 1, 0);
  bar->SetConnectionComplete(true);
  bar->loopStartAutoDownload = [this] { return StartLoopDownload(); };
  ASSERT_TRUE(doc->IsStateReady());
  bar->CreateAutoSeqDlg();
  bar->SetAutoSequence(true);
  bar->StartAutoSequence();
  const bool ended = pelmora::testing::PumpSendsUntil([this] { return !bar->IsAutoSequence(); }, kLmsLoopWaitMs);
  ASSERT_TRUE(ended) << "the loop stopped at step " << bar->LoopStep() << "; steps "
                     << ::testing::PrintToString(steps) << "; camera " << doc->m_strState << "; log "
                     << ::testing::PrintToString(loopLog) << "; boxes " << boxes.calls().size();
  // View (1), Arm (2) on VIEW, the trigger (3) on ARM, the download (5) after the recording's
  // end, and the count (6) after the download.
  std::vector<int> taken;
  for (int step : steps)
    if (taken.empty() || taken.back() != step) taken.push_back(step);
  taken.erase(std::remove(taken.begin(), taken.end(), 4), taken.end());  // REC may pass unseen
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 5, 6})) << ::testing::PrintToString(steps);
  EXPECT_EQ(recordingsEnded, 1);
  EXPECT_EQ(downloadsStarted, 1);
  EXPECT_EQ(savesStarted, 1) << ::testing::PrintToString(loopLog);
  EXPECT_EQ(loopInterrupts, 0);
  EXPECT_EQ(Downloaded(), std::vector<std::string>{"wk-a.pkv"});
  ASSERT_TRUE(std::filesystem::exists(folder / "wk-a.pkv"));
  EXPECT_EQ(std::filesystem::file_size(folder / "wk-a.pkv"), static_cast<uintmax_t>(camera->tt.RecordingBytes()));
  std::vector<std::string> shown;
  for (const auto& call : boxes.calls()) shown.push_back(call.text);
  EXPECT_EQ(shown, std::vector<std::string>{"Auto Record/Download has been completed."})
      << ::testing::PrintToString(loopLog);
}

}  // namespace
}  // namespace cambar_test
