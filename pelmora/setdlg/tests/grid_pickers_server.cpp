// Two WK cameras on two WK camera stand-ins, driven by ZeloV6.so from the build, in the camera
// grid: what a document or a grid picker sets reaches each camera, and a camera that refuses a
// value keeps it, on the camera and in its grid row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerFactory.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/QvParameterSetFactory.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace setdlg_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kGridWkCommandTimeoutMs = 5000;
// The inquiry of everything takes a few tens of milliseconds on loopback.
constexpr uint32_t kGridWkInqAllTimeoutMs = 5000;
// A black balance the stand-in ends at once is seen well within this (the controller's own
// wait for its end is 15 s).
constexpr int kGridWkBlackBalanceMs = 5000;

class GridPickersOnTwoWkCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPickerHosts = pelmora::CurrentPickerHosts();
    savedGridHosts = pelmora::CurrentCameraGridHosts();
    savedGridRunner = pelmora::FindDevDialogRunner(pelmora::DevDialog::GridCell);
    savedQvHosts = pelmora::CurrentQvParameterSetHosts();
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port: the server's broadcast reaches each.
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.deviceType = "wk1 ";
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR;
      if (!cameras.empty()) options.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(options));
      logs.push_back(std::make_unique<camdocs_test::CameraSetLog>());
      logs.back()->Attach(*cameras.back());
      // A camera told to refuse shutters answers every R_SHUTTER set with an error code.
      v6cam::TtCamera::Relay logged = cameras.back()->tt.relay;
      std::atomic<bool>* refuse = &refuseShutter[id - 1];
      cameras.back()->tt.relay = [logged, refuse](const std::string& name, char type,
                                                  const std::vector<std::string>& params,
                                                  std::vector<std::string>& pieces) {
        const bool answered = logged && logged(name, type, params, pieces);
        if (!refuse->load() || name != "R_SHUTTER" || type != 'S') return answered;
        pieces = {"3", "\"refused\""};
        return true;
      };
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
    }
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, cameras.front()->SearchPort());

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = pelmora::testing::RealController(ctl);
    // As in the program, the bar hands a camera's notices to the window that shows it.
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    // The bar's black-balance calculation starts with the head check: it notes the cameras and
    // stops there (no head connected).
    hosts.cameraHeadCheck = [this](const std::vector<pelmora::CDevCtlDoc*>& list) {
      blackBalanceCameras = list;
      return kNoHeadConnected;
    };
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kGridWkCommandTimeoutMs);
    ctl->SetInqAllTimeout(kGridWkInqAllTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (pelmora::testing::IsV6CameraConnected(m, w, l)) ++serversConnected;
    };
    // The documents come from their template with their frames, as in the program.
    manager.RegisterStandardTemplates();
    ASSERT_TRUE(pelmora::RegisterWK1Documents(manager));
    wk1 = manager.GetTemplate(pelmora::kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      auto* doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
      ASSERT_NE(doc, nullptr);
      doc->m_nNode = node;
      doc->m_tableEntry.devType = "wk1 ";
      doc->m_tableEntry.name = "WK-1 No." + std::to_string(node);
      ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);
      ASSERT_EQ(doc->m_pCamCtl, ctl);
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
    // What the control bar does once the cameras are connected: one inquiry of everything each.
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
    for (auto& log : logs) log->Clear();
  }
  void TearDown() override {
    grid.reset();
    for (pelmora::CWK1Doc* doc : docs)
      if (bar) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    pelmora::testing::PumpStandInsUntil([] { return false; }, 50);
    for (pelmora::CWK1Doc* doc : docs)
      if (wk1) wk1->CloseDocument(doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    bar.reset();
    cameras.clear();
    pelmora::RegisterDevDialog(pelmora::DevDialog::GridCell, savedGridRunner);
    pelmora::CurrentCameraGridHosts() = savedGridHosts;
    pelmora::CurrentPickerHosts() = savedPickerHosts;
    pelmora::CurrentQvParameterSetHosts() = savedQvHosts;
  }

  std::vector<pelmora::CDevCtlDoc*> Docs() const { return {docs.begin(), docs.end()}; }

  // The grid over both cameras on its recording page, with the program's pickers.
  void MakeGrid() {
    pelmora::RegisterPickerDialogs();
    // The grid's own settings file is not needed here.
    pelmora::CurrentCameraGridHosts() = pelmora::CameraGridHosts{};
    grid = std::make_unique<pelmora::CMultiCameraTabListAll>();
    grid->SetControlMode(1);
    grid->SetDocuments(Docs());
    grid->resize(1200, 400);
    grid->Create(nullptr, 1000);
    const int tab = grid->GetTabOfPage(pelmora::kGridPageRec);
    ASSERT_GE(tab, 0);
    grid->Tabs()->setCurrentIndex(tab);
    grid->SelectPage(tab, 0);
  }
  int ColumnOf(const std::string& caption) const {
    for (int c = 0; c < grid->Grid()->columnCount(); ++c)
      if (grid->GetGridHeaderText(c) == caption) return c;
    return -1;
  }
  std::string Cell(int row, const std::string& caption) const {
    return grid->Grid()->GetItemText(row, ColumnOf(caption));
  }
  // Double-clicks the collective row's shutter cell; while the shutter picker runs, picks the
  // value and closes it with OK. The picker's values when it showed them.
  std::vector<std::string> PickCollectiveShutter(const std::string& value) {
    std::vector<std::string> offered;
    bool picked = false;
    QTimer::singleShot(0, [&] {
      auto* picker = dynamic_cast<pelmora::CShutterDlg*>(QApplication::activeModalWidget());
      if (!picker) return;
      offered = picker->Values();
      const auto it = std::find(offered.begin(), offered.end(), value);
      if (it != offered.end()) {
        picker->ClickValue(static_cast<int>(it - offered.begin()));
        picked = true;
      }
      picker->accept();
    });
    const int column = ColumnOf("Shutter");
    EXPECT_GE(column, 0);
    grid->UlvoGrid()->SetCurRow(0);
    grid->UlvoGrid()->SetCurCol(column);
    grid->OnGridDblClick();
    EXPECT_TRUE(picked) << "no shutter picker offering " << value;
    return offered;
  }

  static constexpr int kNoHeadConnected = 2;
  pelmora::testing::QuietBarFrame barFrame;
  pelmora::PickerHosts savedPickerHosts;
  pelmora::QvParameterSetHosts savedQvHosts;
  std::vector<pelmora::CDevCtlDoc*> blackBalanceCameras;
  pelmora::CameraGridHosts savedGridHosts;
  pelmora::DevDialogRunner savedGridRunner;
  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::vector<std::unique_ptr<camdocs_test::CameraSetLog>> logs;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  std::vector<pelmora::CWK1Doc*> docs;
  std::unique_ptr<pelmora::CMultiCameraTabList> grid;
  int serversConnected = 0;
  std::atomic<bool> refuseShutter[2] = {false, false};
  platform::window::MessageBoxScript boxes;
};

TEST_F(GridPickersOnTwoWkCameras, ShutterAndBlackBalanceReachEachCamera) {
  for (size_t i = 0; i < docs.size(); ++i) {
    pelmora::CWK1Doc* doc = docs[i];
    // The camera's own shutter list is offered, and a shutter of it is written.
    std::vector<std::string> choices;
    doc->GetShutterChoices(choices);
    EXPECT_NE(std::find(choices.begin(), choices.end(), "2000"), choices.end()) << i;
    EXPECT_EQ(doc->SetShutterText("2000"), 1) << i;
    EXPECT_EQ(cameras[i]->tt.Value("R_SHUTTER"), "2000") << i;
    // A black balance starts, ends, and the camera's state reads valid.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(doc->StartBlackBalance(), 1) << i;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kGridWkBlackBalanceMs)) << i;
    EXPECT_EQ(logs[i]->Of("G_BB"), (std::vector<std::string>{"G_BB"})) << i;
    EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([doc] { return doc->GetBlackBalanceStateText() == "VALID"; },
                                                    kGridWkBlackBalanceMs))
        << i << ": " << doc->GetBlackBalanceStateText();
  }
  // Neither camera saw the other's writes.
  EXPECT_EQ(logs[0]->Of("R_SHUTTER").size(), 1u);
  EXPECT_EQ(logs[1]->Of("R_SHUTTER").size(), 1u);
}

TEST_F(GridPickersOnTwoWkCameras, CollectiveShutterPickReachesBothCameras) {
  MakeGrid();
  ASSERT_EQ(Cell(1, "Shutter"), "1000");
  ASSERT_EQ(Cell(2, "Shutter"), "1000");
  const std::vector<std::string> offered = PickCollectiveShutter("4000");
  EXPECT_EQ(offered, (std::vector<std::string>{"OPEN", "1000", "2000", "4000", "8000", "CUSTOM"}));
  for (size_t i = 0; i < cameras.size(); ++i) {
    EXPECT_EQ(logs[i]->Of("R_SHUTTER"), (std::vector<std::string>{"R_SHUTTER 4000"})) << i;
    EXPECT_EQ(cameras[i]->tt.Value("R_SHUTTER"), "4000") << i;
  }
  EXPECT_EQ(Cell(1, "Shutter"), "4000");
  EXPECT_EQ(Cell(2, "Shutter"), "4000");
  EXPECT_TRUE(boxes.calls().empty());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(grid->grab().save(QString::fromStdString(std::string(out) + "/grid-two-wk-cameras.png")));
  }
}

TEST_F(GridPickersOnTwoWkCameras, RefusingCameraKeepsItsShutterOnTheCameraAndInItsRow) {
  refuseShutter[1] = true;
  MakeGrid();
  ASSERT_EQ(Cell(2, "Shutter"), "1000");
  // A mark in the refusing camera's cell shows whether its row is drawn again.
  ASSERT_TRUE(grid->Grid()->SetItemText(2, ColumnOf("Shutter"), "not redrawn"));
  PickCollectiveShutter("2000");
  EXPECT_EQ(cameras[0]->tt.Value("R_SHUTTER"), "2000");
  EXPECT_EQ(logs[1]->Of("R_SHUTTER"), (std::vector<std::string>{"R_SHUTTER 2000"}));
  EXPECT_EQ(cameras[1]->tt.Value("R_SHUTTER"), "1000");
  EXPECT_EQ(docs[1]->GetRecShutterText(), "1000");
  EXPECT_EQ(Cell(1, "Shutter"), "2000");
  EXPECT_EQ(Cell(2, "Shutter"), "not redrawn");
  // The refusal is told once, naming the camera that refused and not the one that took it.
  const auto told = boxes.calls();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].text.find("WK-1 No.2"), std::string::npos) << told[0].text;
  EXPECT_EQ(told[0].text.find("WK-1 No.1"), std::string::npos) << told[0].text;
}

TEST_F(GridPickersOnTwoWkCameras, DetailSettingsReachEveryCameraOfTheBar) {
  // The Detail settings' All Camera Auto View and black balance as the program joins them to
  // the application's commands and the control bar.
  pelmora::CApplicationCommands commands(manager, nullptr);
  pelmora::BindAutoViewCommands(commands, [this] { return bar.get(); });
  pelmora::InstallQvDetailBarHooks([this] { return bar.get(); }, [&commands] { return &commands; });
  const pelmora::QvParameterSetHosts& hosts = pelmora::CurrentQvParameterSetHosts();
  ASSERT_TRUE(hosts.setAllCameraAutoView && hosts.calcBlackBalance);

  EXPECT_EQ(hosts.setAllCameraAutoView("ON"), 1);
  for (size_t i = 0; i < cameras.size(); ++i) EXPECT_EQ(cameras[i]->tt.Value("G_AUTOVIEW"), "ON") << i;
  // A camera that refuses it makes the whole answer a refusal; the other still takes it.
  cameras[1]->faults.refuse = true;
  EXPECT_EQ(hosts.setAllCameraAutoView("LOOP"), 0);
  cameras[1]->faults.refuse = false;
  EXPECT_EQ(cameras[0]->tt.Value("G_AUTOVIEW"), "LOOP");
  EXPECT_EQ(cameras[1]->tt.Value("G_AUTOVIEW"), "ON");

  hosts.calcBlackBalance({docs[1]});
  EXPECT_EQ(blackBalanceCameras, (std::vector<pelmora::CDevCtlDoc*>{docs[1]}));
  ASSERT_EQ(boxes.calls().size(), 1u);  // the bar's own message: no head connected
}

}  // namespace
}  // namespace setdlg_test
