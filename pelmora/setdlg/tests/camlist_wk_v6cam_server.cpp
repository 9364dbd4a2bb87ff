// The camera list bar of an offscreen main frame with a WK camera on the V6 camera stand-in,
// driven through the real V6 camera server: the camera's row beside a recorded file's, a change
// of the camera's mode refreshing only its own row, and a new segment count the camera reports
// reaching the list through the camera window's handler.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::camlist_wk_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kCamListWkCommandTimeoutMs = 5000;
// Attention flags of the stand-in: mode changed, recording started and ended, blocks changed;
// the server then reads the segment count (G_SEGCNT) too.
constexpr uint64_t kCamListWkRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;

class CamListWithWkCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk1 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    // Two memory segments, the first one current.
    camera->tt.SetValue("G_SEGCNT", {"2"});
    camera->tt.SetValue("G_CURSEG_R", {"1"});
    camera->tt.SetValue("G_CURSEG_P", {"1"});
    testing::SearchStandInsOn(testing::kV6ServerKey, camera->SearchPort());

    // The main frame with the camera list bar, and a recorded file beside the camera.
    folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("setdlg-camlist-wk")) / "docs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    RegisterCameraListBar();
    world = std::make_unique<testkit::DocViewWorld>(folder.string());
    AttachCameraListBar(*world->frame);
    list = dynamic_cast<CCamCtrl*>(world->frame->CamCtrl());
    ASSERT_NE(list, nullptr);
    file = world->Open("recording.pkv");
    ASSERT_NE(file, nullptr);

    ZeloBarControllers controllers;
    controllers.v6 = testing::RealController(ctl);
    ZeloBarHosts hosts;
    hosts.frameOf = testing::ViewFrameOf;
    bar = std::make_unique<CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kCamListWkCommandTimeoutMs);

    // The WK document comes from its template with its window; the list adds its row.
    ASSERT_TRUE(RegisterWK1Documents(*world->manager));
    CDocTemplate* wk1 = world->manager->GetTemplate(kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    doc = dynamic_cast<CWK1Doc*>(wk1->OpenDocumentFile("", true));
    ASSERT_NE(doc, nullptr);
    doc->m_nNode = 1;
    doc->m_tableEntry.name = "WK-A";
    doc->m_tableEntry.devType = "wk1 ";
    frame = dynamic_cast<CWK1ChildFrame*>(doc->GetViewFrame());
    ASSERT_NE(frame, nullptr);
    frame->RegisterParamHandlers();
    CurrentDevFrameHosts().main = &devMain;
    ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);

    std::vector<CZeloV6Device> records;
    ASSERT_EQ(ctl->V6Manager().FindDevices(0, records), 1);
    ctl->V6Manager().ConnectDevices(records);
    ASSERT_TRUE(testing::PumpStandInsUntil([this] { return doc->IsCameraConnected(); }));
    ASSERT_TRUE(testing::PumpStandInsUntil([this] {
      doc->RefreshCameraState();
      return doc->IsStateReady();
    })) << doc->m_strState;
    doc->SetSetUpComplete(true);
    list->UpdateDocumentState(doc);
  }
  void TearDown() override {
    CurrentDevFrameHosts().main = nullptr;
    if (bar && doc) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    testing::PumpStandInsUntil([] { return false; }, 50);
    world.reset();
    CurrentZeloV5FrameHosts() = ZeloV5FrameHosts{};
    CurrentDevFrameHosts() = DevFrameHosts{};
    controlBarFactories().cameraList = nullptr;
    bar.reset();
    camera.reset();
    std::filesystem::remove_all(folder);
  }

  // Each row as "name|type|state".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    CItemListCtrl* items = list->List();
    for (int row = 0; row < items->GetItemCount(); ++row)
      rows.push_back(items->GetItemText(row, 0) + "|" + items->GetItemText(row, 1) + "|" +
                     items->GetItemText(row, 3));
    return rows;
  }
  std::string CameraState() const { return list->List()->GetItemText(list->FindDocumentRow(doc, 0), 3); }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::filesystem::path folder;
  std::unique_ptr<testkit::DocViewWorld> world;
  CCamCtrl* list = nullptr;
  testkit::SyntheticDoc* file = nullptr;
  std::unique_ptr<CZeloBar> bar;
  CZeloV6Ctl* ctl = nullptr;
  CWK1Doc* doc = nullptr;
  CWK1ChildFrame* frame = nullptr;
  testing::RecordingFrameMain devMain;
  platform::window::MessageBoxScript boxes;
};

TEST_F(CamListWithWkCamera, RowsAndAStateChangeOfTheCameraRowOnly) {
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->FindDocumentRow(doc, 0), 0) << "cameras before files";
  EXPECT_EQ(list->List()->GetItemText(0, 0), "WK-A");
  EXPECT_EQ(CameraState(), "READY");

  // The camera goes live: its row says so, the file's row stays as it is.
  const std::vector<std::string> before = Rows();
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ASSERT_TRUE(testing::PumpStandInsUntil([this] { return CameraState() == "VIEW"; })) << CameraState();
  const std::vector<std::string> after = Rows();
  ASSERT_EQ(after.size(), before.size());
  for (size_t row = 0; row < after.size(); ++row) {
    if (static_cast<int>(row) == list->FindDocumentRow(doc, 0)) continue;
    EXPECT_EQ(after[row], before[row]) << row;
  }

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    world->frame->grab().save(QString::fromStdString(std::string(out) + "/camera-list-wk-camera.png"));
  }
  EXPECT_TRUE(boxes.calls().empty());
}

// A segment row of the camera (segment 2 current); the camera then reports its memory divided
// into two segments (G_SEGCNT changed, read with its new recording): the camera window's handler
// takes the camera's segment rows out of the list and starts it over at segment 1.
TEST_F(CamListWithWkCamera, ReportedSegmentCountRemovesSegmentRowsAndStartsOver) {
  ASSERT_EQ(list->AddSubRow(doc, 2), 1);
  ASSERT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->List()->GetItemText(list->FindDocumentRow(doc, 2), 3), "No.2");
  doc->m_nCurSegment = 2;

  camera->tt.Record(8);
  camera->tt.RaiseHeadAttention(1, kCamListWkRecordingAttention);
  ASSERT_TRUE(testing::PumpStandInsUntil([this] { return doc->GetSegmentCount() == 2 && list->RowCount() == 2; }))
      << ::testing::PrintToString(Rows()) << " " << doc->GetSegmentCount();
  EXPECT_EQ(list->FindDocumentRow(doc, 2), -1);
  EXPECT_EQ(doc->m_nCurSegment, 1);
  EXPECT_EQ(list->FindDocumentRow(file, 0), 1);
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora::camlist_wk_test
