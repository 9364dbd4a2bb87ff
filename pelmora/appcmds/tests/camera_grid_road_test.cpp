// The camera grid beside the camera list bar, through the program as main() builds it, with the
// two heads of a QV camera (DE-5) from its stand-in: Detail Setting opens the grid, whose tabs a
// user clicks; what it reads of each head is what the camera reports and what the bar shows.
#include <QComboBox>
#include <QMdiArea>
#include <QTabBar>

#include <string>

#include "pelmora/appcmds/tests/De5HeadsRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

constexpr int kDetailCommand = 1090;
constexpr int kBarShutterCombo = 1365;
constexpr auto kStepLimit = std::chrono::seconds(30);

template <class T>
T* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<T*>(w); window && window->isVisible()) return window;
  return nullptr;
}

class CameraGridRoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(de5.Start()); }
  void TearDown() override {
    if (CDlgDispSet* window = ShownWindow<CDlgDispSet>()) window->close();
    Manager().OnCloseAll();
    de5.End();
  }

  // Detail Setting: the grid window of the connected cameras.
  CMultiCameraTabList* OpenGrid() {
    EXPECT_TRUE(WaitFor([] { return MenuItem(kDetailCommand) && MenuItem(kDetailCommand)->isEnabled(); }, kStepLimit))
        << "Detail Setting stays disabled";
    EXPECT_TRUE(ClickMenuItem(kDetailCommand));
    CDlgDispSet* window = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (window = ShownWindow<CDlgDispSet>()) != nullptr; }, kStepLimit)) << "no grid";
    return window ? window->Grid() : nullptr;
  }

  // A click on the tab of a page.
  static void ShowPage(CMultiCameraTabList& grid, int page) {
    QTabBar* tabs = grid.Tabs();
    const int tab = grid.GetTabOfPage(page);
    ASSERT_GE(tab, 0) << page;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    ASSERT_TRUE(WaitFor([&] { return grid.GetPageOfTab(grid.CurrentTab()) == page; }, kStepLimit)) << page;
  }

  // The text of a head's row under a column caption ("no such cell" when there is none).
  static std::string Cell(CMultiCameraTabList& grid, CDevCtlDoc* head, const std::string& caption) {
    CToolTipListCtrl* list = grid.Grid();
    for (int row = 0; row < list->rowCount(); ++row) {
      if (grid.GetRowDocument(row) != head) continue;
      for (int column = 0; column < list->columnCount(); ++column)
        if (grid.GetGridHeaderText(column) == caption) return list->GetItemText(row, column);
    }
    return "no such cell";
  }

  platform::window::MessageBoxScript boxes;
  De5Heads de5;
};

// The Configuration tab names each head's camera by the ID it reports, which is the ID it is
// registered with, and shows the memory the camera reports.
TEST_F(CameraGridRoad, TheConfigurationTabShowsTheCamerasIdAndMemory) {
  ASSERT_NO_FATAL_FAILURE(de5.Open());
  CMultiCameraTabList* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowPage(*grid, kGridPageConnect));
  for (CDevCtlDoc* head : de5.heads) {
    SCOPED_TRACE(head->GetDisplayName());
    EXPECT_EQ(Cell(*grid, head, "CID"), std::to_string(De5Heads::kCid));
    EXPECT_EQ(Cell(*grid, head, "Memory"), "4.2 GB");
  }
  ScreenshotOfProgram("camera_grid_configuration.png");
  EXPECT_TRUE(boxes.calls().empty());
}

// Before anything is changed, the grid's shutter of the head in front is the bar's.
TEST_F(CameraGridRoad, TheGridAndTheBarReadTheSameShutter) {
  ASSERT_NO_FATAL_FAILURE(de5.Open());
  CDevCtlDoc* head = de5.heads.front();
  Frame().MdiArea()->setActiveSubWindow(head->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == head; }, kStepLimit));
  CMultiCameraTabList* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowPage(*grid, kGridPageRec));
  auto* shutter = Frame().CamCtrl()->findChild<QComboBox*>(QStringLiteral("id%1").arg(kBarShutterCombo));
  ASSERT_NE(shutter, nullptr);
  EXPECT_EQ(shutter->currentText().toStdString(), Cell(*grid, head, "Shutter"));
}

}  // namespace
}  // namespace pelmora::road
