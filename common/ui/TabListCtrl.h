#pragma once
// Tab containers:
// - CTabListCtrl: tabs over one grid list; the tabs do not switch windows, they tell the
//   subclass (OnSelectTab) which page of data the grid is to show. Tabs may be given before
//   the window is created. The camera grid derives from it and supplies its own grid
//   (CreateGrid).
// - CTabView: tabs that each own a page window; switching tabs hides one page and shows the
//   other and keeps the keyboard focus per page. Subclasses hear the pages' life through
//   OnInitPage, OnActivatePage, OnDeactivatePage and OnDestroyPage.
// Two window helpers live with them: FitListToParent and ShowDlgItem.

#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPointer>

namespace pelmora {

class CToolTipListCtrl;

class CTabListCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CTabListCtrl(QWidget* parent = nullptr);
  ~CTabListCtrl() override;

  // Builds the tabs and the grid (child id 1) as a child of the parent; applies the tabs
  // given before.
  virtual bool Create(QWidget* parent, int id);
  // With the window: one tab per name, the current tab selected and OnSelectTab called once;
  // before it: the names and the current tab are kept for Create.
  virtual int SetTabs(const QStringList& names, int current);
  // Called on every tab change with the new tab: the subclass fills the grid.
  virtual void OnSelectTab(int tab) {}
  virtual void EnableList(bool enable);
  std::string GetGridHeaderText(int column) const;

  bool IsCreated() const { return tabs_ != nullptr; }
  QTabBar* Tabs() const { return tabs_; }
  CToolTipListCtrl* Grid() const { return grid_; }

 protected:
  // The grid below the tabs (default: a plain tip list).
  virtual CToolTipListCtrl* CreateGrid(QWidget* parent);
  // Every tab whole as the window shows: the window as wide as the tabs, up to the screen's
  // width (past that the tabs scroll).
  void showEvent(QShowEvent* event) override;

 private:
  QTabBar* tabs_ = nullptr;
  CToolTipListCtrl* grid_ = nullptr;
  QStringList pendingNames_;
  int pendingCurrent_ = 0;
};

class CTabView : public QWidget {
  Q_OBJECT
 public:
  using PageFactory = std::function<QWidget*(QWidget* parent)>;

  explicit CTabView(QWidget* parent = nullptr);
  ~CTabView() override;

  // Adds a tab with a page made by the factory (none: a tab without a page); the tab index.
  int AddPage(const QString& title, std::uintptr_t data, const PageFactory& factory = {});
  QWidget* GetPage(int tab) const;
  int GetTabCount() const;
  QTabBar* Tabs() const { return tabs_; }
  // Where a tab's page goes: inside the view beside the band of tab rows (4 pixels in).
  void LayoutPage(int tab, int width, int height);
  static QRect PageRect(int width, int height, int rows, int itemWidth, int itemHeight, bool vertical,
                        bool rightOrBottom);
  // Tabs along an edge: QTabBar::RoundedNorth (default), RoundedSouth, RoundedWest, RoundedEast.
  void SetTabShape(QTabBar::Shape shape);

  virtual bool OnInitPage(int tab, std::uintptr_t data) { return true; }
  virtual void OnActivatePage(int tab, std::uintptr_t data) {}
  virtual void OnDeactivatePage(int tab, std::uintptr_t data) {}
  virtual void OnDestroyPage(int tab, std::uintptr_t data) {}

  // Destroys the pages from the last to the first with OnDestroyPage for each. Destruction
  // does it too, but by then a subclass's override no longer runs: subclasses that need the
  // calls run it from their own destructor.
  void DestroyPages();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnTabChanged(int tab);
  void SaveFocus(int tab);

  QTabBar* tabs_;
  std::vector<QWidget*> pages_;
  std::vector<QPointer<QWidget>> focus_;
  std::vector<std::uintptr_t> data_;
  int current_ = -1;
};

// Moves the window onto its parent's client area, inset by the frame width.
void FitListToParent(QWidget* window);
// Shows the child control with that id for state 1 and hides it for any other state.
void ShowDlgItem(QWidget* parent, int id, int state);

}  // namespace pelmora
