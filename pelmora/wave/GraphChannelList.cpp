#include "pelmora/wave/GraphChannelList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cstdio>

#include "common/ui/ColorRef.h"
#include "pelmora/wave/GraphDialogTexts.h"

namespace pelmora {

namespace {

constexpr LineStyleEntry kLineStyles[kLineStyleCount] = {
    {1, Qt::SolidLine, 1},      {2, Qt::DashLine, 0},  {3, Qt::DotLine, 0}, {4, Qt::DashDotLine, 0},
    {5, Qt::DashDotDotLine, 0}, {10, Qt::SolidLine, 2}, {6, Qt::SolidLine, 3}, {11, Qt::SolidLine, 4},
    {7, Qt::SolidLine, 5},      {12, Qt::SolidLine, 6}};
// The line sample keeps this far from the cell's left and right edges.
constexpr int kLineSampleMargin = 5;
// The line-style combo's drop-down reaches this many cell heights below the cell.
constexpr int kLineStyleDropRows = 11;
constexpr int kMinLineStyleColumnWidth = 10;

QColor ChListColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void DrawLineSample(QPainter* painter, const QRect& r, const QPen& pen) {
  painter->setPen(pen);
  painter->drawLine(r.left() + kLineSampleMargin, r.center().y(), r.right() - kLineSampleMargin, r.center().y());
}

// Paints the rows of the channel settings list.
class ChListDelegate : public QStyledItemDelegate {
 public:
  explicit ChListDelegate(CGVChList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int column = index.column();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QRect r = option.rect;
    const QPalette& pal = list_->palette();
    painter->save();
    addin::GraphChannel* channel = list_->ChannelAt(row);
    if (column == list_->colorColumn && channel != nullptr) {
      painter->fillRect(r, pal.color(QPalette::Base));
      painter->fillRect(r.adjusted(2, 2, -2, -2), ChListColor(channel->colour));
    } else if (column == list_->lineStyleColumn && channel != nullptr) {
      painter->fillRect(r, Qt::white);
      DrawLineSample(painter, r, LineStylePen(channel->lineStyle, Qt::black));
    } else {
      COLORREF background = list_->readOnlyBackground;
      list_->GetCellBkColor(row, column, &background);
      QColor fill = selected ? pal.color(QPalette::Highlight) : ChListColor(background);
      painter->fillRect(r, fill);
      painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
      const int inset = column == 0 ? 2 : 6;
      const auto align = static_cast<Qt::Alignment>(
          list_->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
      painter->drawText(r.adjusted(inset, 0, -inset, 0),
                        static_cast<int>((align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft) |
                                         Qt::AlignVCenter | Qt::TextSingleLine),
                        index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
  }

 private:
  CGVChList* list_;
};

// Paints the items of the line-style combo as line samples.
class LineStyleItemDelegate : public QStyledItemDelegate {
 public:
  explicit LineStyleItemDelegate(CLineStyleCB* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    const int position = index.row();
    if (position >= 0 && position < kLineStyleCount) {
      const LineStyleEntry& e = LineStyleTable()[position];
      DrawLineSample(painter, option.rect, LineStylePen(e.id, Qt::black));
    }
    painter->setPen(QPen((option.state & QStyle::State_Selected) ? Qt::black : Qt::white, 1));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return owner_->itemSize; }

 private:
  CLineStyleCB* owner_;
};

// The combo window: Esc cancels, Enter and closing the drop-down end the edit, losing the focus
// commits.
class LineStyleComboBox : public QComboBox {
 public:
  LineStyleComboBox(CLineStyleCB* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      owner_->Cancel();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      owner_->Commit();
      return;
    }
    QComboBox::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QComboBox::focusOutEvent(event);
    if (!view()->isVisible()) owner_->Commit();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    owner_->Commit();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int position = currentIndex();
    if (position >= 0 && position < kLineStyleCount)
      DrawLineSample(&painter, rect(), LineStylePen(LineStyleTable()[position].id, Qt::black));
  }

 private:
  CLineStyleCB* owner_;
};

CLineStyleCB* lineStyleInstance = nullptr;

}  // namespace

const LineStyleEntry* LineStyleTable() { return kLineStyles; }

int LineStylePosition(int id) {
  for (int i = 0; i < kLineStyleCount; ++i)
    if (kLineStyles[i].id == id) return i;
  return -1;
}

QPen LineStylePen(int id, const QColor& color) {
  const int position = LineStylePosition(id);
  QPen pen(color);
  if (position < 0) return pen;
  pen.setStyle(kLineStyles[position].style);
  pen.setWidth(kLineStyles[position].width);
  return pen;
}

// --- CLineStyleCB -------------------------------------------------------------------------------

CLineStyleCB* CLineStyleCB::GetInstance() {
  if (lineStyleInstance == nullptr) lineStyleInstance = new CLineStyleCB;
  return lineStyleInstance;
}

void CLineStyleCB::DeleteInstance() {
  delete lineStyleInstance;
  lineStyleInstance = nullptr;
}

CLineStyleCB::~CLineStyleCB() {
  if (window_) {
    committed_ = true;
    delete window_;
  }
}

QComboBox* CLineStyleCB::Show(CGVChList* list, int r, int c, const QRect& cell, int start) {
  list_ = list;
  row = r;
  column = c;
  cancelled = false;
  committed_ = false;
  startId = static_cast<std::uint8_t>(start);
  itemSize = cell.size();
  if (!window_ || window_->parentWidget() != list->viewport()) {
    if (window_) delete window_;
    auto* box = new LineStyleComboBox(this, list->viewport());
    box->setItemDelegate(new LineStyleItemDelegate(this, box));
    itemCount = 0;
    for (int i = 0; i < kLineStyleCount; ++i, ++itemCount) box->addItem(QString());
    box->setMaxVisibleItems(kLineStyleDropRows);
    window_ = box;
  }
  window_->setGeometry(cell);
  const int position = LineStylePosition(start);
  window_->setCurrentIndex(position < 0 ? 0 : position);
  window_->show();
  window_->setFocus(Qt::OtherFocusReason);
  return window_;
}

void CLineStyleCB::Cancel() {
  cancelled = true;
  Commit();
}

void CLineStyleCB::Commit() {
  if (committed_ || !window_) return;
  committed_ = true;
  QString text;
  if (cancelled) {
    text = QString::number(startId);
  } else {
    const int position = window_->currentIndex();
    if (position >= 0 && position < kLineStyleCount) text = QString::number(kLineStyles[position].id);
  }
  if (list_) list_->setFocus(Qt::OtherFocusReason);
  QPointer<QComboBox> box = window_;
  if (list_) list_->OnEndEdit(row, column, text);
  if (box) box->hide();
  if (box) box->deleteLater();
}

// --- CGVChList ----------------------------------------------------------------------------------

CGVChList::CGVChList(QWidget* parent) : CComboListCtrl(parent) {
  setObjectName(QStringLiteral("id%1").arg(kControlId));
  setItemDelegate(new ChListDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(true);
  connect(this, &CComboListCtrl::cellEdited, this, [this](int row, int column, const QString& text) {
    emit endLabelEdit(kControlId, row, column, text);
  });
}

CGVChList::~CGVChList() { CLineStyleCB::DeleteInstance(); }

void CGVChList::SetupColumns(bool device) {
  deviceColumn = device;
  int column = 0;
  if (deviceColumn) InsertColumn(column++, GraphDlgText(936), kColumnLeft, 100);
  InsertColumn(column++, GraphDlgText(937), kColumnLeft, 50);
  InsertColumn(column++, GraphDlgText(938), kColumnLeft, 100);
  colorColumn = column;
  InsertColumn(column, GraphDlgText(939), kColumnLeft, 80);
  SetDblClkColumn(column++, false, true);
  lineStyleColumn = column;
  InsertColumn(column, GraphDlgText(940), kColumnLeft, 80);
  lineStyleColumns_.insert(column++);
  linearEquationColumn = column;
  InsertColumn(column, GraphDlgText(950), kColumnLeft, 80);
  SetComboColumn(column, false, true);
}

bool CGVChList::AddChannelRow(const std::string& deviceName, int channelNumber, const std::string& channelName,
                              const std::string& choiceText, addin::GraphChannel* channel) {
  const int row = GetItemCount();
  int column = 0;
  if (InsertItem(row, deviceColumn ? deviceName : std::to_string(channelNumber)) < 0) return false;
  if (deviceColumn && !SetItemText(row, ++column, std::to_string(channelNumber))) return false;
  if (!SetItemText(row, ++column, channelName)) return false;
  if (!SetItemText(row, colorColumn, "") || !SetItemText(row, lineStyleColumn, "")) return false;
  if (!SetItemText(row, linearEquationColumn, choiceText)) return false;
  return SetItemData(row, reinterpret_cast<std::uintptr_t>(channel));
}

addin::GraphChannel* CGVChList::ChannelAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<addin::GraphChannel*>(GetItemData(row));
}

void CGVChList::GetCellBkColor(int, int column, COLORREF* color) const {
  const QColor window = palette().color(QPalette::Base);
  if (column == colorColumn || column == lineStyleColumn || column == linearEquationColumn)
    *color = FromQColor(window);
  else
    *color = readOnlyBackground;
}

QComboBox* CGVChList::OpenLineStyleCombo(int row, int column) {
  addin::GraphChannel* channel = ChannelAt(row);
  if (channel == nullptr || !IsLineStyleColumn(column) || column >= GetColumnCount()) return nullptr;
  scrollToItem(item(row, column));
  if (columnWidth(column) < kMinLineStyleColumnWidth) return nullptr;
  const QRect cell = visualRect(model()->index(row, column));
  return CLineStyleCB::GetInstance()->Show(this, row, column, cell, channel->lineStyle);
}

void CGVChList::OnEndEdit(int row, int column, const QString& text) { emit endLabelEdit(kControlId, row, column, text); }

void CGVChList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex hit = indexAt(event->position().toPoint());
  const bool wasSelected = hit.isValid() && GetSelectedRow() == hit.row();
  CComboListCtrl::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !hit.isValid() || !wasSelected || !editLabels) return;
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (IsLineStyleColumn(hit.column())) OpenLineStyleCombo(hit.row(), hit.column());
}

}  // namespace pelmora
