#pragma once
// Tabs in rows: the tabs of a tab bar shown in as many rows as the width they are given needs,
// the way this platform's property sheets show tabs that do not fit side by side in one row.
// The tabs fill the rows in the bar's order; the row of the selected tab stands next to the
// pages, the rows after it above it in turn (choosing a tab of another row brings that row
// down, the rows going round in their order). The bar stays what the tabs are: their texts, fonts, the current tab and which tabs
// are enabled and shown come from it, and a click on a tab of the rows (or Left/Right while the
// rows have the focus) makes that tab the bar's current one; the bar itself is hidden.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <vector>

class QTabWidget;
class QStyleOptionTab;

namespace platform::window {

class TabRows : public QWidget {
  Q_OBJECT
 public:
  // Shows the tabs of `source`, which it hides; `source` outlives the rows or takes them with it.
  explicit TabRows(QTabBar& source, QWidget* parent = nullptr);

  QTabBar* source() const { return source_; }
  int count() const;
  QString tabText(int index) const;
  // Where the tab is in the rows at their present width (empty for a hidden tab).
  QRect tabRect(int index) const;
  int tabAt(const QPoint& position) const;
  // The rows the tabs take at the present width, and at `width`.
  int rowCount() const { return rowCountFor(width()); }
  int rowCountFor(int width) const;
  // The narrowest width up to `width` at which the tabs take no more rows than at `width`
  // (rows as even as they go); the width of the widest tab at least.
  int balancedWidth(int width) const;
  // One tab's size as the bar's style gives it.
  QSize tabSize(int index) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The tabs' places at `width`, one a tab (empty for a hidden one), and the rows they take.
  std::vector<QRect> layoutFor(int width, int* rows = nullptr) const;
  void initTabOption(QStyleOptionTab& option, int index) const;
  void select(int index);
  // The width the rows are measured at for their size hints.
  int measuredWidth() const;

  QPointer<QTabBar> source_;
};

// The tabs of a tab widget in rows over its pages: the widget's own bar is hidden and rows of
// its tabs (TabRows) stand right above its pages, in a holder that takes the tab widget's place
// in its parent's layout. The rows already made when called again; null when the tab widget
// has no parent layout to take a place in, or its tabs are not along its top.
TabRows* putTabsInRows(QTabWidget& tabs);
// The rows putTabsInRows made for the tab widget (null: none).
TabRows* tabRowsOf(const QTabWidget& tabs);

}  // namespace platform::window
