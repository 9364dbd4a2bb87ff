// The camera grid beside the camera list bar, through the program as main() builds it, with the
// two heads of a QV camera (DE-5) from its stand-in: Detail Setting opens the grid, whose tabs a
// user clicks; what it reads of each head is what the camera reports and what the bar shows.
#include <QComboBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QTabBar>

#include <functional>
#include <string>

#include "pelmora/appcmds/tests/De5HeadsRoad.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/FrameSettingDlg.h"
#include "pelmora/setdlg/RadioBtnDlg.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

constexpr int kDetailCommand = 1090, kViewArmCommand = 1042, kStopCommand = 1036;
constexpr int kPickerOk = 1;
constexpr int kBarShutterCombo = 1365, kBarRateCombo = 1362, kBarSizeCombo = 1363;
constexpr int kRatePriorityRadio = 1002, kSizePriorityRadio = 1003;
constexpr auto kStepLimit = std::chrono::seconds(30);

template <class T>
T* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<T*>(w); window && window->isVisible()) return window;
  return nullptr;
}

// Detail Setting: the grid window of the connected cameras.
CMultiCameraTabList* OpenGrid() {
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kDetailCommand, "Detail Setting once the cameras are open", kStepLimit));
  CDlgDispSet* window = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (window = ShownWindow<CDlgDispSet>()) != nullptr; }, kStepLimit)) << "no grid";
  return window ? window->Grid() : nullptr;
}

// A click on the tab of a page.
void ShowPage(CMultiCameraTabList& grid, int page) {
  QTabBar* tabs = grid.Tabs();
  const int tab = grid.GetTabOfPage(page);
  ASSERT_GE(tab, 0) << page;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  ASSERT_TRUE(WaitFor([&] { return grid.GetPageOfTab(grid.CurrentTab()) == page; }, kStepLimit)) << page;
}

// The text of a head's row under a column caption ("no such cell" when there is none).
std::string Cell(CMultiCameraTabList& grid, CDevCtlDoc* head, const std::string& caption) {
  CToolTipListCtrl* list = grid.Grid();
  for (int row = 0; row < list->rowCount(); ++row) {
    if (grid.GetRowDocument(row) != head) continue;
    for (int column = 0; column < list->columnCount(); ++column)
      if (grid.GetGridHeaderText(column) == caption) return list->GetItemText(row, column);
  }
  return "no such cell";
}

// The column of a caption (-1 without one).
int Column(CMultiCameraTabList& grid, const std::string& caption) {
  for (int column = 0; column < grid.Grid()->columnCount(); ++column)
    if (grid.GetGridHeaderText(column) == caption) return column;
  return -1;
}

class CameraGridRoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(de5.Start()); }
  void TearDown() override {
    if (CDlgDispSet* window = ShownWindow<CDlgDispSet>()) window->close();
    Manager().OnCloseAll();
    de5.End();
  }

  // A double click on a cell, as a user opens its setting.
  static void DoubleClick(CMultiCameraTabList& grid, int row, const std::string& caption) {
    CToolTipListCtrl* list = grid.Grid();
    const int column = Column(grid, caption);
    ASSERT_GE(column, 0) << caption;
    list->scrollTo(list->model()->index(row, column));
    const QPoint at = list->visualRect(list->model()->index(row, column)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  // The head in front, in VIEW with the other.
  CDevCtlDoc* ViewWithHeadInFront() {
    CDevCtlDoc* head = de5.heads.front();
    Frame().MdiArea()->setActiveSubWindow(head->GetViewFrame());
    EXPECT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == head; }, kStepLimit));
    EXPECT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand, "VIEW with the head in front", kStepLimit));
    auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
    EXPECT_TRUE(bar && WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kStepLimit));
    return head;
  }

  // Both heads in VIEW with the first in front, and the grid's recording page shown.
  void RecordingPageWithHeadInFront(CDevCtlDoc*& head, CMultiCameraTabList*& grid) {
    ASSERT_NO_FATAL_FAILURE(de5.Open());
    head = ViewWithHeadInFront();
    ASSERT_NE(head, nullptr);
    grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowPage(*grid, kGridPageRec));
  }

  static std::string BarText(int id) {
    auto* combo = Frame().CamCtrl()->findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
    return combo ? combo->currentText().toStdString() : "no such combo";
  }

  // A value of the camera's own list other than the one it has (not OPEN, CUSTOM or a custom slot).
  static bool IsOtherListedValue(const std::string& text, const std::string& before) {
    return text != before && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  }

  // A frame size of the camera's own list other than the one it has ("<width>x<height>").
  static bool IsOtherListedSize(const std::string& text, const std::string& before) {
    const size_t x = text.find('x');
    auto digits = [](const std::string& part) {
      return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    return text != before && x != std::string::npos && digits(text.substr(0, x)) && digits(text.substr(x + 1));
  }

  // The arrow keys walk a list of the frame-setting dialog, each step a choice, up to a value
  // `fits` takes; returns it (empty when the list has none).
  static std::string WalkTo(QComboBox& combo, const std::function<bool(const std::string&)>& fits) {
    combo.setFocus();
    for (int step = 0; step < combo.count(); ++step) {
      QTest::keyClick(&combo, Qt::Key_Down);
      EXPECT_TRUE(WaitFor([&] { return combo.isEnabled(); }, kStepLimit));
      const std::string text = combo.currentText().toStdString();
      if (fits(text)) return text;
    }
    return {};
  }

  static void ClickRadio(QWidget& dialog, int id) {
    auto* radio = dialog.findChild<QRadioButton*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(radio, nullptr) << id;
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
    ASSERT_TRUE(radio->isChecked()) << id;
  }

  // The frame-setting dialog of the collective row's `column`, where `choose` makes the choice
  // before OK; returns the value chosen.
  std::string ChooseInFrameDialog(CMultiCameraTabList& grid, const char* column,
                                  const std::function<std::string(CFrameSettingDlg&)>& choose) {
    std::string chosen;
    bool answered = false;
    WhenModalOf<CFrameSettingDlg>([&](CFrameSettingDlg& dialog) {
      chosen = choose(dialog);
      ASSERT_FALSE(chosen.empty()) << "no other value offered";
      ASSERT_TRUE(WaitFor([&] { return ClickButton(&dialog, kPickerOk); }, kStepLimit)) << "OK stays disabled";
      answered = true;
    });
    EXPECT_NO_FATAL_FAILURE(DoubleClick(grid, 0, column));
    EXPECT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }, kStepLimit));
    return chosen;
  }

  // A value chosen in the grid's collective row: every head's cell and the bar of the head in
  // front show it, and no box came.
  void ExpectChosenEverywhere(CMultiCameraTabList& grid, const char* column, int barCombo, const std::string& chosen) {
    for (CDevCtlDoc* doc : de5.heads)
      EXPECT_TRUE(WaitFor([&] { return Cell(grid, doc, column) == chosen; }, kStepLimit))
          << doc->GetDisplayName() << " reads " << Cell(grid, doc, column);
    EXPECT_TRUE(WaitFor([&] { return BarText(barCombo) == chosen; }, kStepLimit))
        << "the bar reads " << BarText(barCombo) << " where " << chosen << " was chosen";
    EXPECT_TRUE(boxes.calls().empty());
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

// A shutter chosen for all cameras in the grid's collective row: the camera list bar of the head
// in front shows it, as the grid does.
TEST_F(CameraGridRoad, ACollectiveShutterChosenInTheGridReachesTheBar) {
  CDevCtlDoc* head = nullptr;
  CMultiCameraTabList* grid = nullptr;
  ASSERT_NO_FATAL_FAILURE(RecordingPageWithHeadInFront(head, grid));
  const std::string before = Cell(*grid, head, "Shutter");
  ASSERT_EQ(BarText(kBarShutterCombo), before);
  std::string chosen;
  bool answered = false;
  WhenModalOf<CRadioBtnDlg>([&](CRadioBtnDlg& picker) {
    for (int i = 0; i < picker.ButtonCount() && chosen.empty(); ++i) {
      const std::string text = picker.GetButtonText(i);
      if (!IsOtherListedValue(text, before)) continue;
      chosen = picker.GetButtonText(i);
      // On its round mark: the button is wider than its text.
      QRadioButton* button = picker.Button(i);
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
      EXPECT_TRUE(button->isChecked());
    }
    ASSERT_FALSE(chosen.empty()) << "no other shutter offered";
    ASSERT_TRUE(WaitFor([&] { return ClickButton(&picker, kPickerOk); }, kStepLimit)) << "OK stays disabled";
    answered = true;
  });
  ASSERT_NO_FATAL_FAILURE(DoubleClick(*grid, 0, "Shutter"));
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }, kStepLimit));
  ExpectChosenEverywhere(*grid, "Shutter", kBarShutterCombo, chosen);
}

// A frame rate chosen for all cameras in the frame-setting dialog of the grid's collective row:
// the camera list bar of the head in front shows it at once, as the grid does, with the heads in
// VIEW, and again after Stop with the heads READY holding no recording (not only once they next
// go into VIEW).
TEST_F(CameraGridRoad, ACollectiveFrameRateChosenInTheGridReachesTheBar) {
  CDevCtlDoc* head = nullptr;
  CMultiCameraTabList* grid = nullptr;
  ASSERT_NO_FATAL_FAILURE(RecordingPageWithHeadInFront(head, grid));
  for (const char* state : {"VIEW", "READY"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "READY") {
      ASSERT_TRUE(ClickMenuItemOnceEnabled(kStopCommand, "Stop with the heads in VIEW", kStepLimit));
      auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
      ASSERT_TRUE(bar && WaitFor([&] { return bar->AllDocsInState("READY", -1) && Frame().isEnabled(); }, kStepLimit));
      ASSERT_TRUE(head->IsMemoryEmpty());
    }
    const std::string before = Cell(*grid, head, "Frame Rate");
    ASSERT_EQ(BarText(kBarRateCombo), before);
    const std::string chosen = ChooseInFrameDialog(*grid, "Frame Rate", [&](CFrameSettingDlg& dialog) {
      auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(CFrameSettingDlg::kIdRate));
      EXPECT_NE(rates, nullptr);
      // A standard rate other than the one the cameras had.
      return rates ? WalkTo(*rates, [&](const std::string& text) { return IsOtherListedValue(text, before); })
                   : std::string();
    });
    ASSERT_FALSE(HasFatalFailure());
    ExpectChosenEverywhere(*grid, "Frame Rate", kBarRateCombo, chosen);
    EXPECT_TRUE(head->IsState(state));
  }
}

// A frame size chosen for all cameras in the frame-setting dialog of the grid's collective row,
// under the dialog's frame-size priority (which offers every size of the camera): the camera
// list bar of the head in front shows it, as the grid does. The rate priority is chosen back
// before OK, which keeps the size.
TEST_F(CameraGridRoad, ACollectiveFrameSizeChosenInTheGridReachesTheBar) {
  CDevCtlDoc* head = nullptr;
  CMultiCameraTabList* grid = nullptr;
  ASSERT_NO_FATAL_FAILURE(RecordingPageWithHeadInFront(head, grid));
  const std::string before = Cell(*grid, head, "Frame Size");
  ASSERT_EQ(BarText(kBarSizeCombo), before);
  const std::string chosen = ChooseInFrameDialog(*grid, "Frame Size", [&](CFrameSettingDlg& dialog) {
    std::string size;
    auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(CFrameSettingDlg::kIdSize));
    EXPECT_NE(sizes, nullptr);
    if (!sizes) return size;
    EXPECT_NO_FATAL_FAILURE(ClickRadio(dialog, kSizePriorityRadio));
    size = WalkTo(*sizes, [&](const std::string& text) { return IsOtherListedSize(text, before); });
    EXPECT_NO_FATAL_FAILURE(ClickRadio(dialog, kRatePriorityRadio));
    EXPECT_EQ(sizes->currentText().toStdString(), size);
    return size;
  });
  ASSERT_FALSE(HasFatalFailure());
  ExpectChosenEverywhere(*grid, "Frame Size", kBarSizeCombo, chosen);
}

// The grid of a JD camera, through the same program: the Configuration tab shows the CID the
// camera is registered with and answers with, and its memory as every camera's is shown.
class JdCameraGridRoad : public JdCameraRoad {
 protected:
  JdCameraGridRoad() { options.memoryMiB = 4096; }
  void TearDown() override {
    if (CDlgDispSet* window = ShownWindow<CDlgDispSet>()) window->close();
    App().options.option.oneConnectSettingDlg = tabSetting;
    JdCameraRoad::TearDown();
  }
  std::string tabSetting = App().options.option.oneConnectSettingDlg;
};

TEST_F(JdCameraGridRoad, TheConfigurationTabShowsTheRegisteredCidAndTheMemory) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  // One camera's Detail Setting opens the grid with the option of the tabbed setting window.
  App().options.option.oneConnectSettingDlg = "TAB";
  CMultiCameraTabList* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowPage(*grid, kGridPageConnect));
  EXPECT_EQ(Cell(*grid, doc, "CID"), "1");
  EXPECT_EQ(Cell(*grid, doc, "Memory"), "4.2 GB");
  ScreenshotOfProgram("camera_grid_jd_configuration.png");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
