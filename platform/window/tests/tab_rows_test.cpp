// A tab widget's tabs put in rows when one row does not fit the screen: every tab whole within
// the rows and the window within the screen, a click on a tab of any row shows its page, and the
// keys that switch pages (on the pages and on the rows) keep working; a sheet with a page taller
// than the screen stays on the screen, its pages scrolling.
#include "platform/window/TabRows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/testing/TestApplication.h"
#include "platform/window/QtWindow.h"

namespace platform::window {
namespace {

// A dialog of `count` pages, a label that takes the focus on each, its tabs kept whole on show.
struct WithApplication {
  WithApplication() { testing::TestApplication(); }
};
struct Sheet : WithApplication {
  QDialog dialog;
  QTabWidget* tabs = new QTabWidget(&dialog);
  explicit Sheet(int count) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tabs);
    for (int i = 0; i < count; ++i) {
      auto* page = new QLabel(QStringLiteral("page %1").arg(i));
      page->setFocusPolicy(Qt::StrongFocus);
      tabs->addTab(page, QStringLiteral("Camera Setting Number %1").arg(i));
    }
  }
  void Show() {
    keepTabsWhole(*tabs);
    dialog.show();
    QApplication::processEvents();
  }
};

TEST(TabRows, TabsThatDoNotFitTheScreenGoIntoRowsEachWholeAndTheSheetWithinTheScreen) {
  // 40 tabs of some 180 px pass any screen; 3 tabs fit every one.
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    Sheet sheet(count);
    sheet.Show();
    TabRows* rows = tabRowsOf(*sheet.tabs);
    const int screen = sheet.dialog.screen()->availableGeometry().width();
    EXPECT_LE(sheet.dialog.frameGeometry().width(), screen);
    if (count == 3) {
      EXPECT_EQ(rows, nullptr);
      EXPECT_TRUE(sheet.tabs->tabBar()->isVisible());
      continue;
    }
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(sheet.tabs->tabBar()->isVisible());
    EXPECT_GT(rows->rowCount(), 1);
    // Rows right over the pages, every tab whole in them and none over another.
    EXPECT_EQ(rows->mapTo(&sheet.dialog, QPoint(0, rows->height())).y(), sheet.tabs->mapTo(&sheet.dialog, QPoint(0, 0)).y());
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(rows->rect().contains(rows->tabRect(i))) << i;
      EXPECT_GE(rows->tabRect(i).width(), rows->tabSize(i).width()) << i;
      if (i > 0) {
        EXPECT_FALSE(rows->tabRect(i).intersects(rows->tabRect(i - 1))) << i;
      }
    }
    // The rows as even as they go: no narrower sheet takes as few rows.
    EXPECT_GT(rows->rowCountFor(rows->width() - 20), rows->rowCount() - 1);
    // Shown again (a sheet opened twice): the same rows, not another set.
    sheet.dialog.hide();
    sheet.Show();
    EXPECT_EQ(tabRowsOf(*sheet.tabs), rows);
    EXPECT_EQ(sheet.dialog.findChildren<TabRows*>().size(), 1u);
  }
}

TEST(TabRows, AClickOnATabOfAnyRowAndTheSheetKeysShowItsPage) {
  Sheet sheet(40);
  sheet.Show();
  TabRows* rows = tabRowsOf(*sheet.tabs);
  ASSERT_NE(rows, nullptr);
  const int last = sheet.tabs->count() - 1;
  // The selected tab's row next to the pages: the first row at the bottom, the last above it.
  EXPECT_EQ(rows->tabRect(0).bottom(), rows->rect().bottom());
  ASSERT_LT(rows->tabRect(last).bottom(), rows->rect().bottom()) << "the last tab in the first row";
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(last).center());
  EXPECT_EQ(sheet.tabs->currentIndex(), last);
  EXPECT_TRUE(sheet.tabs->widget(last)->isVisible());
  // Its row came down, the rows after it going round above it: the first row now on top.
  EXPECT_EQ(rows->tabRect(last).bottom(), rows->rect().bottom());
  EXPECT_EQ(rows->tabRect(0).top(), 0);
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(1).center());
  EXPECT_EQ(sheet.tabs->currentIndex(), 1);

  // Ctrl+Tab and Ctrl+Shift+Tab on a page, the tab widget's own keys.
  sheet.dialog.activateWindow();
  sheet.tabs->currentWidget()->setFocus();
  QTest::keyClick(sheet.tabs->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(sheet.tabs->currentIndex(), 2);
  QTest::keyClick(sheet.tabs->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(sheet.tabs->currentIndex(), 3);
  QTest::keyClick(sheet.tabs->currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(sheet.tabs->currentIndex(), 2);
  // Ctrl+PageDown and Ctrl+PageUp on the rows.
  QTest::keyClick(rows, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(sheet.tabs->currentIndex(), 3);
  QTest::keyClick(rows, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(sheet.tabs->currentIndex(), 2);
  // On the rows: Left and Right, round the ends; a disabled tab is passed over.
  sheet.tabs->setTabEnabled(1, false);
  QTest::keyClick(rows, Qt::Key_Left);
  EXPECT_EQ(sheet.tabs->currentIndex(), 0);
  QTest::keyClick(rows, Qt::Key_Left);
  EXPECT_EQ(sheet.tabs->currentIndex(), last);
  QTest::keyClick(rows, Qt::Key_Right);
  EXPECT_EQ(sheet.tabs->currentIndex(), 0);
  QTest::keyClick(rows, Qt::Key_Right);
  EXPECT_EQ(sheet.tabs->currentIndex(), 2);
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(1).center());
  EXPECT_EQ(sheet.tabs->currentIndex(), 2) << "a disabled tab taken";
}


TEST(TabRows, ASheetWithAPageTallerThanTheScreenStaysOnItAndItsPagesScroll) {
  // One tab, and tabs enough for rows: a page of 80 lines passes the screen's height either way.
  for (const int count : {1, 40}) {
    SCOPED_TRACE(count);
    Sheet sheet(count);
    auto* tall = new QWidget;
    auto* lines = new QVBoxLayout(tall);
    QLabel* last = nullptr;
    for (int i = 0; i < 80; ++i) lines->addWidget(last = new QLabel(QStringLiteral("line %1").arg(i)));
    sheet.tabs->insertTab(0, tall, QStringLiteral("Tall"));
    sheet.tabs->setCurrentIndex(0);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    static_cast<QVBoxLayout*>(sheet.dialog.layout())->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &sheet.dialog, &QDialog::reject);
    ASSERT_GT(tall->minimumSizeHint().height(), sheet.dialog.screen()->availableGeometry().height());
    sheet.Show();
    sheet.Show();  // shown again: the same scroll area
    const QRect screen = sheet.dialog.screen()->availableGeometry();
    const auto text = [](const QRect& r) { return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()); };
    EXPECT_TRUE(screen.contains(sheet.dialog.frameGeometry())) << text(sheet.dialog.frameGeometry()) << " in " << text(screen);
    for (QPushButton* button : {ok, cancel}) {
      EXPECT_TRUE(button->isVisible());
      EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
    }
    if (const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT"))
      sheet.dialog.grab().save(QStringLiteral("%1/tall-page-%2-tabs.png").arg(QString::fromLocal8Bit(folder)).arg(count + 1));
    // The tab widget and its pages stay what they were; the pages scroll inside the sheet.
    EXPECT_EQ(sheet.tabs->widget(0), tall);
    EXPECT_EQ(sheet.tabs->count(), count + 1);
    const auto scrolls = sheet.dialog.findChildren<QScrollArea*>();
    ASSERT_EQ(scrolls.size(), 1);
    QScrollArea* scroll = scrolls.front();
    EXPECT_TRUE(scroll->isAncestorOf(sheet.tabs));
    EXPECT_EQ(tabRowsOf(*sheet.tabs) != nullptr, count == 40);
    // Nothing cut at the side: the pages as wide as they ask beside the scroll bar.
    EXPECT_GE(scroll->viewport()->width(), scroll->widget()->minimumSizeHint().width());
    const auto lastLineShown = [&] {
      const QPoint at = last->mapTo(scroll->viewport(), QPoint(0, last->height()));
      return scroll->viewport()->rect().contains(at - QPoint(0, 1));
    };
    EXPECT_FALSE(lastLineShown());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(lastLineShown());
    // Cancel, clicked where it stands, closes the sheet.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(sheet.dialog.isVisible());
    EXPECT_EQ(sheet.dialog.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace platform::window
