// The combo list with its in-place combo and edit: which click opens which editor, row 0's
// rules, Enter and Escape, valid characters and the drop-down height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "common/ui/ComboListCtrl.h"
#include "common/ui/tests/UiTestKit.h"

namespace pelmora {
namespace {

// Channels: name (0), colour (1, a combo also on row 0), scale (2, an edit of digits), a
// double-click column (3) and a passive one (4).
class ChannelList : public CComboListCtrl {
 public:
  ChannelList() {
    resize(560, 220);
    const char* headings[] = {"Channel", "Colour", "Scale", "Unit", "Info"};
    for (int c = 0; c < 5; ++c) InsertColumn(c, headings[c], kColumnLeft, 100);
    InitList();
    for (int r = 1; r <= 3; ++r) {
      SetCellText(r, 0, "CH" + std::to_string(r));
      SetCellText(r, 1, "Red");
      SetCellText(r, 2, "10");
      SetCellText(r, 3, "V");
    }
    SetComboColumn(1, true, true);
    SetEditColumn(2, false, true);
    SetDblClkColumn(3, false, true);
    validChars = "0123456789";
  }
  bool OnCheckItem(int row, bool check) override {
    checks.push_back({row, check});
    return true;
  }
  bool OnCheckAll(bool check) override {
    checks.push_back({0, check});
    return true;
  }
  QPoint Cell(int row, int column) const { return visualItemRect(item(row, column)).center(); }
  std::vector<std::pair<int, bool>> checks;
};

class ComboListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_unique<ChannelList>();
    QObject::connect(list.get(), &CComboListCtrl::getChoices, [](int column, QStringList* choices) {
      if (column == 1) *choices = {"Red", "Green", "Blue", "Black", "White"};
    });
    list->show();
  }
  void TearDown() override { list.reset(); }
  std::unique_ptr<ChannelList> list;
};

TEST_F(ComboListTest, FirstRowAndRoles) {
  EXPECT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(list->GetItemText(0, 0), "");
  EXPECT_TRUE(list->GetCheck(0));
  const struct {
    int row, column, combo, edit, dblclk;
  } roles[] = {{0, 1, 1, -1, -1}, {2, 1, 1, -1, -1}, {0, 2, -1, 0, -1}, {2, 2, -1, 1, -1}, {2, 3, -1, -1, 1},
               {0, 3, -1, -1, 0}, {2, 4, -1, -1, -1}};
  for (const auto& r : roles) {
    EXPECT_EQ(list->IsComboColumn(r.row, r.column), r.combo) << r.row << "," << r.column;
    EXPECT_EQ(list->IsEditColumn(r.row, r.column), r.edit) << r.row << "," << r.column;
    EXPECT_EQ(list->IsDblClkColumn(r.row, r.column), r.dblclk) << r.row << "," << r.column;
  }
  // An existing entry keeps its row-0 flag.
  list->SetComboColumn(1, false, true);
  EXPECT_EQ(list->IsComboColumn(0, 1), 1);
  COLORREF bk = 0, text = 0;
  list->GetCellColors(0, 4, bk, text);
  EXPECT_EQ(bk, Rgb(0, 255, 255));
  list->GetCellColors(2, 4, bk, text);
  EXPECT_EQ(bk, Rgb(192, 192, 192));
  list->GetCellColors(2, 2, bk, text);
  EXPECT_EQ(bk, GetSysColor(SysColor::Window));
  EXPECT_TRUE(list->IsPassiveCell(2, 4));
  EXPECT_EQ(CComboListCtrl::DropDownRows(5), 6);
  EXPECT_EQ(CComboListCtrl::DropDownRows(20), 11);
}

TEST_F(ComboListTest, FirstClickSelectsTheNextOpensTheCombo) {
  QSignalSpy edited(list.get(), &CComboListCtrl::cellEdited);
  list->ClickCell(list->Cell(2, 1));
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_EQ(CInPlaceCombo::GetInstance()->Window(), nullptr);
  list->ClickCell(list->Cell(2, 1), Qt::ControlModifier);  // never with Ctrl or Shift
  EXPECT_EQ(CInPlaceCombo::GetInstance()->Window(), nullptr);
  list->ClickCell(list->Cell(2, 1));
  QComboBox* combo = CInPlaceCombo::GetInstance()->Window();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->currentText(), "Red");
  combo->setCurrentIndex(2);
  combo->showPopup();
  uitest::SaveShot(*list->window(), "combo_list_open");
  combo->hidePopup();
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(CInPlaceCombo::GetInstance()->Window(), nullptr);
  EXPECT_EQ(list->GetItemText(2, 1), "Blue");
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited[0][0].toInt(), 2);
  EXPECT_EQ(edited[0][2].toString(), "Blue");

  // Row 0 opens editors only where its flag says so.
  list->ClickCell(list->Cell(0, 2));
  list->ClickCell(list->Cell(0, 2));
  EXPECT_EQ(CInPlaceEdit::GetInstance()->Window(), nullptr);
  list->ClickCell(list->Cell(0, 1));
  ASSERT_NE(CInPlaceCombo::GetInstance()->Window(), nullptr);
  QTest::keyClick(CInPlaceCombo::GetInstance()->Window(), Qt::Key_Escape);
  EXPECT_EQ(edited.size(), 2);  // a cancelled edit still reports
}

TEST_F(ComboListTest, EditCellTakesOnlyValidCharactersAndEscapeRestores) {
  QSignalSpy edited(list.get(), &CComboListCtrl::cellEdited);
  list->ClickCell(list->Cell(1, 2));
  list->ClickCell(list->Cell(1, 2));
  QLineEdit* edit = CInPlaceEdit::GetInstance()->Window();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->selectedText(), "10");
  BeepRecorder beeps;
  QTest::keyClicks(edit, "2a5");
  EXPECT_EQ(edit->text(), "25");
  EXPECT_EQ(beeps.Beeps(), std::vector<unsigned>{kBeepWarning});
  // Text committed by an input method passes the same check, character by character.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("x１"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_EQ(edit->text(), "25");
  EXPECT_EQ(beeps.Beeps().size(), 3u);
  QApplication::clipboard()->setText("12a");
  if (QApplication::clipboard()->text() == "12a") {
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "25");  // not every character is valid: nothing pasted
    QApplication::clipboard()->setText("123");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "25123");
  }
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(list->GetItemText(1, 2), "10");  // the starting text is written back
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited[0][2].toString(), "10");
  EXPECT_TRUE(list->OnBeginLabelEdit(1, 2));
  EXPECT_FALSE(list->OnBeginLabelEdit(1, 1));
}

TEST_F(ComboListTest, ChecksDoubleClicksAndNarrowColumns) {
  const QRect first = list->visualItemRect(list->item(1, 0));
  list->ClickCell(QPoint(first.left() + 8, first.center().y()));
  const QRect top = list->visualItemRect(list->item(0, 0));
  list->ClickCell(QPoint(top.left() + 8, top.center().y()));
  EXPECT_EQ(list->checks, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}}));

  QSignalSpy doubles(list.get(), &CComboListCtrl::dblClkCell);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->Cell(3, 3));
  QApplication::processEvents();
  ASSERT_GE(doubles.size(), 1);
  EXPECT_EQ(doubles.back()[0].toInt(), 3);
  EXPECT_EQ(doubles.back()[1].toInt(), 3);

  list->setColumnWidth(1, 9);
  EXPECT_EQ(list->ShowInPlaceCombo(2, 1, {"a"}, "a", 0), nullptr);
  EXPECT_EQ(list->ShowInPlaceCombo(2, 7, {"a"}, "a", 0), nullptr);
}

// The editor's column is scrolled into view sideways: one passing the right edge ends at it,
// one starting outside the client area comes to its left edge (as far as the list can scroll),
// one that fits stays where it is.
TEST_F(ComboListTest, EditorColumnIsScrolledIntoView) {
  list->resize(260, 220);
  QApplication::processEvents();
  const int w = list->viewport()->width();
  ASSERT_LT(w, 300);
  QScrollBar* bar = list->horizontalScrollBar();
  const struct {
    int column, left, scroll;
  } cases[] = {
      {0, 0, 0},                // fits
      {2, w - 100, 300 - w},    // starts inside, passes the right edge
      {1, 100 - (300 - w), 300 - w},  // fits where the list now stands
      {0, 0, 0},                // starts left of the client area
      {4, w - 100, 500 - w},    // starts right of it: as far as the bar goes
  };
  for (const auto& c : cases) {
    const QRect rect = list->GetEditorRect(c.column, 2);
    EXPECT_EQ(rect.left(), c.left) << c.column;
    EXPECT_EQ(rect.width(), 100) << c.column;
    EXPECT_EQ(bar->value(), c.scroll) << c.column;
  }
}

TEST_F(ComboListTest, ComboScrollBarFollowsTheSetting) {
  for (bool on : {false, true}) {
    list->SetComboVScroll(on);
    QComboBox* box = list->ShowInPlaceCombo(2, 1, {"Red", "Green"}, "Red", 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->view()->verticalScrollBarPolicy(), on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    CInPlaceCombo::GetInstance()->End();
  }
}

TEST_F(ComboListTest, AnotherListGoingAwayLeavesAnOpenEditorInert) {
  list->ClickCell(list->Cell(1, 2));
  list->ClickCell(list->Cell(1, 2));
  QPointer<QLineEdit> edit = CInPlaceEdit::GetInstance()->Window();
  ASSERT_NE(edit, nullptr);
  { ChannelList other; }  // its destruction removes the shared editors
  QTest::keyClick(edit, Qt::Key_Return);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(edit, &out);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(edit, nullptr);
  EXPECT_EQ(list->GetItemText(1, 2), "10");
}

}  // namespace
}  // namespace pelmora
