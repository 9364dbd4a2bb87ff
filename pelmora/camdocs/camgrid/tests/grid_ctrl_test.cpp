// The owner-drawn grid control: shortening with "...", whole UTF-8 characters only, the
// first-row mark and cursor colours, the header column, and the arrow keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include "pelmora/camdocs/camgrid/UlvoGridCtrl.h"

namespace pelmora {
namespace {

bool IsWholeUtf8(const std::string& text) {
  return QString::fromStdString(text).toStdString() == text;
}

TEST(UlvoGridCtrl, ShortensWithEllipsisOnWholeCharacters) {
  const QFontMetrics metrics(QApplication::font());
  const std::string japanese = "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9\xE8\xA8\xAD\xE5\xAE\x9A";  // five characters
  struct Case {
    std::string text;
    int extraWidth;  // the cell width relative to the text's own width plus margin
    bool shortened;
  };
  const Case cases[] = {{"", -50, false}, {"ABCDEF", 0, false}, {"ABCDEF", -1, true}, {japanese, -1, true},
                        {japanese, -1000, true}};
  for (const Case& c : cases) {
    const int width = metrics.horizontalAdvance(QString::fromStdString(c.text)) + CUlvoGridCtrl::kCellMargin + c.extraWidth;
    bool shortened = false;
    const std::string shown =
        CUlvoGridCtrl::FitTextWithEllipsis(metrics, c.text, width, CUlvoGridCtrl::kCellMargin, &shortened);
    EXPECT_EQ(shortened, c.shortened) << c.text;
    EXPECT_TRUE(IsWholeUtf8(shown)) << shown;
    if (!c.shortened) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(c.text.rfind(shown.substr(0, shown.size() - 3), 0), 0u);  // a prefix of the text
  }
  std::string cut = japanese.substr(0, 7);  // two characters and a lead byte
  CUlvoGridCtrl::TrimPartialDbcs(cut);
  EXPECT_EQ(cut, japanese.substr(0, 6));
}

TEST(UlvoGridCtrl, ColoursCursorAndKeys) {
  CUlvoGridCtrl grid;
  grid.InsertColumn(0, "A", 0, 60);
  grid.InsertColumn(1, "B", 0, 60);
  grid.InsertColumn(2, "C", 0, 60);
  for (int r = 0; r < 3; ++r) grid.InsertItem(r, "row");
  grid.SetBackgroundColor(QColor(255, 255, 0));
  EXPECT_EQ(grid.GetCellColors(0, 1).background, QColor(255, 255, 0));
  grid.SetFirstRowMark(1);
  EXPECT_EQ(grid.GetCellColors(0, 1).background, QColor(0, 255, 255));
  EXPECT_EQ(grid.GetCellColors(1, 1).background, QColor(255, 255, 0));
  grid.resize(300, 200);
  grid.show();
  // Header-column mode: a click on column 0 neither moves the cursor nor selects the row.
  grid.SetHeaderColumnMode(1);
  grid.SetCurRow(-1);
  const QRect first = grid.visualRect(grid.model()->index(1, 0));
  QMouseEvent press(QEvent::MouseButtonPress, first.center(), grid.viewport()->mapToGlobal(first.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press);
  EXPECT_EQ(grid.GetCurRow(), -1);
  EXPECT_FALSE(grid.IsRowSelected(1));
  const QRect second = grid.visualRect(grid.model()->index(2, 1));
  QMouseEvent press2(QEvent::MouseButtonPress, second.center(), grid.viewport()->mapToGlobal(second.center()),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press2);
  EXPECT_EQ(grid.GetCurRow(), 2);
  EXPECT_EQ(grid.GetCurCol(), 1);
  auto key = [&grid](int k) {
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&grid, &event);
  };
  key(Qt::Key_Left);  // column 1 is the first one left of the header column
  EXPECT_EQ(grid.GetCurCol(), 1);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(grid.GetCurCol(), 2);
  key(Qt::Key_Down);
  EXPECT_EQ(grid.GetCurRow(), 2);
  key(Qt::Key_Up);
  EXPECT_EQ(grid.GetCurRow(), 1);
  EXPECT_TRUE(grid.IsRowSelected(1));
}

}  // namespace
}  // namespace pelmora
