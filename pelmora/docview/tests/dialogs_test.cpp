// The point measurement settings sheet run from the point list, the point list's context menu
// and the windowing dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/ReticleCfgSheet.h"
#include "pelmora/docview/WindowingDlg.h"
#include "pelmora/docview/src/DialogUnits.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;

QString Id(int id) { return QStringLiteral("id%1").arg(id); }

// Answers the next modal sheet: checks what it shows, changes both pages and leaves it with
// OK or Cancel.
void AnswerSheet(bool ok, bool* keptShown) {
  QTimer::singleShot(0, [ok, keptShown] {
    auto* sheet = qobject_cast<ReticleCfgSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    *keptShown = sheet->findChild<QRadioButton*>(Id(RetiCfgPNo::IDC_KEEP))->isChecked();
    sheet->findChild<QRadioButton*>(Id(RetiCfgPNo::IDC_SELECT_ZERO))->click();
    sheet->findChild<QCheckBox*>(Id(RetiCfgOutput::IDC_SAVE_RGB))->click();
    sheet->findChild<QPushButton*>(Id(ok ? 1 : 2))->click();
  });
}

class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::FreshTestFolder("dialogs");
    world_ = std::make_unique<DocViewWorld>(dir_.string());
  }
  void TearDown() override {
    world_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::unique_ptr<DocViewWorld> world_;
  platform::window::MessageBoxScript boxes_;
};

TEST_F(DialogsTest, SettingsSheetChangesNothingUnlessConfirmed) {
  world_->options.program.pointSelType = 1;
  world_->options.program.pointSaveRgb = 0;
  SyntheticDoc* doc = world_->Open("m.pkv", 10);
  ASSERT_NE(doc, nullptr);
  const FramePos at{0, 0};
  ASSERT_TRUE(doc->StartMeasurement(&at));
  CPointListDlg* list = doc->PointList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->pointSelectType, 1);

  bool kept = false;
  AnswerSheet(false, &kept);
  list->OnSettings();
  EXPECT_TRUE(kept) << "POINT_SEL_TYPE 1 opens with the row kept";
  EXPECT_EQ(world_->options.program.pointSelType, 1);
  EXPECT_EQ(world_->options.program.pointSaveRgb, 0);
  EXPECT_EQ(list->pointSelectType, 1);

  AnswerSheet(true, &kept);
  list->OnSettings();
  EXPECT_EQ(world_->options.program.pointSelType, 0);
  EXPECT_EQ(world_->options.program.pointSaveRgb, 1);
  EXPECT_EQ(list->pointSelectType, 0);

  // The list's context menu offers Delete only for a point that holds data.
  list->SelectItem(0);
  std::unique_ptr<QMenu> menu(list->CreateContextMenu());
  ASSERT_NE(menu, nullptr);
  QAction* remove = menu->findChild<QAction*>(Id(CPointListDlg::ID_DELETE_POINT));
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  CPointData point;
  point.SetX(3);
  point.SetY(4);
  point.SetStatus(1);
  list->PlacePoint(0, point);
  list->SelectItem(0);
  menu.reset(list->CreateContextMenu());
  remove = menu->findChild<QAction*>(Id(CPointListDlg::ID_DELETE_POINT));
  ASSERT_TRUE(remove->isEnabled());
  remove->trigger();
  CPointData after;
  list->CurrentFrame().GetPoint(0, after);
  EXPECT_NE(after.GetStatus(), 1);
  boxes_.answer(platform::window::IDNO);  // the deleted point is not saved
  doc->EndMeasurement(false);
}

TEST(WindowingRates, SecondFieldOfLongEntriesSorted) {
  EXPECT_TRUE(ParseWindowingRates("").empty());
  EXPECT_EQ(ParseWindowingRates("a 500 c d e f g h,b  250 x x x x x x , short 1 2 3,c 1000 1 2 3 4 5 6 7"),
            (std::vector<std::string>{"1000", "250", "500"}));
}

class WindowingTest : public testing::Test {
 protected:
  WindowingSetting Setting() const {
    WindowingSetting s;
    s.frameRate = 600;
    s.highSensitivity = 1;
    s.windows = {{16, 0, 320, 16}, {16, 100, 320, 32}};
    return s;
  }
  static constexpr const char* kRates = "a 1000 c d e f g h, b 2000 c d e f g h, b 20000 c d e f g h";
  platform::window::MessageBoxScript boxes_;
};

TEST_F(WindowingTest, EditsWindowsAndReturnsTheCommonValues) {
  CWindowingDlg dlg(nullptr, 1, Setting(), kRates);
  dlg.OnInitDialog();
  // The rate that is not offered is starred.
  QComboBox* rate = dlg.RateBox();
  ASSERT_EQ(rate->count(), 4);
  EXPECT_EQ(rate->itemText(0).toStdString(), "1000");
  EXPECT_EQ(rate->itemText(2).toStdString(), "20000");
  EXPECT_EQ(rate->currentText().toStdString(), "600*");
  // The combo's prefix search finds "2000" for a rate of 200: no star, nothing added.
  WindowingSetting prefixed = Setting();
  prefixed.frameRate = 200;
  CWindowingDlg other(nullptr, 1, prefixed, kRates);
  other.OnInitDialog();
  EXPECT_EQ(other.RateBox()->count(), 3);
  EXPECT_EQ(other.RateBox()->currentText().toStdString(), "200");
  EXPECT_EQ(dlg.Button(CWindowingDlg::IDC_SENSITIVITY)->text().toStdString(), "ON");
  EXPECT_EQ(dlg.Edit(CWindowingDlg::IDC_X)->text().toStdString(), "16");
  EXPECT_EQ(dlg.Edit(CWindowingDlg::IDC_WIDTH)->text().toStdString(), "320");
  ASSERT_EQ(dlg.List()->rowCount(), 2);
  EXPECT_EQ(dlg.List()->item(1, 0)->text().toStdString(), "100");
  EXPECT_EQ(dlg.List()->item(1, 1)->text().toStdString(), "32");
  EXPECT_TRUE(dlg.Button(1)->isEnabled());
  EXPECT_FALSE(dlg.Button(CWindowingDlg::IDC_ADD)->isEnabled()) << "Y and height empty";
  EXPECT_FALSE(dlg.Button(CWindowingDlg::IDC_CHANGE)->isEnabled());

  // Adding without Y and height names both missing items at once.
  dlg.OnAdd();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  const std::string text = boxes_.calls()[0].text;
  EXPECT_NE(text.find("・位置Y\n・高さ\n"), std::string::npos) << text;
  EXPECT_EQ(dlg.List()->rowCount(), 2);

  dlg.Edit(CWindowingDlg::IDC_Y)->setText("200");
  dlg.Edit(CWindowingDlg::IDC_HEIGHT)->setText("8");
  EXPECT_TRUE(dlg.Button(CWindowingDlg::IDC_ADD)->isEnabled());
  dlg.OnAdd();
  ASSERT_EQ(dlg.List()->rowCount(), 3);
  EXPECT_EQ(dlg.List()->item(2, 0)->text().toStdString(), "200");

  // A clicked row loads its window; a change rewrites it.
  dlg.List()->Select(1);
  dlg.OnListClick();
  EXPECT_EQ(dlg.Edit(CWindowingDlg::IDC_Y)->text().toStdString(), "100");
  EXPECT_EQ(dlg.Edit(CWindowingDlg::IDC_HEIGHT)->text().toStdString(), "32");
  EXPECT_TRUE(dlg.Button(CWindowingDlg::IDC_CHANGE)->isEnabled());
  dlg.Edit(CWindowingDlg::IDC_HEIGHT)->setText("48");
  dlg.OnChange();
  EXPECT_EQ(dlg.List()->item(1, 1)->text().toStdString(), "48");

  // Deleting clears the selection.
  dlg.OnDelete();
  EXPECT_EQ(dlg.List()->rowCount(), 2);
  EXPECT_EQ(dlg.List()->Selected(), -1);
  EXPECT_FALSE(dlg.Button(CWindowingDlg::IDC_CHANGE)->isEnabled());
  EXPECT_FALSE(dlg.Button(CWindowingDlg::IDC_DELETE)->isEnabled());
  dlg.OnListClick();
  EXPECT_TRUE(dlg.Edit(CWindowingDlg::IDC_Y)->text().isEmpty());

  // OK gives every window the common X and width and reads the rate before the star.
  dlg.Edit(CWindowingDlg::IDC_X)->setText("4");
  dlg.Edit(CWindowingDlg::IDC_WIDTH)->setText("640");
  dlg.Button(CWindowingDlg::IDC_SENSITIVITY)->click();
  dlg.accept();
  const WindowingSetting& result = dlg.Setting();
  ASSERT_EQ(result.windows.size(), 2u);
  for (const WindowRect& w : result.windows) {
    EXPECT_EQ(w.x, 4u);
    EXPECT_EQ(w.width, 640u);
  }
  EXPECT_EQ(result.windows[1].y, 200u);
  EXPECT_EQ(result.frameRate, 600u);
  EXPECT_EQ(result.highSensitivity, 0);

  // Without windows, or without a rate, OK waits.
  CWindowingDlg empty(nullptr, 1, WindowingSetting{}, "");
  empty.OnInitDialog();
  EXPECT_EQ(empty.RateBox()->currentText().toStdString(), "0*");
  EXPECT_FALSE(empty.Button(1)->isEnabled());
}

TEST_F(WindowingTest, ListAndFrameAsTheTemplateHasThem) {
  CWindowingDlg dlg(nullptr, 1, Setting(), kRates);
  dlg.show();
  QApplication::processEvents();
  CWndingLst* list = dlg.List();
  for (int column : {0, 1}) {
    EXPECT_EQ(list->columnWidth(column), 100) << column;
    // The header's own alignment unless the column's heading carries one.
    const QVariant own = list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment shown = own.isValid() ? own.value<Qt::Alignment>() : list->horizontalHeader()->defaultAlignment();
    EXPECT_TRUE(shown & Qt::AlignLeft) << column;
  }
  // Every cell carries its text as its tip, added rows too.
  dlg.Edit(CWindowingDlg::IDC_Y)->setText("123456");
  dlg.Edit(CWindowingDlg::IDC_HEIGHT)->setText("8");
  dlg.OnAdd();
  ASSERT_EQ(list->rowCount(), 3);
  for (int row = 0; row < list->rowCount(); ++row)
    for (int column : {0, 1}) EXPECT_EQ(list->item(row, column)->toolTip(), list->item(row, column)->text());

  // The black frame of 266 x 346 dialog units, left of every control.
  auto* frame = dlg.findChild<QFrame*>(QStringLiteral("blackFrame"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->size(), DialogUnits(dlg.font()).Size(266, 346));
  EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(Qt::black));
  for (QWidget* control : std::initializer_list<QWidget*>{dlg.RateBox(), dlg.Edit(CWindowingDlg::IDC_X), list, dlg.Button(1)})
    EXPECT_GT(control->mapTo(&dlg, QPoint(0, 0)).x(), frame->geometry().right()) << control->objectName().toStdString();
}

// Return never reaches a control (the rate combo would add the typed text as an entry, a focused
// OK would close); Escape goes to the focused control and closes nothing either.
TEST_F(WindowingTest, ReturnAndEscapeCloseNothing) {
  struct Case {
    const char* name;
    QWidget* (*target)(CWindowingDlg&);
    Qt::Key key;
  };
  const Case cases[] = {
      {"rate combo, Return", [](CWindowingDlg& d) -> QWidget* { return d.RateBox(); }, Qt::Key_Return},
      {"rate combo, Enter", [](CWindowingDlg& d) -> QWidget* { return d.RateBox(); }, Qt::Key_Enter},
      {"X edit, Return", [](CWindowingDlg& d) -> QWidget* { return d.Edit(CWindowingDlg::IDC_X); }, Qt::Key_Return},
      {"OK, Return", [](CWindowingDlg& d) -> QWidget* { return d.Button(1); }, Qt::Key_Return},
      {"list, Return", [](CWindowingDlg& d) -> QWidget* { return d.List(); }, Qt::Key_Return},
      {"rate combo, Escape", [](CWindowingDlg& d) -> QWidget* { return d.RateBox(); }, Qt::Key_Escape},
      {"X edit, Escape", [](CWindowingDlg& d) -> QWidget* { return d.Edit(CWindowingDlg::IDC_X); }, Qt::Key_Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWindowingDlg dlg(nullptr, 1, Setting(), kRates);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QSignalSpy returns(dlg.Edit(CWindowingDlg::IDC_X), &QLineEdit::returnPressed);
    const int entries = dlg.RateBox()->count();
    c.target(dlg)->setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (c.target(dlg) == dlg.RateBox()) QTest::keyClicks(focused, QStringLiteral("750"));
    QTest::keyClick(focused, c.key);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.RateBox()->count(), entries);
    EXPECT_EQ(returns.count(), 0);
    if (c.target(dlg) == dlg.RateBox()) {
      EXPECT_EQ(dlg.RateBox()->currentText().toStdString(), "600*750");
    }
  }
}

TEST_F(WindowingTest, ReadOnlyVariantLeavesOnlyOk) {
  CPWindowingDlg dlg(nullptr, 1, Setting(), kRates);
  dlg.show();
  QApplication::processEvents();
  for (int id : std::initializer_list<int>{CWindowingDlg::IDC_RATE, CWindowingDlg::IDC_X, CWindowingDlg::IDC_Y_SPIN, CWindowingDlg::IDC_ADD,
                 CWindowingDlg::IDC_DELETE, CWindowingDlg::IDC_SENSITIVITY, 2}) {
    QWidget* w = dlg.findChild<QWidget*>(Id(id));
    ASSERT_NE(w, nullptr) << id;
    EXPECT_FALSE(w->isEnabled()) << id;
  }
  EXPECT_TRUE(dlg.Button(1)->isEnabled());
  dlg.accept();
  EXPECT_EQ(dlg.Setting().windows, Setting().windows);
}

}  // namespace
}  // namespace pelmora
