#include "common/ui/ToolTipListCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <vector>

namespace pelmora {

namespace {

constexpr int kAlignmentRole = Qt::UserRole + 1;

Qt::Alignment AlignmentOf(int format) {
  switch (format) {
    case kColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case kColumnCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// The first `limit` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int limit) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80 && count++ == limit) return text.substr(0, i);
  }
  return text;
}

// The width a column needs to show its title whole: its widest line and the header's margins.
int TitleWidth(const QHeaderView& header, const QString& title) {
  QFont font = header.font();
  if (header.highlightSections()) font.setBold(true);
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : title.trimmed().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
  return widest + 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

}  // namespace

CToolTipListCtrl::CToolTipListCtrl(QWidget* parent) : QTableWidget(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  // Columns keep the widths they are given, narrow ones included.
  horizontalHeader()->setMinimumSectionSize(0);
  setMouseTracking(true);
}

CToolTipListCtrl::~CToolTipListCtrl() {
  sorted_ = false;
  tips_.clear();
}

int CToolTipListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
  column = std::clamp(column, 0, columnCount());
  insertColumn(column);
  auto* header = new QTableWidgetItem(QString::fromStdString(heading));
  header->setTextAlignment(AlignmentOf(format));
  header->setData(kAlignmentRole, format);
  setHorizontalHeaderItem(column, header);
  setColumnWidth(column, std::max(0, width));
  return column;
}

void CToolTipListCtrl::FitColumnsToTitles() {
  for (int column = 0; column < columnCount(); ++column) {
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    const int width = columnWidth(column);
    if (header == nullptr || width <= 0) continue;
    setColumnWidth(column, std::max(width, TitleWidth(*horizontalHeader(), header->text())));
  }
}

QTableWidgetItem* CToolTipListCtrl::CellItem(int row, int column) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem();
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    cell->setTextAlignment(AlignmentOf(header ? header->data(kAlignmentRole).toInt() : kColumnLeft));
    setItem(row, column, cell);
  }
  return cell;
}

std::string CToolTipListCtrl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text().toStdString() : std::string();
}

std::uintptr_t CToolTipListCtrl::GetItemData(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell ? static_cast<std::uintptr_t>(cell->data(Qt::UserRole).toULongLong()) : 0;
}

bool CToolTipListCtrl::SetItemData(int row, std::uintptr_t data) {
  QTableWidgetItem* cell = CellItem(row, 0);
  if (!cell) return false;
  cell->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return true;
}

bool CToolTipListCtrl::GetCheck(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CToolTipListCtrl::SetCheck(int row, bool checked) {
  if (QTableWidgetItem* cell = CellItem(row, 0)) cell->setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

int CToolTipListCtrl::GetSelectedRow() const {
  const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.front().row();
}

bool CToolTipListCtrl::IsRowSelected(int row) const {
  return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
}

void CToolTipListCtrl::SelectRow(int row) {
  if (row >= 0 && row < rowCount()) selectRow(row);
}

bool CToolTipListCtrl::SetCellTip(int row, int column, const std::string& text) {
  tips_[TipKey(row, column)] = text;
  return true;
}

std::string CToolTipListCtrl::GetCellTip(int row, int column) const {
  auto it = tips_.find(TipKey(row, column));
  return it == tips_.end() ? std::string() : it->second;
}

void CToolTipListCtrl::RemoveAllCellTips() { tips_.clear(); }

bool CToolTipListCtrl::QueryCellTip(int row, int column, std::string& text) const {
  text = sorted_ ? GetItemText(row, column) : GetCellTip(row, column);
  return !text.empty();
}

bool CToolTipListCtrl::SetItemText(int row, int column, const std::string& text) {
  QTableWidgetItem* cell = CellItem(row, column);
  if (!cell) return false;
  cell->setText(QString::fromStdString(text));
  SetCellTip(row, column, text);
  return true;
}

int CToolTipListCtrl::InsertItem(int row, const std::string& text) {
  if (row < 0 || columnCount() == 0) return -1;
  const int at = std::min(row, rowCount());
  insertRow(at);
  CellItem(at, 0)->setText(QString::fromStdString(text));
  // Kept under the requested row, not where the row landed.
  SetCellTip(row, 0, text);
  return at;
}

int CToolTipListCtrl::InsertItem(const ListItem& item) {
  if (item.item < 0 || columnCount() == 0) return -1;
  const int at = std::min(item.item, rowCount());
  insertRow(at);
  ListItem placed = item;
  placed.item = at;
  placed.subItem = 0;
  SetItem(placed.item, 0, placed.mask & ~kLvifText, {}, placed.image, placed.state, placed.stateMask, placed.data);
  if (item.mask & kLvifText) {
    CellItem(at, 0)->setText(QString::fromStdString(item.text));
    SetCellTip(item.item, item.subItem, item.text);
  }
  return at;
}

bool CToolTipListCtrl::SetItem(int row, int column, unsigned mask, const std::string& text, int image, unsigned state,
                               unsigned stateMask, std::uintptr_t data) {
  QTableWidgetItem* cell = CellItem(row, column);
  if (!cell) return false;
  if (mask & kLvifText) cell->setText(QString::fromStdString(text));
  if (mask & kLvifImage) cell->setData(Qt::UserRole + 2, image);
  if (mask & kLvifParam) SetItemData(row, data);
  if (mask & kLvifState) {
    if (stateMask & kLvisStateImageMask) SetCheck(row, ((state & kLvisStateImageMask) >> 12) == 2);
    if ((stateMask & kLvisSelected) && (state & kLvisSelected)) SelectRow(row);
    if ((stateMask & kLvisFocused) && (state & kLvisFocused)) setCurrentCell(row, currentColumn() < 0 ? 0 : currentColumn());
  }
  if (mask & kLvifText) SetCellTip(row, column, text);
  return true;
}

bool CToolTipListCtrl::SetItem(const ListItem& item) {
  return SetItem(item.item, item.subItem, item.mask, item.text, item.image, item.state, item.stateMask, item.data);
}

bool CToolTipListCtrl::DeleteAllItems() {
  setRowCount(0);
  RemoveAllCellTips();
  return true;
}

bool CToolTipListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= rowCount()) return false;
  removeRow(row);
  // Only that row's keys go; later rows keep theirs.
  for (int column = 0; column < columnCount(); ++column) tips_.erase(TipKey(row, column));
  return true;
}

bool CToolTipListCtrl::SortItems(const CompareFunc& compare, std::uintptr_t callerData) {
  sorted_ = true;
  if (!compare) return false;
  const int rows = rowCount(), columns = columnCount();
  struct Row {
    std::uintptr_t data;
    std::vector<QTableWidgetItem*> cells;
  };
  std::vector<Row> taken(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    taken[static_cast<size_t>(r)].data = GetItemData(r);
    for (int c = 0; c < columns; ++c) taken[static_cast<size_t>(r)].cells.push_back(takeItem(r, c));
  }
  std::stable_sort(taken.begin(), taken.end(),
                   [&](const Row& a, const Row& b) { return compare(a.data, b.data, callerData) < 0; });
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) setItem(r, c, taken[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]);
  return true;
}

std::string CToolTipListCtrl::TipAt(const QPoint& viewportPos) const {
  const QModelIndex index = indexAt(viewportPos);
  if (!index.isValid()) return {};
  std::string text;
  if (!QueryCellTip(index.row(), index.column(), text)) return {};
  return FirstCharacters(text, kTipTextLimit);
}

bool CToolTipListCtrl::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const std::string tip = TipAt(help->pos());
    if (tip.empty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), QString::fromStdString(tip), viewport(), visualRect(indexAt(help->pos())));
    return true;
  }
  return QTableWidget::viewportEvent(event);
}

}  // namespace pelmora
