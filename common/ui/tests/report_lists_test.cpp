// Report lists: cell tips and their keys after sort, delete and insert; the check-box list's
// painting rules, shortened texts and column widths in the options file; the in-place label
// editor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/ChkBoxListCtrl.h"
#include "common/ui/tests/UiTestKit.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// A five-column list with two rows whose texts went through the list.
class TipListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.resize(500, 200);
    for (int c = 0; c < 5; ++c) list.InsertColumn(c, "C" + std::to_string(c), kColumnLeft, 80);
    for (int r = 0; r < 5; ++r) {
      list.InsertItem(r, "r" + std::to_string(r));
      for (int c = 1; c < 5; ++c) list.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
      list.SetItemData(r, static_cast<std::uintptr_t>(10 - r));
    }
  }
  std::string Tip(int row, int column) const {
    std::string text;
    list.QueryCellTip(row, column, text);
    return text;
  }
  CToolTipListCtrl list;
};

TEST_F(TipListTest, TipKeysFollowTheRowsTextsWereStoredFor) {
  EXPECT_EQ(CToolTipListCtrl::TipKey(3, 2), 302);
  EXPECT_EQ(Tip(3, 2), "r3c2");
  // Bypassing the list leaves no tip; an empty text gives none.
  list.item(1, 1)->setText("direct");
  EXPECT_EQ(Tip(1, 1), "r1c1");
  list.SetItemText(2, 2, "");
  std::string none;
  EXPECT_FALSE(list.QueryCellTip(2, 2, none));

  // Deleting row 3 removes its keys; row 4's tips stay under 4 although it now shows at 3.
  ASSERT_TRUE(list.DeleteItem(3));
  EXPECT_EQ(list.GetItemText(3, 1), "r4c1");
  EXPECT_EQ(Tip(3, 1), "");
  EXPECT_EQ(list.GetCellTip(4, 1), "r4c1");

  // Inserting past the end lands at the end but keeps its tip under the requested row.
  EXPECT_EQ(list.InsertItem(9, "late"), 4);
  EXPECT_EQ(list.GetCellTip(9, 0), "late");
  EXPECT_EQ(list.GetCellTip(4, 0), "r4");

  // After a sort every cell's tip is its current text, also for rows added later.
  ASSERT_TRUE(list.SortItems([](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) { return a < b ? -1 : a > b; },
                             0));
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetItemText(0, 0), "late");  // data 0 sorts first
  EXPECT_EQ(Tip(1, 1), list.GetItemText(1, 1));
  list.InsertItem(5, "after");
  list.item(5, 0)->setText("changed");
  EXPECT_EQ(Tip(5, 0), "changed");
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.StoredTipCount(), 0u);
  EXPECT_TRUE(list.IsSorted());
}

TEST_F(TipListTest, TipsUnderThePointerAreCut) {
  list.SetItemText(0, 1, std::string(100, 'x'));
  list.show();
  const QRect cell = list.visualItemRect(list.item(0, 1));
  EXPECT_EQ(list.TipAt(cell.center()), std::string(79, 'x'));
  EXPECT_EQ(list.TipAt(QPoint(5, list.viewport()->height() - 2)), "");  // below the last row
  list.SetItemText(1, 1, "日本語のテキスト");
  EXPECT_EQ(list.TipAt(list.visualItemRect(list.item(1, 1)).center()), "日本語のテキスト");
  list.hide();
}

TEST(ChkBoxList, ShortenedTextsKeepWholeCharacters) {
  const QFontMetrics metrics(QApplication::font());
  EXPECT_EQ(ChkBoxListCtrl::EllipsizeText(metrics, "", 10, 4), "");
  EXPECT_EQ(ChkBoxListCtrl::EllipsizeText(metrics, "fits", 500, 4), "fits");
  const std::string shortened = ChkBoxListCtrl::EllipsizeText(metrics, "A rather long file name.pkv", 80, 4);
  EXPECT_LT(shortened.size(), 27u);
  EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(shortened)) + 4, 80);
  EXPECT_EQ(ChkBoxListCtrl::EllipsizeText(metrics, "ABCDEF", 3, 4), "A...");  // one character stays
  // Japanese: the cut never leaves part of a character.
  const std::string japanese = ChkBoxListCtrl::EllipsizeText(metrics, "日本語のファイル名です", 60, 4);
  EXPECT_TRUE(QString::fromStdString(japanese).toStdString() == japanese);
  EXPECT_EQ(japanese.substr(japanese.size() - 3), "...");

  const struct {
    std::string in, out;
  } trims[] = {{"abc", "abc"}, {"ab\xE6\x97", "ab"}, {"ab\xE6", "ab"}, {"ab\xE6\x97\xA5", "ab\xE6\x97\xA5"},
               {"\xC3", ""},   {"a\xF0\x9F\x98", "a"}};
  for (const auto& t : trims) EXPECT_EQ(ChkBoxListCtrl::TrimLeadByte(t.in), t.out);
}

class ColouredList : public ChkBoxListCtrl {
 public:
  void GetCellBkColor(int row, int column, COLORREF* color) const override {
    if (column == 2) *color = Rgb(1, 2, 3);
  }
};

TEST(ChkBoxList, CellColoursAndTheCurrentCellOfTheSelectedRow) {
  ColouredList list;
  list.resize(400, 150);
  for (int c = 0; c < 4; ++c) list.InsertColumn(c, "C", kColumnLeft, 90);
  for (int r = 0; r < 3; ++r) list.InsertItem(r, "row " + std::to_string(r));
  for (int r = 0; r < 3; ++r) list.SetItemText(r, 2, "cell");
  COLORREF bk = 0, text = 0;
  list.GetCellColors(1, 2, bk, text);
  EXPECT_EQ(bk, Rgb(1, 2, 3));
  EXPECT_EQ(text, list.m_cellTextColor);
  list.GetCellColors(1, 3, bk, text);
  EXPECT_EQ(bk, list.m_cellBkColor);

  list.SelectRow(1);
  list.SetCurCell(1, 2);
  list.show();
  const QImage image = list.viewport()->grab().toImage();
  const QColor highlight = ToQColor(GetSysColor(SysColor::Highlight));
  auto at = [&](int row, int column) {
    const QRect r = list.visualItemRect(list.item(row, column) ? list.item(row, column) : list.item(row, 0));
    return image.pixelColor(r.right() - 3, r.top() + 2);
  };
  EXPECT_EQ(at(1, 2), highlight);                       // the current cell of the selected row
  EXPECT_EQ(at(1, 3), ToQColor(list.m_cellBkColor));    // another cell of it
  EXPECT_EQ(at(1, 0), ToQColor(list.m_cellBkColor));    // column 0: highlight only behind the letters
  EXPECT_EQ(at(2, 2), QColor(1, 2, 3));                 // an unselected row draws its own colours
  list.SetCurCell(2, 2);
  list.hide();
}

TEST(ChkBoxList, ColumnWidthsRoundTripThroughTheOptionsFile) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("common_ui_widths_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string ini = (dir / "Pelmora.ini").string();
  UiHooks hooks = GetUiHooks();
  hooks.optionsFilePath = [ini] { return ini; };
  ScopedUiHooks scope(hooks);

  ChkBoxListCtrl list;
  const int widths[] = {100, 50, 20};
  for (int c = 0; c < 3; ++c) list.InsertColumn(c, "x", kColumnLeft, widths[c]);
  EXPECT_FALSE(list.SaveColumnWidths("DownLoadListWidth", {"Name", "Type"}));  // 3 columns, 2 titles
  EXPECT_FALSE(fs::exists(ini));
  list.setColumnWidth(1, 77);
  ASSERT_TRUE(list.SaveColumnWidths("DownLoadListWidth", {"Name", "Type", "CAMERA"}));
  std::ifstream in(ini);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "[DownLoadListWidth]\nItems=3\nItemName0=Name\nItemWidth0=100\nItemName1=Type\nItemWidth1=77\n"
            "ItemName2=CAMERA\nItemWidth2=20\n");
  std::vector<int> read;
  list.LoadColumnWidths("DownLoadListWidth", read);
  EXPECT_EQ(read, (std::vector<int>{100, 77, 20}));

  // Missing keys are skipped; a huge count is not trusted.
  std::ofstream(ini) << "[ItemListWidth]\nItems=3\nItemWidth0=40\nItemWidth2=60\n"
                     << "[Huge]\nItems=2000000000\nItemWidth0=5\n";
  read.clear();
  list.LoadColumnWidths("ItemListWidth", read);
  EXPECT_EQ(read, (std::vector<int>{40, 60}));
  read.clear();
  list.LoadColumnWidths("Huge", read);
  EXPECT_EQ(read, std::vector<int>{5});
  fs::remove_all(dir);
}

TEST(EditInPlace, EnterAndEscapeGoToTheListAndTabStays) {
  struct Receiver : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
  } list;
  CEditInPlace edit(&list);
  EXPECT_EQ(edit.objectName(), "id51432");
  QSignalSpy lost(&edit, &CEditInPlace::focusLost);
  edit.setText("abc");
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClick(&edit, Qt::Key_Escape);
  QTest::keyClick(&edit, Qt::Key_Tab);
  QTest::keyClick(&edit, Qt::Key_D);
  EXPECT_EQ(list.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape}));
  EXPECT_EQ(edit.text(), "abcd");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(lost.size(), 1);
}

}  // namespace
}  // namespace pelmora
