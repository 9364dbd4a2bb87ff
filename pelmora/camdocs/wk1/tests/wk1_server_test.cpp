// A WK-1 end to end: the document opened through template 5 is registered with the control bar,
// which binds the real V6 controller; ZeloV6.so from the build drives the V6 camera stand-in on
// loopback. The document reads and writes its sensor gain and network settings, offers its
// lists, records, downloads a recording the recorded-file reader opens (kept as
// wk1-download.pkv), and its frame tells the bar of a new download frame with the segment and
// node.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/testing/Wk1OnStandIn.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace wk1_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kWk1CommandTimeoutMs = 5000;
constexpr uint32_t kWk1SaveTimeoutMs = 60000;
// Attention flags of the camera: mode changed, recording started and ended, blocks changed.
constexpr uint64_t kWk1RecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;

class Wk1OnV6Camera : public ::testing::Test {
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

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    bar = std::make_unique<pelmora::CZeloBar>(pelmora::ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kWk1CommandTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (m == pelmora::CWK1ChildFrame::kMsgV6DownloadFrame) barNotices.push_back({w, l});
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) serverConnected = true;
    };

    // The document comes from template 5 with its frame and view.
    ASSERT_NO_FATAL_FAILURE(pelmora::testing::OpenWk1Document(manager, *bar, 1, wk1, doc));
    ASSERT_EQ(doc->m_pCamCtl, ctl);

    ASSERT_NO_FATAL_FAILURE(pelmora::testing::ConnectOneWkCamera(*ctl, *doc, serverConnected));
    ClearSets();
  }
  void TearDown() override {
    pelmora::CWK1ChildFrame::BarPosterHook() = nullptr;
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    pelmora::testing::CloseWk1Document(bar.get(), ctl, wk1, doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    bar.reset();
    camera.reset();
  }
  std::vector<std::string> SetsOf(const std::string& name) { return setLog.Of(name); }
  void ClearSets() { setLog.Clear(); }

  struct Notice {
    platform::window::WPARAM wParam;
    platform::window::LPARAM lParam;
  };
  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  pelmora::CWK1Doc* doc = nullptr;
  camdocs_test::CameraSetLog setLog;
  std::vector<Notice> barNotices;
  bool serverConnected = false;
  pelmora::testing::RecordingFrameMain devMain;
  platform::window::MessageBoxScript boxes;
};

TEST_F(Wk1OnV6Camera, SensorGainNetworkSettingsAndLists) {
  EXPECT_EQ(doc->GetDocType(), 5);
  // The sensor gain: a change goes out and reads back, an equal value sends nothing.
  ASSERT_EQ(doc->SetRecSensorGain("2"), 1);
  EXPECT_EQ(doc->GetRecSensorGainCode(), "2");
  EXPECT_EQ(SetsOf("R_SENSORGAIN"), (std::vector<std::string>{"R_SENSORGAIN 2"}));
  EXPECT_EQ(doc->SetRecSensorGain("2"), 1);
  EXPECT_EQ(SetsOf("R_SENSORGAIN").size(), 1u);

  // The network settings: three fields read, two or four refused.
  camera->tt.SetValue("G_ETHCFG", {"00:11:22:33:44:55 192.168.0.10/255.255.255.0 192.168.0.1"});
  pelmora::WK1NetworkSettings settings;
  ASSERT_TRUE(doc->GetNetworkSettings(settings));
  EXPECT_EQ(settings.texts, (std::array<std::string, 4>{"00:11:22:33:44:55", "192.168.0.10", "255.255.255.0",
                                                        "192.168.0.1"}));
  for (const char* text : {"00:11:22:33:44:55 192.168.0.10/255.255.255.0",
                           "00:11:22:33:44:55 192.168.0.10/255.255.255.0 192.168.0.1 x"}) {
    camera->tt.SetValue("G_ETHCFG", {text});
    pelmora::WK1NetworkSettings none;
    EXPECT_FALSE(doc->GetNetworkSettings(none)) << text;
  }
  settings.texts[2].clear();
  EXPECT_EQ(doc->SetNetworkSettings(settings), 0);
  EXPECT_TRUE(SetsOf("G_ETHCFG").empty());

  // Fourteen recording methods with DUAL last, six dynamic-range choices.
  std::vector<std::string> modes;
  ASSERT_EQ(doc->GetRecModeChoices(modes), 1);
  ASSERT_EQ(modes.size(), 14u);
  EXPECT_EQ(modes.back(), "DUAL");
  ASSERT_EQ(doc->SetParamText(2053, "OFF"), 1);  // R_DRES
  std::vector<std::string> dres;
  ASSERT_EQ(doc->GetDynamicRangeChoices(dres), 1);
  EXPECT_EQ(dres, (std::vector<std::string>{"OFF", "LOW", "MID", "HIGH", "MORE", "CUSTOM"}));
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(Wk1OnV6Camera, RecordsDownloadsAndTellsTheBarOfTheDownloadFrame) {
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ASSERT_EQ(doc->ArmAndWait(), 1);
  ASSERT_EQ(doc->RecAndWait(), 1);
  ASSERT_NE(camera->tt.Recording(), nullptr);
  camera->tt.RaiseHeadAttention(1, kWk1RecordingAttention);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !doc->IsMemoryEmpty(); }));
  ASSERT_TRUE(doc->WaitUntilReady());

  const std::string folder = CamCtlTestEnv::Get().Folder("camdocs-wk1");
  const std::string path = folder + "/wk1-download.pkv";
  const uint64_t recorded = camera->tt.Recording()->size();
  ctl->SetCommandTimeout(kWk1SaveTimeoutMs);
  ASSERT_EQ(doc->SaveAndWait(path, 0), 1);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([&] {
    std::error_code ignored;
    return std::filesystem::file_size(path, ignored) == recorded;
  }));
  jd_pkvd_fc::JdIPKVD reader(path, true);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::Wk);
  const uint8_t* first = reader.ReadFrame(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[100], v6cam::RecordedByte(0, 100, 64, 48, 8));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::string(out) + "/wk1-download.pkv",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The frame's hook of the download frame reaches the bar's window with segment and node.
  auto* frame = dynamic_cast<pelmora::CWK1ChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  pelmora::CWK1ChildFrame::BarPosterHook() = [this](platform::window::UINT m, platform::window::WPARAM w,
                                                    platform::window::LPARAM l) {
    return bar->Window().post(m, w, l);
  };
  pelmora::CurrentDevFrameHosts().main = &devMain;
  doc->SetSetUpComplete(true);
  const int segment = doc->GetCurrentSegment();
  frame->RegisterParamHandlers();
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1538);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !barNotices.empty(); }));
  EXPECT_EQ(barNotices[0].wParam, (static_cast<platform::window::WPARAM>(segment) << 16) | 1u);
  EXPECT_EQ(barNotices[0].lParam, 6);
}

// Downloads whose save the camera refuses: setting the save range switched the window's live
// image off, and the start that fails switches it on again, for a scene of the control bar's
// plan and for a range of the document alike.
TEST_F(Wk1OnV6Camera, ADownloadThatDoesNotStartGivesTheLiveImageBack) {
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ASSERT_EQ(doc->ArmAndWait(), 1);
  ASSERT_EQ(doc->RecAndWait(), 1);
  camera->tt.RaiseHeadAttention(1, kWk1RecordingAttention);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return !doc->IsMemoryEmpty(); }));
  ASSERT_TRUE(doc->WaitUntilReady());
  // The window's list takes the camera's one recorded block (30 frames).
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] {
    doc->RefreshBlockInfo();
    return doc->GetBlockList().HasBlocks();
  }));
  camera->data.refuseOpen = true;
  ctl->SetCommandTimeout(kWk1SaveTimeoutMs);
  const std::string folder = CamCtlTestEnv::Get().Folder("camdocs-wk1");

  for (const bool scene : {true, false}) {
    ASSERT_NE(doc->SetLiveImage(true), 0);
    ASSERT_TRUE(doc->GetParamBool(pelmora::v5id::kLiveSensor));
    int started = -1;
    if (scene) {
      pelmora::SceneParam plan(doc, false);
      plan.SetSaveFolder(folder);
      plan.SetFileName("wk1-refused-scene.pkv");
      plan.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
      started = doc->StartSceneDownload(plan);
    } else {
      doc->SetSaveFolder(folder + "/wk1-refused-range.pkv");
      started = doc->StartRangeDownload(pelmora::FramePos{0, 2}, pelmora::FramePos{0, 20});
    }
    EXPECT_EQ(started, 0) << (scene ? "scene" : "range");
    EXPECT_TRUE(doc->GetParamBool(pelmora::v5id::kLiveSensor)) << (scene ? "scene" : "range");
  }
}

}  // namespace
}  // namespace wk1_test
