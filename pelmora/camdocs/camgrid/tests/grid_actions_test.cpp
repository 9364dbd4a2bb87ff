// Double clicks on grid cells: the grid's own rules (recording cameras, missing image data,
// VIEW and the view flag, the collective row), the actions' refusals, the EST scan, the play
// range over several cameras, and the parameter notice to the camera frames.
#include "pelmora/camdocs/camgrid/GridCellActions.h"
#include "pelmora/camdocs/camgrid/tests/GridTestEnv.h"
#include "pelmora/devdoc/testing/RecordingDialogFactory.h"
#include "platform/window/MessageBox.h"

namespace pelmora::grid_test {
namespace {

class GridActionTest : public GridTest {
 protected:
  // Double-clicks the cell of the row under the column caption of the page shown.
  void DoubleClick(int row, const std::string& caption) {
    const int column = ColumnOf(caption);
    ASSERT_GE(column, 0) << caption;
    grid->UlvoGrid()->SetCurRow(row);
    grid->UlvoGrid()->SetCurCol(column);
    grid->OnGridDblClick();
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> names;
    for (const DevDialogRequest& r : dialogs.requests)
      names.push_back(r.dialog == DevDialog::GridPlayRange ? "CBlockRange2Dlg" : r.text);
    return names;
  }
  pelmora::testing::RecordingDialogFactory dialogs;
  platform::window::MessageBoxScript boxes;
};

TEST_F(GridActionTest, GridRulesDecideWhetherTheActionRuns) {
  GridFakeDoc a(1, "qv5 ", "Cam A"), b(1, "qv5 ", "Cam B");
  bool recording = false;
  CurrentCameraGridHosts().anyCameraRecording = [&recording] { return recording; };
  MakeGrid({&a, &b});
  ShowKind(kGridPagePlay1);
  recording = true;  // a recording camera anywhere stops every action
  DoubleClick(1, "Gain");
  EXPECT_TRUE(dialogs.requests.empty());
  recording = false;
  b.SetMemoryEmpty(true);  // READY without image data on a play cell
  DoubleClick(2, "Gain");
  DoubleClick(0, "Gain");
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "Since there is no image data, Gain setting cannot be set up to Cam B.");
  EXPECT_EQ(boxes.calls()[1].text.rfind("There are some cameras which have no image data.\n", 0), 0u);
  EXPECT_NE(boxes.calls()[1].text.find("Please set up Gain Individually"), std::string::npos);
  EXPECT_TRUE(dialogs.requests.empty());
  DoubleClick(1, "Gain");  // a camera with data: the picker opens for it alone
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].text, "CRadioBtnDlg");
  EXPECT_EQ(dialogs.requests[0].cellId, 19);
  EXPECT_EQ(dialogs.requests[0].option, 0);
  EXPECT_EQ(dialogs.requests[0].caption, "OnlineSetup(Individual)");
  // VIEW and a cell that may not be set in VIEW (Memory Segment): nothing; ARM: nothing.
  a.m_strState = "VIEW";
  b.m_strState = "ARM";
  ShowKind(kGridPageConnect);
  DoubleClick(1, "Memory Segment");
  DoubleClick(2, "Zoom");
  EXPECT_EQ(dialogs.requests.size(), 1u);
  DoubleClick(1, "Zoom");  // VIEW with the view flag
  EXPECT_EQ(Opened().back(), "CRadioBtnDlg");
  EXPECT_EQ(dialogs.requests.back().cellId, 89);
  EXPECT_EQ(grid->LastCell(), 89);
  DoubleClick(1, "TYPE");  // no cell: nothing
  EXPECT_EQ(dialogs.requests.size(), 2u);
}

TEST_F(GridActionTest, CollectiveRowActsOnAllOrOnTheOnlyCamera) {
  CurrentCameraGridHosts().anyRecIntensifier = [] { return true; };
  CurrentCameraGridHosts().hasRecIntensifier = [](CDevCtlDoc&) { return true; };
  GridFakeDoc jd(6, "jdr5", "Jd"), qv(1, "qv5 ", "Qv");
  CurrentCameraGridHosts().selectedCameraDoc = [&jd] { return &jd; };
  MakeGrid({&qv});
  ShowKind(kGridPageConnect);
  DoubleClick(0, "AllCamera AutoView");
  DoubleClick(0, "PC Lock");
  ASSERT_EQ(Opened(), (std::vector<std::string>{"CAutoViewRadioBtnDlg", "CPcLockDlg"}));
  EXPECT_EQ(dialogs.requests[0].option, 0);  // one camera: individual
  EXPECT_EQ(dialogs.requests[0].docs, std::vector<CDevCtlDoc*>{&qv});
  ShowKind(kGridPageRecII);
  DoubleClick(0, "I.I.Gate");  // the I.I. actions need the collective case
  EXPECT_EQ(dialogs.requests.size(), 2u);

  MakeGrid({&jd, &qv});
  ShowKind(kGridPageRecII);
  DoubleClick(0, "I.I.Gate");
  ASSERT_EQ(dialogs.requests.size(), 3u);
  EXPECT_EQ(dialogs.requests[2].text, "CIIGateRadioDlg");
  EXPECT_EQ(dialogs.requests[2].option, 1);
  EXPECT_EQ(dialogs.requests[2].docs.size(), 2u);
  EXPECT_EQ(dialogs.requests[2].caption, "OnlineSetup(Collective)");
  ShowKind(kGridPageRec);
  DoubleClick(0, "Variable Frame Rate");  // collective: nothing
  DoubleClick(0, "Luminance encoding");   // collective: the picker without "CUSTOM"
  ASSERT_EQ(dialogs.requests.size(), 4u);
  EXPECT_EQ(dialogs.requests[3].text, "CRadioBtnDlg");
  EXPECT_EQ(dialogs.requests[3].extra, 1);
}

TEST_F(GridActionTest, JdOnlyGridRefusesTheQvActions) {
  GridFakeDoc jd(6, "jdr5", "Jd");
  CurrentCameraGridHosts().hasEstFeature = [](CDevCtlDoc&) { return false; };
  MakeGrid({&jd});
  ShowKind(kGridPageConnect);
  DoubleClick(1, "Black Balance Update");
  ShowKind(kGridPageCamEnvironment);
  for (const char* caption : {"Warning", "EST Select", "ARM Status", "Trigger Select", "TRIG1 Input", "Trigger delay"})
    DoubleClick(1, caption);
  EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(GridActionTest, ClickSelectsTheRowsCameraInTheCameraList) {
  GridFakeDoc a(1, "qv5 ", "A"), b(6, "jdr5", "B");
  std::vector<CDevCtlDoc*> selected;
  CDevCtlDoc* current = &a;
  int rCamSel = 1;
  bool listEnabled = true;
  CameraGridHosts& hosts = CurrentCameraGridHosts();
  hosts.selectedCameraDoc = [&current] { return current; };
  hosts.selectCameraDoc = [&selected](CDevCtlDoc* d, bool activate) {
    EXPECT_TRUE(activate);
    selected.push_back(d);
  };
  hosts.rCamSelEnable = [&rCamSel] { return rCamSel; };
  hosts.cameraListEnabled = [&listEnabled] { return listEnabled; };
  auto click = [this](int row) {
    grid->UlvoGrid()->SetCurRow(row);
    grid->OnGridClick();
  };
  MakeGrid({&a, &b});
  click(1);  // already the selected document
  click(0);  // the collective row
  click(2);
  rCamSel = 0;
  listEnabled = false;  // a locked camera list keeps its selection
  click(2);
  EXPECT_EQ(selected, std::vector<CDevCtlDoc*>{&b});
  MakeGrid({&a, &b}, 0);  // view mode: no selection
  rCamSel = 1;
  click(2);
  EXPECT_EQ(selected.size(), 1u);
}

TEST(GridEstScan, VerdictFollowsTheCameraOrder) {
  GridFakeDoc jd(6, "jdr5", "Jd"), wk(5, "wk1 ", "Wk"), qv(1, "qv5 ", "Qv"), qv3(1, "qv3 ", "Qv3");
  CurrentCameraGridHosts().hasEstFeature = [&jd](CDevCtlDoc& d) { return &d == &jd; };
  EXPECT_FALSE(IsEstAllowed({&jd, &wk}));
  EXPECT_TRUE(IsEstAllowed({&wk, &jd}));
  EXPECT_TRUE(IsEstAllowed({&qv, &wk}));  // a READY QV camera decides at once
  qv.m_strState = "VIEW";
  EXPECT_FALSE(IsEstAllowed({&qv, &jd}));
  EXPECT_TRUE(AreAllQv3({&qv3}));
  EXPECT_FALSE(AreAllQv3({&qv3, &qv}));
  CurrentCameraGridHosts() = CameraGridHosts{};
}

TEST_F(GridActionTest, PlayRangeSpansTheCamerasAndIsSetBack) {
  GridFakeDoc a(6, "jdr5", "A"), b(1, "qv5 ", "B");
  SBILIST blocksA, blocksB;
  SBIITEM item;
  item.blockNo = 0;
  item.recStart = 0;
  item.recEnd = 100;
  blocksA.blocks.push_back(item);
  item.recStart = 10;
  item.recEnd = 120;
  blocksB.blocks.push_back(item);
  blocksA.declaredCount = blocksB.declaredCount = 1;
  a.SetBlockList(blocksA);
  b.SetBlockList(blocksB);
  a.Answer("GetPlayRecRateText", "1000");
  b.Answer("GetPlayRecRateText", "500");
  std::vector<std::tuple<CDevCtlDoc*, platform::window::UINT, platform::window::LPARAM>> posts;
  CurrentCameraGridHosts().postToFrame = [&posts](CDevCtlDoc& d, platform::window::UINT m, platform::window::WPARAM,
                                                  platform::window::LPARAM l) {
    posts.emplace_back(&d, m, l);
    return true;
  };
  const std::vector<GridBlockRange> ranges = ComputePlayRanges({&a, &b});
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].start, 0);
  EXPECT_EQ(ranges[0].end, 120);
  DevDialogResult ok;
  ok.code = 1;
  ok.startValue = 5;
  ok.endValue = 90;
  dialogs.Answer(ok);
  MakeGrid({&a, &b});
  ShowKind(kGridPagePlay2);
  DoubleClick(0, "Play Start");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::GridPlayRange);
  EXPECT_EQ(dialogs.requests[0].blockRanges, (std::vector<std::pair<double, double>>{{0, 120}}));
  EXPECT_EQ(dialogs.requests[0].option, 0);
  ASSERT_EQ(a.playRanges.size(), 1u);
  EXPECT_EQ(a.playRanges[0].first.frame, 5);
  EXPECT_EQ(a.playRanges[0].second.frame, 90);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(std::get<1>(posts[0]), platform::window::WM_APP + 4);
  EXPECT_EQ(std::get<2>(posts[0]), 3037);  // JD
  EXPECT_EQ(std::get<2>(posts[1]), 3012);  // the servers' id
  // One camera: its own rate and range; a camera without blocks opens no dialog.
  DoubleClick(1, "Play End");
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].option, 1);
  b.SetBlockList(SBILIST{});
  DoubleClick(2, "Play End");
  EXPECT_EQ(dialogs.requests.size(), 2u);
}

TEST_F(GridActionTest, ParamNoticeCarriesEachSeriesParameterId) {
  GridFakeDoc jd(6, "jdr5", "Jd"), qv(1, "qv5 ", "Qv");
  jd.m_nNode = 3;
  qv.m_nNode = 4;
  std::vector<std::tuple<int, platform::window::UINT, platform::window::LPARAM>> posts;
  CurrentCameraGridHosts().postToFrame = [&posts](CDevCtlDoc& d, platform::window::UINT m, platform::window::WPARAM w,
                                                  platform::window::LPARAM l) {
    posts.emplace_back(static_cast<int>(w), m, l);
    return true;
  };
  CurrentCameraGridHosts().selectedCameraDoc = [&qv] { return &qv; };
  MakeGrid({&jd, &qv});
  ShowKind(kGridPageConnect);
  grid->UlvoGrid()->SetCurRow(1);
  grid->UlvoGrid()->SetCurCol(0);
  grid->OnGridDblClick();  // ID: cell 0
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].text, "DevIdDlg");
  grid->NotifyParamChanged(true);
  grid->NotifyParamChanged(false);  // the camera list's selection only
  const auto msg = platform::window::WM_APP + 0xD;
  EXPECT_EQ(posts, (std::vector<std::tuple<int, platform::window::UINT, platform::window::LPARAM>>{
                       {3, msg, 1014}, {4, msg, 1016}, {4, msg, 1016}}));
}

}  // namespace
}  // namespace pelmora::grid_test
