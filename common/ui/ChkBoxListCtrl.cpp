#include "common/ui/ChkBoxListCtrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "common/ui/UiHooks.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

constexpr int kMaxCellText = 259;  // characters of a cell drawn at most
constexpr int kMarginColumn0 = 4;
constexpr int kMarginOther = 12;
constexpr int kInsetColumn0 = 2;
constexpr int kInsetOther = 6;
constexpr int kMaxColumnWidth = 10000;

std::string Key(const char* name, int index) { return name + std::to_string(index); }

// How one cell is painted.
struct CellLook {
  COLORREF background;
  COLORREF text;
  bool fill;              // fill the whole cell with the background
  bool textOnHighlight;   // column 0 of a selected row: highlight behind the letters only
};

class ChkBoxDelegate : public QStyledItemDelegate {
 public:
  explicit ChkBoxDelegate(ChkBoxListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), column = index.column();
    const bool selected = list_->IsRowSelected(row);
    int curRow = 0, curCol = 0;
    list_->GetCurCell(curRow, curCol);
    const bool current = selected && curRow == row && curCol == column;
    const COLORREF highlight = GetSysColor(SysColor::Highlight);
    const COLORREF highlightText = GetSysColor(SysColor::HighlightText);
    CellLook look{};
    if (column == 0) {
      look.text = list_->m_cellTextColor;
      look.background = row == 0 ? list_->m_topColor : list_->m_cellBkColor;
      look.fill = true;
      look.textOnHighlight = selected && !current;
    } else {
      list_->GetCellColors(row, column, look.background, look.text);
      look.fill = true;
    }
    if (current) {
      look.background = highlight;
      look.text = highlightText;
    }
    painter->save();
    QRect r = option.rect;
    if (look.fill) painter->fillRect(r, ToQColor(look.background));
    if (column == 0) {
      const QVariant check = index.data(Qt::CheckStateRole);
      if (check.isValid()) {
        QStyleOptionViewItem box(option);
        box.rect = QRect(r.left() + 2, r.top(), ChkBoxListCtrl::kCheckAreaWidth - 4, r.height());
        box.state = QStyle::State_Enabled | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        list_->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, list_);
        r.setLeft(r.left() + ChkBoxListCtrl::kCheckAreaWidth);
      }
    }
    const QFontMetrics metrics(option.font);
    const std::string full = index.data(Qt::DisplayRole).toString().left(kMaxCellText).toStdString();
    const int inset = column == 0 ? kInsetColumn0 : kInsetOther;
    const QRect textRect = r.adjusted(inset, 0, -inset, 0);
    const std::string shown =
        ChkBoxListCtrl::EllipsizeText(metrics, full, r.width(), column == 0 ? kMarginColumn0 : kMarginOther);
    Qt::Alignment align = Qt::AlignLeft;
    if (column > 0 && shown == full) align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    const QString text = QString::fromStdString(shown);
    if (look.textOnHighlight && !text.isEmpty()) {
      QRect behind = metrics.boundingRect(textRect, static_cast<int>(align | Qt::AlignVCenter), text);
      painter->fillRect(behind, ToQColor(highlight));
    }
    painter->setPen(ToQColor(look.text));
    painter->setFont(option.font);
    painter->drawText(textRect, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
    painter->restore();
  }

 private:
  ChkBoxListCtrl* list_;
};

}  // namespace

ChkBoxListCtrl::ChkBoxListCtrl(QWidget* parent)
    : CToolTipListCtrl(parent),
      m_topColor(GetSysColor(SysColor::Window)),
      m_cellBkColor(GetSysColor(SysColor::Window)),
      m_cellTextColor(GetSysColor(SysColor::WindowText)) {
  setItemDelegate(new ChkBoxDelegate(this));
  setShowGrid(true);
}

void ChkBoxListCtrl::SetCurCell(int row, int column) {
  m_curRow = row;
  m_curCol = column;
  viewport()->update();
}

void ChkBoxListCtrl::GetCurCell(int& row, int& column) const {
  row = m_curRow;
  column = m_curCol;
}

void ChkBoxListCtrl::GetCellColors(int row, int column, COLORREF& background, COLORREF& text) const {
  background = m_cellBkColor;
  text = m_cellTextColor;
  GetCellBkColor(row, column, &background);
  GetCellTextColor(row, column, &text);
}

bool ChkBoxListCtrl::OnCheckArea(const QPoint& viewportPos) const {
  const QModelIndex index = indexAt(viewportPos);
  if (!index.isValid() || index.column() != 0) return false;
  const int x = viewportPos.x() - columnViewportPosition(0);
  return x >= 1 && x < kCheckAreaWidth;
}

std::string ChkBoxListCtrl::TrimLeadByte(const std::string& text) {
  // Walk back over continuation bytes to the start of the last character; drop it when its
  // lead byte announces more bytes than remain.
  if (text.empty()) return text;
  size_t start = text.size();
  int continuation = 0;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && continuation < 3) {
    --start;
    ++continuation;
  }
  if (start == 0) return text.substr(0, text.size() - static_cast<size_t>(continuation));
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  int needed = 0;
  if ((lead & 0xE0) == 0xC0) needed = 1;
  else if ((lead & 0xF0) == 0xE0) needed = 2;
  else if ((lead & 0xF8) == 0xF0) needed = 3;
  else return text;  // an ASCII character (or a stray byte) ends the text
  return continuation < needed ? text.substr(0, start - 1) : text;
}

std::string ChkBoxListCtrl::EllipsizeText(const QFontMetrics& metrics, const std::string& text, int width,
                                          int margin) {
  if (text.empty()) return text;
  auto extent = [&](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); };
  if (extent(text) + margin <= width) return text;
  const int dots = extent("...");
  auto characters = [](const std::string& s) {
    return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  // Drop one byte at a time from the end (a cut character goes whole); one character stays.
  std::string kept = text;
  for (;;) {
    kept = TrimLeadByte(kept);
    if (characters(kept) <= 1 || extent(kept) + dots + margin <= width) break;
    kept.pop_back();
  }
  return TrimLeadByte(kept) + "...";
}

bool ChkBoxListCtrl::SaveColumnWidths(const std::string& section, std::vector<std::string> titles) const {
  const int count = columnCount();
  const std::string path = UiOptionsFilePath();
  if (static_cast<size_t>(count) != titles.size() || path.empty()) return false;
  ulvo::WIniFile ini(path);
  bool ok = ini.WriteInt(section, "Items", count);
  for (int i = 0; i < count; ++i) {
    ok = ini.WriteString(section, Key("ItemName", i), titles[static_cast<size_t>(i)]) && ok;
    ok = ini.WriteInt(section, Key("ItemWidth", i), columnWidth(i)) && ok;
  }
  return ok;
}

void ChkBoxListCtrl::LoadColumnWidths(const std::string& section, std::vector<int>& widths) const {
  const std::string path = UiOptionsFilePath();
  if (path.empty()) return;
  const ulvo::RIniFile ini(path);
  const int items = std::min(ini.GetInt(section, "Items", 0), kMaxStoredColumns);
  for (int i = 0; i < items; ++i) {
    const int width = ini.GetInt(section, Key("ItemWidth", i), -1);
    if (width != -1) widths.push_back(std::clamp(width, 0, kMaxColumnWidth));
  }
}

// --- in-place editor ---------------------------------------------------------------------------

CEditInPlace::CEditInPlace(QWidget* parent, QWidget* list) : QLineEdit(parent), list_(list ? list : parent) {
  setObjectName(QStringLiteral("id%1").arg(kEditInPlaceId));
}

bool CEditInPlace::event(QEvent* event) {
  // Tab and Backtab stay with the edit instead of moving the focus through the dialog.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      key->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CEditInPlace::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      if (list_) {
        QKeyEvent forwarded(QEvent::KeyPress, event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                            static_cast<quint16>(event->count()));
        QApplication::sendEvent(list_, &forwarded);
      }
      event->accept();
      return;
    default: QLineEdit::keyPressEvent(event);
  }
}

void CEditInPlace::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit focusLost();
}

}  // namespace pelmora
