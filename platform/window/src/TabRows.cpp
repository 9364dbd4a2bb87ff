// Tabs in rows over a hidden tab bar.

#include "platform/window/TabRows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace platform::window {

namespace {

constexpr const char* kHolderName = "tabRowsHolder";

}  // namespace

TabRows::TabRows(QTabBar& source, QWidget* parent) : QWidget(parent), source_(&source) {
  setObjectName(QStringLiteral("tabRows"));
  setFocusPolicy(Qt::TabFocus);
  setFont(source.font());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  source.hide();
  source.installEventFilter(this);
  connect(&source, &QTabBar::currentChanged, this, [this] { update(); });
}

int TabRows::count() const { return source_ ? source_->count() : 0; }

QString TabRows::tabText(int index) const { return source_ ? source_->tabText(index) : QString(); }

void TabRows::initTabOption(QStyleOptionTab& option, int index) const {
  option.initFrom(this);
  option.shape = QTabBar::RoundedNorth;
  option.text = tabText(index);
  option.row = 0;
  option.documentMode = false;
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  if (source_ && !source_->isTabEnabled(index)) option.state &= ~QStyle::State_Enabled;
  if (source_ && index == source_->currentIndex()) {
    option.state |= QStyle::State_Selected;
    if (hasFocus()) option.state |= QStyle::State_HasFocus;
  }
}

QSize TabRows::tabSize(int index) const {
  // As the bar sizes a tab of text: the text with the style's room around it.
  QStyleOptionTab option;
  initTabOption(option, index);
  const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  const QFontMetrics metrics(font());
  const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + hframe, metrics.height() + vframe);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

std::vector<QRect> TabRows::layoutFor(int width, int* rows) const {
  const int n = count();
  std::vector<QRect> places(n);
  int x = 0, row = -1, rowHeight = 0;
  std::vector<QSize> sizes(n);
  for (int i = 0; i < n; ++i) {
    if (!source_->isTabVisible(i)) continue;
    sizes[i] = tabSize(i);
    rowHeight = std::max(rowHeight, sizes[i].height());
  }
  std::vector<int> rowOf(n, -1);
  for (int i = 0; i < n; ++i) {
    if (!source_->isTabVisible(i)) continue;
    // A tab starts a new row where it would pass the width (a row holds one tab at least).
    if (row < 0 || (x > 0 && x + sizes[i].width() > width)) {
      ++row;
      x = 0;
    }
    rowOf[i] = row;
    places[i] = QRect(x, 0, sizes[i].width(), rowHeight);
    x += sizes[i].width();
  }
  const int count = row + 1;
  // The row of the selected tab next to the pages, the rows after it above it in turn (the
  // rows go round, their order kept).
  const int current = source_->currentIndex();
  const int selectedRow = current >= 0 && current < n && rowOf[current] >= 0 ? rowOf[current] : count - 1;
  for (int i = 0; i < n; ++i)
    if (rowOf[i] >= 0) places[i].moveTop(((rowOf[i] - selectedRow - 1 + 2 * count) % count) * rowHeight);
  if (rows) *rows = count;
  return places;
}

int TabRows::rowCountFor(int width) const {
  int rows = 0;
  layoutFor(width, &rows);
  return rows;
}

QRect TabRows::tabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  return layoutFor(width())[index];
}

int TabRows::tabAt(const QPoint& position) const {
  const std::vector<QRect> places = layoutFor(width());
  for (int i = 0; i < static_cast<int>(places.size()); ++i)
    if (places[i].contains(position)) return i;
  return -1;
}

int TabRows::balancedWidth(int width) const {
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    if (source_->isTabVisible(i)) widest = std::max(widest, tabSize(i).width());
  if (width <= widest) return widest;
  // Fewer rows never come with less width: the narrowest width with as few rows is searched.
  const int rows = rowCountFor(width);
  int low = widest, high = width;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (rowCountFor(middle) <= rows) high = middle;
    else low = middle + 1;
  }
  return low;
}

int TabRows::heightForWidth(int width) const {
  int rows = 0;
  const std::vector<QRect> places = layoutFor(width, &rows);
  int bottom = 0;
  for (const QRect& place : places)
    if (!place.isEmpty()) bottom = std::max(bottom, place.bottom() + 1);
  return bottom;
}

int TabRows::measuredWidth() const {
  // Placed by a layout: the width it gave. Before that, the width the rows will have is what
  // their tab widget is held to: the width a widget has before its first placement (a hundred
  // pixels or so) put every tab in a row of its own, and a sheet held to that height came out
  // taller than the screen with its pages stretched.
  int at = testAttribute(Qt::WA_Resized) ? width() : 0;
  if (const auto* tabs = source_ ? qobject_cast<const QTabWidget*>(source_->parentWidget()) : nullptr)
    at = std::max(at, tabs->minimumWidth());
  return at > 0 ? at : balancedWidth(QWIDGETSIZE_MAX);
}

QSize TabRows::sizeHint() const {
  const int w = measuredWidth();
  return {w, heightForWidth(w)};
}

QSize TabRows::minimumSizeHint() const {
  // The height the rows take at their present width: a layout that gives them less width
  // asks again (heightForWidth).
  return {balancedWidth(0), heightForWidth(measuredWidth())};
}

bool TabRows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == source_) {
    switch (event->type()) {
      case QEvent::FontChange:
        setFont(source_->font());
        updateGeometry();
        break;
      case QEvent::Show:
        // The bar stays hidden while the rows show its tabs.
        source_->hide();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TabRows::paintEvent(QPaintEvent*) {
  if (!source_) return;
  if (heightForWidth(width()) != height()) updateGeometry();  // a tab's text changed
  QPainter painter(this);
  const std::vector<QRect> places = layoutFor(width());
  const int current = source_->currentIndex();
  auto draw = [&](int i) {
    QStyleOptionTab option;
    initTabOption(option, i);
    option.rect = places[i];
    // Where the tab stands in its row.
    const auto inRow = [&](int j) { return j >= 0 && j < count() && !places[j].isEmpty() && places[j].top() == places[i].top(); };
    int before = i - 1, after = i + 1;
    while (before >= 0 && places[before].isEmpty()) --before;
    while (after < count() && places[after].isEmpty()) ++after;
    const bool first = !inRow(before), last = !inRow(after);
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first      ? QStyleOptionTab::Beginning
                      : last       ? QStyleOptionTab::End
                                   : QStyleOptionTab::Middle;
    option.selectedPosition = inRow(before) && before == current ? QStyleOptionTab::PreviousIsSelected
                              : inRow(after) && after == current ? QStyleOptionTab::NextIsSelected
                                                                 : QStyleOptionTab::NotAdjacent;
    // Within its row: the style draws a selected tab past its bottom, into the pages.
    painter.setClipRect(QRect(0, places[i].top(), width(), places[i].height()));
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
  };
  for (int i = 0; i < count(); ++i)
    if (!places[i].isEmpty() && i != current) draw(i);
  // The selected tab last: the style draws it over its neighbours.
  if (current >= 0 && current < count() && !places[current].isEmpty()) draw(current);
}

void TabRows::select(int index) {
  if (!source_ || index < 0 || index >= count()) return;
  if (!source_->isTabEnabled(index) || !source_->isTabVisible(index)) return;
  source_->setCurrentIndex(index);
}

void TabRows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  select(tabAt(event->position().toPoint()));
}

void TabRows::keyPressEvent(QKeyEvent* event) {
  if (!source_ || count() == 0) return QWidget::keyPressEvent(event);
  const bool control = event->modifiers() & Qt::ControlModifier;
  int step = 0;
  if (event->key() == Qt::Key_Left || (control && event->key() == Qt::Key_PageUp) ||
      (control && event->key() == Qt::Key_Backtab))
    step = -1;
  else if (event->key() == Qt::Key_Right || (control && event->key() == Qt::Key_PageDown))
    step = 1;
  else if (control && event->key() == Qt::Key_Tab)
    step = event->modifiers() & Qt::ShiftModifier ? -1 : 1;
  if (step == 0) return QWidget::keyPressEvent(event);
  // The next tab that can be chosen, round the end as a sheet's keys go.
  const int n = count();
  for (int k = 1, at = source_->currentIndex(); k < n; ++k) {
    const int index = ((at + step * k) % n + n) % n;
    if (source_->isTabEnabled(index) && source_->isTabVisible(index)) {
      select(index);
      break;
    }
  }
}

void TabRows::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (heightForWidth(width()) != height()) updateGeometry();
}

TabRows* tabRowsOf(const QTabWidget& tabs) {
  QWidget* holder = tabs.parentWidget();
  if (!holder || holder->objectName() != QLatin1String(kHolderName)) return nullptr;
  for (auto* rows : holder->findChildren<TabRows*>(Qt::FindDirectChildrenOnly))
    if (rows->source() == tabs.tabBar()) return rows;
  return nullptr;
}

TabRows* putTabsInRows(QTabWidget& tabs) {
  if (TabRows* made = tabRowsOf(tabs)) return made;
  if (tabs.tabPosition() != QTabWidget::North) return nullptr;
  QWidget* parent = tabs.parentWidget();
  QLayout* layout = parent ? parent->layout() : nullptr;
  if (!layout || layout->indexOf(&tabs) < 0) return nullptr;
  auto* holder = new QWidget(parent);
  holder->setObjectName(QLatin1String(kHolderName));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* rows = new TabRows(*tabs.tabBar(), holder);
  delete layout->replaceWidget(&tabs, holder);
  column->addWidget(rows);
  column->addWidget(&tabs, 1);
  holder->setSizePolicy(tabs.sizePolicy());
  if (parent->isVisible()) holder->show();
  // Ctrl+Tab and Ctrl+PageDown among the pages stay the tab widget's: its bar follows and the
  // rows with it.
  tabs.show();
  return rows;
}

}  // namespace platform::window
