#include "common/ui/TabListCtrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

#include "common/ui/ToolTipListCtrl.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr int kPageInset = 4;
constexpr int kTabFontPixels = 12;

// The tab font: Japanese systems get the Japanese face.
QFont TabFont() {
  const bool japanese = QLocale::system().language() == QLocale::Japanese;
  QFont font(japanese ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("MS Sans Serif"));
  font.setPixelSize(kTabFontPixels);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace

// --- tabs over one grid -------------------------------------------------------------------------

CTabListCtrl::CTabListCtrl(QWidget* parent) : QWidget(parent) {}

CTabListCtrl::~CTabListCtrl() = default;

CToolTipListCtrl* CTabListCtrl::CreateGrid(QWidget* parent) { return new CToolTipListCtrl(parent); }

bool CTabListCtrl::Create(QWidget* parent, int id) {
  if (tabs_) return false;
  if (parent) setParent(parent);
  setObjectName(QStringLiteral("id%1").arg(id));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new QTabBar(this);
  tabs_->setFont(TabFont());
  grid_ = CreateGrid(this);
  grid_->setObjectName(QStringLiteral("id1"));
  grid_->horizontalHeader()->setSectionsClickable(false);
  layout->addWidget(tabs_);
  layout->addWidget(grid_, 1);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { OnSelectTab(tab); });
  if (!pendingNames_.isEmpty()) {
    const QStringList names = pendingNames_;
    pendingNames_.clear();
    SetTabs(names, pendingCurrent_);
    FitListToParent(this);
  }
  show();
  return true;
}

int CTabListCtrl::SetTabs(const QStringList& names, int current) {
  if (!tabs_) {
    pendingNames_ += names;
    pendingCurrent_ = current;
    return 0;
  }
  {
    const QSignalBlocker quiet(tabs_);
    for (int i = 0; i < names.size(); ++i) tabs_->insertTab(i, names[i]);
    tabs_->setCurrentIndex(current);
  }
  if (isVisible()) platform::window::keepTabBarWhole(*tabs_);
  OnSelectTab(current);
  return 0;
}

void CTabListCtrl::showEvent(QShowEvent* event) {
  // The tabs have their texts and the window its layout: every tab whole, the window as wide
  // as they need within the screen (the grid's columns keep their widths).
  if (tabs_) platform::window::keepTabBarWhole(*tabs_);
  QWidget::showEvent(event);
}

void CTabListCtrl::EnableList(bool enable) {
  if (grid_) grid_->setEnabled(enable);
}

std::string CTabListCtrl::GetGridHeaderText(int column) const {
  if (!grid_) return {};
  const QTableWidgetItem* header = grid_->horizontalHeaderItem(column);
  return header ? header->text().left(256).toStdString() : std::string();
}

// --- tabs that own pages ------------------------------------------------------------------------

CTabView::CTabView(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  setFocusPolicy(Qt::StrongFocus);
  connect(tabs_, &QTabBar::currentChanged, this, &CTabView::OnTabChanged);
}

CTabView::~CTabView() { DestroyPages(); }

void CTabView::SetTabShape(QTabBar::Shape shape) {
  tabs_->setShape(shape);
  if (current_ >= 0) LayoutPage(current_, width(), height());
}

int CTabView::GetTabCount() const { return tabs_->count(); }

QWidget* CTabView::GetPage(int tab) const {
  return tab >= 0 && static_cast<size_t>(tab) < pages_.size() ? pages_[static_cast<size_t>(tab)] : nullptr;
}

int CTabView::AddPage(const QString& title, std::uintptr_t data, const PageFactory& factory) {
  int tab = -1;
  {
    // The first tab becomes current below, after its page exists.
    const QSignalBlocker quiet(tabs_);
    tab = tabs_->addTab(title);
  }
  if (tab < 0) return -1;
  QWidget* page = factory ? factory(this) : nullptr;
  pages_.push_back(page);
  data_.push_back(data);
  QWidget* before = QApplication::focusWidget();
  if (page) {
    page->setParent(this);
    page->setGeometry(QRect());
    page->hide();
  }
  QWidget* focus = nullptr;
  if (OnInitPage(tab, data)) {
    if (page) {
      const auto children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      focus = children.isEmpty() ? page : children.front();
    }
  } else {
    focus = before;
  }
  focus_.emplace_back(focus);
  if (tab == 0) {
    current_ = 0;
    if (page) {
      if (focus) focus->setFocus();
      LayoutPage(0, width(), height());
      page->show();
    }
  }
  return tab;
}

QRect CTabView::PageRect(int width, int height, int rows, int itemWidth, int itemHeight, bool vertical,
                         bool rightOrBottom) {
  if (vertical) {
    const int band = rows * itemWidth;
    return QRect(rightOrBottom ? kPageInset : band + kPageInset, kPageInset, width - band - 2 * kPageInset,
                 height - 2 * kPageInset);
  }
  const int band = rows * itemHeight;
  return QRect(kPageInset, rightOrBottom ? kPageInset : band + kPageInset, width - 2 * kPageInset,
               height - band - 2 * kPageInset);
}

void CTabView::LayoutPage(int tab, int width, int height) {
  QWidget* page = GetPage(tab);
  if (!page) return;
  const QRect item = tabs_->tabRect(tab);
  const QTabBar::Shape shape = tabs_->shape();
  const bool vertical = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
                        shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
  const bool rightOrBottom = shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast ||
                             shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
  const QRect r = PageRect(width, height, 1, item.width(), item.height(), vertical, rightOrBottom);
  page->setGeometry(r);
  // The tab row stands in its band.
  if (vertical) tabs_->setGeometry(rightOrBottom ? width - item.width() : 0, 0, item.width(), height);
  else tabs_->setGeometry(0, rightOrBottom ? height - item.height() : 0, width, item.height());
}

void CTabView::SaveFocus(int tab) {
  if (tab < 0 || static_cast<size_t>(tab) >= focus_.size()) return;
  QWidget* page = GetPage(tab);
  QWidget* focused = QApplication::focusWidget();
  if (page && focused && page->isAncestorOf(focused)) focus_[static_cast<size_t>(tab)] = focused;
}

void CTabView::OnTabChanged(int tab) {
  const int previous = current_;
  if (previous >= 0 && static_cast<size_t>(previous) < pages_.size()) {
    OnDeactivatePage(previous, data_[static_cast<size_t>(previous)]);
    if (QWidget* page = GetPage(previous)) {
      SaveFocus(previous);
      page->hide();
    }
  }
  current_ = tab;
  if (tab < 0 || static_cast<size_t>(tab) >= pages_.size()) return;
  if (QWidget* page = GetPage(tab)) {
    if (QWidget* focus = focus_[static_cast<size_t>(tab)]) focus->setFocus();
    LayoutPage(tab, width(), height());
    page->show();
  }
  OnActivatePage(tab, data_[static_cast<size_t>(tab)]);
}

void CTabView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPage(current_, width(), height());
}

void CTabView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (current_ >= 0 && static_cast<size_t>(current_) < focus_.size()) {
    if (QWidget* focus = focus_[static_cast<size_t>(current_)]) focus->setFocus();
  }
}

void CTabView::DestroyPages() {
  for (int tab = static_cast<int>(pages_.size()) - 1; tab >= 0; --tab) {
    OnDestroyPage(tab, data_[static_cast<size_t>(tab)]);
    delete pages_[static_cast<size_t>(tab)];
  }
  pages_.clear();
  focus_.clear();
  data_.clear();
}

// --- window helpers ------------------------------------------------------------------------------

void FitListToParent(QWidget* window) {
  if (!window || !window->parentWidget()) return;
  const int frame = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  window->setGeometry(window->parentWidget()->rect().adjusted(frame, frame, -frame, -frame));
}

void ShowDlgItem(QWidget* parent, int id, int state) {
  if (!parent) return;
  if (QWidget* control = parent->findChild<QWidget*>(QStringLiteral("id%1").arg(id))) control->setVisible(state == 1);
}

}  // namespace pelmora
