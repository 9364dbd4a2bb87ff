#include "pelmora/setdlg/ItemListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

#include "common/ui/UiHooks.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/CamListItem.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

struct ItemListColumn {
  const char* title;
  int format;
  int normalWidth;  // -1: client width - 150
  int wideWidth;
};
constexpr ItemListColumn kItemListColumns[CItemListCtrl::kColumnCount] = {
    {"   Name", kColumnLeft, 95, 202},
    {"Type", kColumnCenter, 37, 42},
    {"CAMERA", kColumnCenter, 18, 67},
    {"Status", kColumnLeft, -1, 84},
};

bool itemListStatusDefaultSet = false;

std::string ItemListTrim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

QColor ItemListColour(COLORREF value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Column i's title in the current language (the English titles above when the table has none).
std::string ItemListTitle(int column) {
  std::string english;
  for (const ItemListColumn& c : kItemListColumns) english += std::string(english.empty() ? "" : "|") + c.title;
  const std::string all = DialogText(kBarCameraList, CItemListCtrl::kControlId, english.c_str());
  size_t begin = 0;
  for (int i = 0; i < column; ++i) {
    begin = all.find('|', begin);
    if (begin == std::string::npos) return kItemListColumns[column].title;
    ++begin;
  }
  return all.substr(begin, all.find('|', begin) - begin);
}

}  // namespace

CItemListCtrl::CItemListCtrl(QWidget* parent) : CToolTipListCtrl(parent) {
  setObjectName(QStringLiteral("id%1").arg(kControlId));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setShowGrid(true);
  setIconSize(QSize(16, 16));
}

std::vector<int>& CItemListCtrl::SharedWidths() {
  static std::vector<int> widths{95, 37, 18, 0};
  return widths;
}

void CItemListCtrl::ResetSharedWidths() {
  SharedWidths() = {95, 37, 18, 0};
  itemListStatusDefaultSet = false;
}

int CItemListCtrl::Init(bool wide) {
  std::vector<int>& shared = SharedWidths();
  if (!itemListStatusDefaultSet) {
    itemListStatusDefaultSet = true;
    // The first columns at least as wide as their titles in this font; Status takes the rest.
    const QFontMetrics metrics(horizontalHeader()->font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    int used = 0;
    for (int i = 0; i < 3; ++i) {
      const std::string title = ItemListTrim(ItemListTitle(i));
      shared[static_cast<size_t>(i)] =
          std::max(kItemListColumns[i].normalWidth, metrics.horizontalAdvance(QString::fromStdString(title)) + margin);
      used += shared[static_cast<size_t>(i)];
    }
    shared[3] = std::max(0, width() - 2 * frameWidth() - used);
  }
  m_titles.clear();
  if (wide) {
    for (int i = 0; i < kColumnCount; ++i) shared[static_cast<size_t>(i)] = kItemListColumns[i].wideWidth;
  }
  std::vector<int> stored;
  LoadColumnWidths(WidthSection(wide), stored);
  for (size_t i = 0; i < stored.size() && i < shared.size(); ++i) shared[i] = stored[i];
  setColumnCount(0);
  for (int i = 0; i < kColumnCount; ++i) {
    // The titles in the user's language: the bar's list entry holds them separated by '|'.
    const std::string title = ItemListTitle(i);
    InsertColumn(i, title, kItemListColumns[i].format, shared[static_cast<size_t>(i)]);
    m_titles.push_back(ItemListTrim(title));
  }
  return 0;
}

void CItemListCtrl::LoadColumnWidths(const std::string& section, std::vector<int>& widths) const {
  const std::string path = UiOptionsFilePath();
  if (path.empty()) return;
  const ulvo::RIniFile ini(path);
  // The section may hold more columns than the list has; only the list's own are read.
  const int items = std::min(ini.GetInt(section, "Items", 0), kColumnCount);
  for (int i = 0; i < items; ++i) {
    const int width = ini.GetInt(section, "ItemWidth" + std::to_string(i), -1);
    if (width != -1) widths.push_back(std::clamp(width, 0, kMaxStoredWidth));
  }
}

bool CItemListCtrl::SaveColumnWidths(const std::string& section, const std::vector<std::string>& titles) const {
  const int count = columnCount();
  const std::string path = UiOptionsFilePath();
  if (static_cast<size_t>(count) != titles.size() || path.empty()) return false;
  ulvo::WIniFile ini(path);
  bool ok = ini.WriteInt(section, "Items", count);
  for (int i = 0; i < count; ++i) {
    ok = ini.WriteString(section, "ItemName" + std::to_string(i), titles[static_cast<size_t>(i)]) && ok;
    ok = ini.WriteInt(section, "ItemWidth" + std::to_string(i), columnWidth(i)) && ok;
  }
  return ok;
}

CItemData* CItemListCtrl::RowData(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  return reinterpret_cast<CItemData*>(GetItemData(row));
}

void CItemListCtrl::ApplyRowLook(int row) {
  const CItemData* data = RowData(row);
  const bool documentRow = data && data->segment == 0;
  const bool colours = documentRow && data->doc;
  for (int column = 0; column < columnCount(); ++column) {
    QTableWidgetItem* cell = CellItem(row, column);
    if (!cell) continue;
    if (colours) {
      cell->setBackground(ItemListColour(data->doc->listColors[0]));
      cell->setForeground(ItemListColour(data->doc->listColors[2]));
    } else {
      cell->setData(Qt::BackgroundRole, QVariant());
      cell->setData(Qt::ForegroundRole, QVariant());
    }
  }
  QTableWidgetItem* first = CellItem(row, 0);
  if (first && !documentRow) first->setData(Qt::CheckStateRole, QVariant());
}

bool CItemListCtrl::HandleLeftClick(const QPoint& pos) {
  const int row = rowAt(pos.y());
  const int column = columnAt(pos.x());
  if (row < 0 || column < 0) return false;  // below the last row or beside the columns
  const QRect cell = visualRect(model()->index(row, column));
  if (column == 0 && pos.x() >= cell.left() + 1 && pos.x() < cell.left() + kCheckAreaWidth) {
    const CItemData* data = RowData(row);
    if (data && data->segment == 0) SetCheck(row, !GetCheck(row));
    return false;
  }
  return AskActivate(row);
}

void CItemListCtrl::HandleArrowKey(int key) {
  const int selected = GetSelectedRow();
  if (selected < 0) return;
  const int target = key == Qt::Key_Up ? std::max(0, selected - 1) : std::min(rowCount() - 1, selected + 1);
  AskActivate(target);
}

void CItemListCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (HandleLeftClick(pos)) CToolTipListCtrl::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::RightButton) {
    const int row = rowAt(pos.y());
    if (row >= 0 && columnAt(pos.x()) >= 0 && AskActivate(row)) CToolTipListCtrl::mousePressEvent(event);
    return;
  }
  CToolTipListCtrl::mousePressEvent(event);
}

void CItemListCtrl::keyPressEvent(QKeyEvent* event) {
  if (GetSelectedRow() < 0) return;  // no selected row: the key is swallowed
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    HandleArrowKey(event->key());
    return;
  }
  CToolTipListCtrl::keyPressEvent(event);
}

}  // namespace pelmora
