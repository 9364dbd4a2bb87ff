#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FormatConvDlg.h"

namespace pelmora {

using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;
namespace {

constexpr int kCheckAreaWidth = 22;

QColor ColourOf(uint32_t colorRef) {
  return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                static_cast<int>((colorRef >> 16) & 0xFF));
}

std::string RangeCellText(double value, int32_t frame, bool timeDisplay) {
  if (IsUnsetTime(value)) return "---";
  return timeDisplay ? FormatTimeText(value) : std::to_string(frame);
}

}  // namespace

// --- in-place edit -------------------------------------------------------------------------------

CEditInPlace::CEditInPlace(QWidget* parent) : QLineEdit(parent) { WithId(this, 51432); }

void CEditInPlace::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    if (!done_) {
      done_ = true;
      emit finished(text(), event->key() == Qt::Key_Escape);
    }
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CEditInPlace::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!done_) {
    done_ = true;
    emit finished(text(), false);
  }
}

// --- the list ----------------------------------------------------------------------------------------

CFormatConvList::CFormatConvList(QWidget* parent) : QTableWidget(parent) {
  WithId(this, 1377);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setMouseTracking(true);
}

void CFormatConvList::CreateColumns(bool timeDisplay) {
  timeDisplay_ = timeDisplay;
  const char* unit = timeDisplay ? "[sec]" : "[F]";
  const QStringList headers = {QStringLiteral("Name"),
                               QStringLiteral("Pkvd Top%1").arg(unit),
                               QStringLiteral("Pkvd Bottom%1").arg(unit),
                               QStringLiteral("Conv. Start%1").arg(unit),
                               QStringLiteral("Conv. End%1").arg(unit),
                               QStringLiteral("Save as type"),
                               QStringLiteral("File name"),
                               QStringLiteral("Save in"),
                               QStringLiteral("Status")};
  setColumnCount(static_cast<int>(headers.size()));
  setHorizontalHeaderLabels(headers);
  const int widths[] = {100, 70, 70, 70, 70, 60, 120, 120, 60};
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, widths[c]);
}

void CFormatConvList::SetCell(int row, int column, const std::string& text) {
  QTableWidgetItem* item = this->item(row, column);
  if (!item) {
    item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const Qt::Alignment alignment = column >= 1 && column <= 4 ? Qt::AlignRight
                                    : column == 5 || column == 8 ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    setItem(row, column, item);
  }
  item->setText(Q(text));
}

std::string CFormatConvList::CellText(int row, int column) const {
  const QTableWidgetItem* item = this->item(row, column);
  return item ? S(item->text()) : std::string();
}

void CFormatConvList::FillRows(ContFCParams& jobs) {
  setRowCount(0);
  InsertCommonRow();
  for (const FCParam& job : jobs.jobs) InsertJobRow(job);
  UpdateColours(jobs);
}

void CFormatConvList::InsertCommonRow() {
  const int row = rowCount();
  insertRow(row);
  for (int c = 0; c < columnCount(); ++c) SetCell(row, c, "");
  SetCell(row, 0, ConvDlgText(542));
  SetTick(row, true);
}

void CFormatConvList::InsertJobRow(const FCParam& job) {
  const int row = rowCount();
  insertRow(row);
  SetCell(row, 0, job.GetSourceName());
  SetCell(row, 1, RangeCellText(job.firstTime, job.firstFrame, timeDisplay_));
  SetCell(row, 2, RangeCellText(job.lastTime, job.lastFrame, timeDisplay_));
  SetRangeFrames(row, job);
  SetTypeText(row, job.GetExtension());
  SetSaveNameText(row, job.GetSaveName());
  SetFolderText(row, job.GetFolderName());
  SetStatusText(row, job.GetStateText());
  SetTick(row, job.ticked != 0);
}

void CFormatConvList::SetRangeText(int row, double begin, double end) {
  SetCell(row, 3, IsUnsetTime(begin) ? "---" : (timeDisplay_ ? FormatTimeText(begin) : std::to_string(static_cast<int64_t>(begin))));
  SetCell(row, 4, IsUnsetTime(end) ? "---" : (timeDisplay_ ? FormatTimeText(end) : std::to_string(static_cast<int64_t>(end))));
}

void CFormatConvList::SetRangeFrames(int row, const FCParam& job) {
  SetCell(row, 3, RangeCellText(job.rangeBeginTime, job.rangeBeginFrame, timeDisplay_));
  SetCell(row, 4, RangeCellText(job.rangeEndTime, job.rangeEndFrame, timeDisplay_));
}

void CFormatConvList::SetTypeText(int row, const std::string& text) { SetCell(row, 5, text); }
void CFormatConvList::SetSaveNameText(int row, const std::string& text) { SetCell(row, 6, text); }
void CFormatConvList::SetFolderText(int row, const std::string& text) { SetCell(row, 7, text); }
void CFormatConvList::SetStatusText(int row, const std::string& text) { SetCell(row, 8, text); }

void CFormatConvList::SetTick(int row, bool ticked) {
  if (QTableWidgetItem* item = this->item(row, 0)) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool CFormatConvList::IsTicked(int row) const {
  const QTableWidgetItem* item = this->item(row, 0);
  return item && item->checkState() == Qt::Checked;
}

void CFormatConvList::UpdateColours(const ContFCParams& jobs) {
  const QColor windowText = QApplication::palette().color(QPalette::WindowText);
  const QColor window = QApplication::palette().color(QPalette::Base);
  for (int row = 0; row < rowCount(); ++row) {
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* item = this->item(row, c);
      if (!item) continue;
      if (row == 0) {
        item->setBackground(ColourOf(commonBackground));
        item->setForeground(ColourOf(commonText));
        continue;
      }
      const FCParam& job = jobs.jobs[static_cast<size_t>(row - 1)];
      QColor text = windowText;
      if (c >= 3 && c <= 7 && job.ticked) {
        const int status = c == 3 ? job.beginStatus : job.endStatus;
        if (status == 1) text = QColor(255, 100, 34);
        if (status == 2) text = QColor(255, 0, 0);
      }
      if (c >= 3 && c <= 7) item->setBackground(window);
      item->setForeground(text);
    }
  }
}

bool CFormatConvList::OnCheckArea(int column, int x) const {
  return column == 0 && x - columnViewportPosition(0) < kCheckAreaWidth;
}

void CFormatConvList::ClickCheckBox(int row) {
  if (owner) owner->Target().post(kWmTickRequest, static_cast<WPARAM>(row), IsTicked(row) ? 0 : 1);
}

void CFormatConvList::DoubleClickCell(int row, int column) {
  if (owner) owner->OnRowDoubleClick(row, column);
}

void CFormatConvList::ClickCell(int row, int column) {
  const bool wasSelected = currentRow() == row;
  selectRow(row);
  if (column == 6 && wasSelected && row > 0 && editingAllowed) BeginEdit(row);
}

void CFormatConvList::BeginEdit(int row) {
  if (row <= 0 || row >= rowCount() || !editingAllowed) return;
  if (editor_) editor_->deleteLater();
  editor_ = new CEditInPlace(viewport());
  editRow_ = row;
  editor_->setGeometry(visualItemRect(item(row, 6)));
  editor_->setText(Q(CellText(row, 6)));
  editor_->selectAll();
  editor_->show();
  editor_->setFocus();
  connect(editor_, &CEditInPlace::finished, this, [this](const QString& text, bool cancelled) {
    CEditInPlace* editor = editor_;
    const int row = editRow_;
    editor_ = nullptr;
    editRow_ = -1;
    if (editor) editor->deleteLater();
    if (!cancelled && owner) owner->OnFileNameEdited(row, S(text));
  });
  // The edit follows the cell when the list scrolls.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, editor_, [this] {
    if (editor_ && editRow_ > 0) editor_->setGeometry(visualItemRect(item(editRow_, 6)));
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, editor_, [this] {
    if (editor_ && editRow_ > 0) editor_->setGeometry(visualItemRect(item(editRow_, 6)));
  });
}

void CFormatConvList::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QModelIndex index = indexAt(p);
  if (!index.isValid() || event->button() != Qt::LeftButton) {
    QTableWidget::mousePressEvent(event);
    return;
  }
  if (OnCheckArea(index.column(), p.x())) {
    ClickCheckBox(index.row());
    return;
  }
  ClickCell(index.row(), index.column());
}

void CFormatConvList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QModelIndex index = indexAt(p);
  if (!index.isValid() || OnCheckArea(index.column(), p.x())) return;
  DoubleClickCell(index.row(), index.column());
}

bool CFormatConvList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && owner) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
      std::string tip = owner->OnToolTipRequest(index.row(), index.column());
      if (tip.empty()) tip = CellText(index.row(), index.column());
      QToolTip::showText(help->globalPos(), Q(tip), viewport());
      return true;
    }
  }
  return QTableWidget::viewportEvent(event);
}

// --- the stop question ----------------------------------------------------------------------------

CFormatConvStopDlg::CFormatConvStopDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Format conversion interruption"));
  auto* text = new QLabel(
      QStringLiteral("Is the format conversion aborted?\n\n Abort           will Abort at the next place after this "
                     "file\n Abort Now     will Abort immediately\n Cancel         will cancel the Abort Process (No "
                     "Action)"),
      this);
  auto* abort = WithId(new QPushButton(QStringLiteral("Abort"), this), 1500);
  auto* now = WithId(new QPushButton(QStringLiteral("Abort Now"), this), 1501);
  auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), 2);
  auto* grid = new QGridLayout(this);
  grid->addWidget(text, 0, 0, 1, 3);
  grid->addWidget(abort, 1, 0);
  grid->addWidget(now, 1, 1);
  grid->addWidget(cancel, 1, 2);
  connect(abort, &QPushButton::clicked, this, [this] {
    abortNow = 0;
    accept();
  });
  connect(now, &QPushButton::clicked, this, [this] {
    abortNow = 1;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CFormatConvStopDlg::DoModal() { return RunModal(*this); }

}  // namespace pelmora
