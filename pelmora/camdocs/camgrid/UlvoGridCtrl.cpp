#include "pelmora/camdocs/camgrid/UlvoGridCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

namespace pelmora {

namespace {

constexpr const char* kGridEllipsis = "...";

// Paints every cell itself: the cell's own colours, the cursor cell of the selected current
// row, an empty cell in the colour of the row's first column, shortened texts left aligned.
class UlvoGridDelegate : public QStyledItemDelegate {
 public:
  explicit UlvoGridDelegate(CUlvoGridCtrl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int column = index.column();
    const QRect cell = option.rect;
    const std::string text = index.data(Qt::DisplayRole).toString().toStdString();
    const bool selected = grid_->IsRowSelected(row);
    const bool cursor = selected && row == grid_->GetCurRow() && column == grid_->GetCurCol();
    GridCellColors colours;
    if (cursor) {
      colours = grid_->GetSelectedCellColors(row, column);
    } else if (column > 0 && text.empty()) {
      colours = grid_->GetCellColors(row, 0);
    } else {
      colours = grid_->GetCellColors(row, column);
    }
    painter->save();
    painter->fillRect(cell, colours.background);
    if (column == 0 && grid_->HeaderColumnMode()) {
      painter->fillRect(cell.adjusted(-2, 0, 0, 0), QApplication::palette().color(QPalette::Button));
      painter->setPen(QApplication::palette().color(QPalette::Dark));
      painter->drawLine(cell.bottomLeft(), cell.bottomRight());
      painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    if (colours.frame) {
      painter->setPen(colours.frameColor);
      painter->drawRect(cell.adjusted(1, 0, -1, -1));
    }
    if (!text.empty()) {
      const int margin = column == 0 ? CUlvoGridCtrl::kFirstColumnMargin : CUlvoGridCtrl::kCellMargin;
      const int inset = column == 0 ? 2 : 6;
      bool shortened = false;
      const std::string shown =
          CUlvoGridCtrl::FitTextWithEllipsis(option.fontMetrics, text, cell.width(), margin, &shortened);
      Qt::Alignment align = Qt::AlignLeft;
      if (column > 0 && !shortened) {
        const QVariant format = index.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        if (format.isValid()) align = Qt::Alignment(format.toInt()) & Qt::AlignHorizontal_Mask;
        if (align == 0) align = Qt::AlignLeft;
      }
      painter->setPen(colours.text);
      painter->drawText(cell.adjusted(inset, 0, -inset, 0), align | Qt::AlignVCenter | Qt::TextSingleLine,
                        QString::fromStdString(shown));
    }
    painter->restore();
  }

 private:
  CUlvoGridCtrl* grid_;
};

}  // namespace

CUlvoGridCtrl::CUlvoGridCtrl(QWidget* parent) : CToolTipListCtrl(parent) {
  const QPalette palette = QApplication::palette();
  background_ = palette.color(QPalette::Base);
  text_ = palette.color(QPalette::Text);
  selectionText_ = palette.color(QPalette::HighlightedText);
  selectionBackground_ = palette.color(QPalette::Highlight);
  PreCreateWindow();
}

// The grid is a report list: whole rows, one selected at a time and shown while the list has
// no focus, every cell drawn by the grid's own delegate, with tool tips.
bool CUlvoGridCtrl::PreCreateWindow() {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  verticalHeader()->setVisible(false);
  setItemDelegate(new UlvoGridDelegate(this));
  return true;
}

CUlvoGridCtrl::~CUlvoGridCtrl() = default;

void CUlvoGridCtrl::SetFirstRowMark(int flag) { firstRowMark_ = flag; }

void CUlvoGridCtrl::SetBackgroundColor(const QColor& colour) {
  background_ = colour;
  viewport()->update();
}

GridCellColors CUlvoGridCtrl::GetSelectedCellColors(int, int) const {
  return GridCellColors{selectionBackground_, selectionText_, false, selectionBackground_};
}

GridCellColors CUlvoGridCtrl::GetCellColors(int row, int) const {
  GridCellColors colours{background_, text_, false, background_};
  if (firstRowMark_ && row == 0) colours.background = QColor(0, 255, 255);
  return colours;
}

void CUlvoGridCtrl::RedrawRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  for (int column = 0; column < columnCount(); ++column) update(model()->index(row, column));
}

void CUlvoGridCtrl::TrimPartialDbcs(std::string& text) {
  // Find where the last character starts and how long it claims to be.
  size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) {
    if (!text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80) text.clear();
    return;
  }
  --start;
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  size_t length = 1;
  if (lead >= 0xF0) length = 4;
  else if (lead >= 0xE0) length = 3;
  else if (lead >= 0xC0) length = 2;
  else if (lead >= 0x80) length = 0;  // a stray continuation byte
  if (length == 0 || text.size() - start < length) text.resize(start);
}

std::string CUlvoGridCtrl::FitTextWithEllipsis(const QFontMetrics& metrics, const std::string& text, int width,
                                               int margin, bool* shortened) {
  if (shortened) *shortened = false;
  auto widthOf = [&metrics](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); };
  if (text.empty() || widthOf(text) + margin <= width) return text;
  if (shortened) *shortened = true;
  const int ellipsis = widthOf(kGridEllipsis);
  std::string cut = text;
  TrimPartialDbcs(cut);
  auto characters = [](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  while (characters(cut) > 1 && widthOf(cut) + margin + ellipsis > width) {
    size_t end = cut.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
    cut.resize(end);
  }
  return cut + kGridEllipsis;
}

void CUlvoGridCtrl::mousePressEvent(QMouseEvent* event) {
  RedrawRow(curRow_);
  const QModelIndex hit = indexAt(event->position().toPoint());
  if (headerColumnMode_ && hit.isValid() && hit.column() == 0) return;
  if (hit.isValid()) {
    curRow_ = hit.row();
    curCol_ = hit.column();
  }
  RedrawRow(curRow_);
  CToolTipListCtrl::mousePressEvent(event);
}

void CUlvoGridCtrl::keyPressEvent(QKeyEvent* event) {
  const int old = curRow_;
  switch (event->key()) {
    case Qt::Key_Left:
      if (curCol_ > (headerColumnMode_ ? 1 : 0)) --curCol_;
      RedrawRow(curRow_);
      return;
    case Qt::Key_Right:
      if (curCol_ < GetLastColumnIndex()) ++curCol_;
      RedrawRow(curRow_);
      return;
    case Qt::Key_Up:
      if (curRow_ > 0) {
        --curRow_;
        SelectRow(curRow_);
      }
      RedrawRow(old);
      RedrawRow(curRow_);
      return;
    case Qt::Key_Down:
      if (curRow_ < rowCount() - 1) {
        ++curRow_;
        SelectRow(curRow_);
      }
      RedrawRow(old);
      RedrawRow(curRow_);
      return;
    default:
      CToolTipListCtrl::keyPressEvent(event);
  }
}

}  // namespace pelmora
