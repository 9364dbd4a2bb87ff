#pragma once
// A WK camera on the program's road, for tests of the control bar's automatic loop and downloads:
// a WK camera stand-in driven by ZeloV6.so from the build, its WK-1 document and window registered
// the way the program registers them, and the control bar as the offscreen main frame's bar, the
// camera connected with a recording of its own and a download folder as the scenes' default.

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

constexpr int kWkfDownloadWaitMs = 60000;
constexpr uint32_t kWkfCommandTimeoutMs = 60000;
constexpr uint32_t kWkfInqAllTimeoutMs = 5000;
constexpr uint32_t kWkfAttentionTimeoutMs = 3000;
constexpr uint64_t kWkfRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr int kWkfRecordedFrames = 12;
constexpr int kWkfRecordedFileType = 5;
constexpr platform::window::UINT kWkfMsgSaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 11);

// The current document manager with the standard templates and an offscreen main frame (its bars
// from the control bar factories), both on options kept in the test folder `folderName`.
inline void MakeManagerAndMainFrame(const char* folderName, pelmora::AppOptions& appOptions,
                                    std::unique_ptr<pelmora::CDocManager>& manager,
                                    std::unique_ptr<pelmora::CMainFrame>& mainFrame) {
  appOptions.optionsPath = camctl_test::CamCtlTestEnv::Get().Folder(folderName) + "/options.ini";
  manager = std::make_unique<pelmora::CDocManager>();
  manager->RegisterStandardTemplates();
  manager->MakeCurrent();
  manager->SetOptions(&appOptions);
  mainFrame = std::make_unique<pelmora::CMainFrame>(appOptions);
  mainFrame->Create();
}

class WkCameraInMainFrame : public ::testing::Test {
 protected:
  // The test's own folder under the test environment.
  virtual const char* FolderName() const = 0;
  // Every message the bar handles, after the fixture's own counts.
  virtual void OnBarMessage(platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM) {}

 protected:
  void SetUp() override {
    camctl_test::CamCtlTestEnv::Get();
    camctl_test::CamCtlTestEnv::UseRealServers();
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
    pelmora::ZeloBarHosts hosts;
    hosts.options = [this] { return options; };
    hosts.autoSeqLog = [this](const std::string& line) { loopLog.push_back(line); };
    made = pelmora::testing::MakeV6Bar(barFrame, ctl, std::move(hosts));
    ASSERT_EQ(made->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kWkfCommandTimeoutMs);
    ctl->SetInqAllTimeout(kWkfInqAllTimeoutMs);
    ctl->SetAttentionTimeout(kWkfAttentionTimeoutMs);
    made->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected;
      if (m == kWkfMsgSaveStarted) ++savesStarted;
      if (m == pelmora::cambar::kMsgLoopInterrupt) ++loopInterrupts;
      OnBarMessage(m, w, l);
    };
    auto& factories = pelmora::controlBarFactories();
    savedPlayback = factories.playback;
    savedMultiCamera = factories.multiCamera;
    factories.playback = [](pelmora::CMainFrame& frame) { return std::make_unique<pelmora::CToolBarjd>(frame.Options()); };
    factories.multiCamera = [this](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> {
      return std::move(made);
    };
    MakeManagerAndMainFrame(FolderName(), appOptions, manager, mainFrame);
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
    camera->tt.Record(kWkfRecordedFrames);
    camera->tt.RaiseHeadAttention(1, kWkfRecordingAttention);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !doc->IsMemoryEmpty(); }));
    ASSERT_TRUE(doc->WaitUntilReady());
    doc->SetSetUpComplete(true);
    doc->RefreshBlockInfo();
    doc->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(kWkfRecordedFrames - 1));
    ASSERT_TRUE(doc->GetBlockList().HasBlocks());

    folder = std::filesystem::path(camctl_test::CamCtlTestEnv::Get().Folder(FolderName())) / "downloads";
    savedDefaults = pelmora::CurrentSceneDefaults();
    pelmora::CurrentSceneDefaults().downloadFolder = folder.string();
    pelmora::CurrentSceneDefaults().convType.type = kWkfRecordedFileType;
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
  std::function<std::unique_ptr<pelmora::PlaybackBar>(pelmora::CMainFrame&)> savedPlayback;
  std::function<std::unique_ptr<pelmora::MultiCameraBar>(pelmora::CMainFrame&)> savedMultiCamera;
};

}  // namespace cambar_test
