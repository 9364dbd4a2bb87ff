// Tab containers: tabs over one grid, tabs that own pages, and the two window helpers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "common/ui/TabListCtrl.h"
#include "common/ui/ToolTipListCtrl.h"

namespace pelmora {
namespace {

class ParameterGrid : public CTabListCtrl {
 public:
  void OnSelectTab(int tab) override { selected.push_back(tab); }
  std::vector<int> selected;
};

TEST(TabListCtrl, TabsGivenBeforeCreationAppearWithOneSelection) {
  QWidget bar;
  bar.resize(400, 300);
  ParameterGrid grid;
  grid.SetTabs({"Record", "Trigger", "Image"}, 1);
  EXPECT_TRUE(grid.selected.empty());
  ASSERT_TRUE(grid.Create(&bar, 1400));
  EXPECT_EQ(grid.objectName(), "id1400");
  ASSERT_EQ(grid.Tabs()->count(), 3);
  EXPECT_EQ(grid.Tabs()->currentIndex(), 1);
  EXPECT_EQ(grid.selected, std::vector<int>{1});
  grid.Tabs()->setCurrentIndex(2);
  EXPECT_EQ(grid.selected, (std::vector<int>{1, 2}));
  ASSERT_NE(grid.Grid(), nullptr);
  EXPECT_EQ(grid.Grid()->objectName(), "id1");
  grid.Grid()->InsertColumn(0, "Camera", kColumnLeft, 80);
  EXPECT_EQ(grid.GetGridHeaderText(0), "Camera");
  EXPECT_EQ(grid.GetGridHeaderText(5), "");
  grid.EnableList(false);
  EXPECT_FALSE(grid.Grid()->isEnabled());
}

class WaveTabs : public CTabView {
 public:
  bool OnInitPage(int tab, std::uintptr_t data) override {
    log.push_back("init " + std::to_string(tab) + "/" + std::to_string(data));
    return tab != 2;
  }
  void OnActivatePage(int tab, std::uintptr_t) override { log.push_back("activate " + std::to_string(tab)); }
  void OnDeactivatePage(int tab, std::uintptr_t) override { log.push_back("deactivate " + std::to_string(tab)); }
  void OnDestroyPage(int tab, std::uintptr_t) override { log.push_back("destroy " + std::to_string(tab)); }
  ~WaveTabs() override { DestroyPages(); }
  std::vector<std::string> log;
};

QWidget* PageWithEdit(QWidget* parent) {
  auto* page = new QWidget(parent);
  new QLineEdit(page);
  return page;
}

TEST(TabView, PagesSwitchAndKeepTheirFocus) {
  std::vector<std::string> destroyed;
  {
    WaveTabs view;
    view.resize(400, 300);
    EXPECT_EQ(view.AddPage("Graph", 11, PageWithEdit), 0);
    EXPECT_EQ(view.AddPage("List", 12, PageWithEdit), 1);
    EXPECT_EQ(view.AddPage("Comment", 13), 2);  // no page
    view.show();
    EXPECT_TRUE(view.GetPage(0)->isVisible());
    EXPECT_FALSE(view.GetPage(1)->isVisible());
    EXPECT_EQ(view.GetPage(2), nullptr);
    EXPECT_EQ(view.GetPage(3), nullptr);
    view.Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(view.GetPage(0)->isVisible());
    EXPECT_TRUE(view.GetPage(1)->isVisible());
    view.Tabs()->setCurrentIndex(2);  // nothing to show or hide, still reported
    EXPECT_TRUE(view.GetPage(1)->isHidden());
    EXPECT_EQ(view.log, (std::vector<std::string>{"init 0/11", "init 1/12", "init 2/13", "deactivate 0", "activate 1",
                                                  "deactivate 1", "activate 2"}));
    view.log.clear();
    view.Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(view.GetPage(0)->isVisible());
    view.DestroyPages();
    destroyed = view.log;
  }
  EXPECT_EQ(std::vector<std::string>(destroyed.end() - 3, destroyed.end()),
            (std::vector<std::string>{"destroy 2", "destroy 1", "destroy 0"}));
}

TEST(TabView, PageRectangleBesideTheBandOfTabRows) {
  const struct {
    bool vertical, rightOrBottom;
    QRect expected;
  } cases[] = {
      {false, true, {4, 4, 392, 252}},  // tabs at the bottom, two rows of 20
      {false, false, {4, 44, 392, 252}},
      {true, false, {124, 4, 272, 292}},  // two rows of 60-pixel tabs on the left
      {true, true, {4, 4, 272, 292}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTabView::PageRect(400, 300, 2, 60, 20, c.vertical, c.rightOrBottom), c.expected) << c.vertical;
}

TEST(WindowHelpers, FitAndShowItems) {
  QWidget parent;
  parent.resize(300, 200);
  auto* list = new QWidget(&parent);
  FitListToParent(list);
  const int frame = list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  EXPECT_EQ(list->geometry(), QRect(frame, frame, 300 - 2 * frame, 200 - 2 * frame));
  FitListToParent(nullptr);
  auto* button = new QPushButton(&parent);
  button->setObjectName("id1500");
  ShowDlgItem(&parent, 1500, 0);
  EXPECT_TRUE(button->isHidden());
  ShowDlgItem(&parent, 1500, 1);
  EXPECT_FALSE(button->isHidden());
  ShowDlgItem(&parent, 1500, 2);
  EXPECT_TRUE(button->isHidden());
  ShowDlgItem(&parent, 9999, 1);
}

}  // namespace
}  // namespace pelmora
