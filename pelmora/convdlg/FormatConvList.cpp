#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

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

std::string RangeCellText(double value, int32_t frame, bool timeDisplay) {
  if (IsUnsetTime(value)) return "---";
  return timeDisplay ? FormatTimeText(value) : std::to_string(frame);
}

// The colour of a conversion time whose range status is 1 (clipped) or 2 (outside).
COLORREF StatusColour(int32_t status, COLORREF otherwise) {
  if (status == 1) return Rgb(255, 100, 34);
  if (status == 2) return Rgb(255, 0, 0);
  return otherwise;
}

}  // namespace

// --- the list ----------------------------------------------------------------------------------------

CFormatConvList::CFormatConvList(QWidget* parent) : ChkBoxListCtrl(parent) { WithId(this, 1377); }

void CFormatConvList::CreateColumns(bool timeDisplay) {
  timeDisplay_ = timeDisplay;
  const char* unit = timeDisplay ? "[sec]" : "[F]";
  // The titles in the user's language ('|' between them); columns 1 to 4 carry the unit.
  const QStringList titles =
      DlgText(322, 1377, "Name|Pkvd Top|Pkvd Bottom|Conv. Start|Conv. End|Save as type|File name|Save in|Status")
          .split('|');
  std::string headers[9];
  for (int c = 0; c < 9; ++c) {
    headers[c] = c < titles.size() ? titles[c].toStdString() : std::string();
    if (c >= 1 && c <= 4) headers[c] += unit;
  }
  // The default widths, wider where the font needs more for a title.
  int widths[] = {100, 70, 70, 70, 70, 60, 120, 120, 60};
  const QFontMetrics metrics(horizontalHeader()->font());
  const int margin = 2 * horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
  for (int c = 0; c < 9; ++c)
    widths[c] = std::max(widths[c], metrics.horizontalAdvance(QString::fromStdString(headers[c])) + margin);
  setColumnCount(0);
  for (int c = 0; c < 9; ++c) {
    const int format = c >= 1 && c <= 4 ? kColumnRight : c == 5 || c == 8 ? kColumnCenter : kColumnLeft;
    InsertColumn(c, headers[c], format, widths[c]);
  }
}

void CFormatConvList::SetCell(int row, int column, const std::string& text) { SetItemText(row, column, text); }

std::string CFormatConvList::CellText(int row, int column) const { return GetItemText(row, column); }

void CFormatConvList::FillRows(ContFCParams& jobs) {
  DeleteAllItems();
  InsertCommonRow();
  for (const FCParam& job : jobs.jobs) InsertJobRow(job);
  UpdateColours(jobs);
}

void CFormatConvList::InsertCommonRow() {
  const int row = InsertItem(rowCount(), ConvDlgText(542));
  for (int c = 1; c < columnCount(); ++c) SetCell(row, c, "");
  SetTick(row, true);
}

void CFormatConvList::InsertJobRow(const FCParam& job) {
  const int row = InsertItem(rowCount(), job.GetSourceName());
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
  if (row >= 0 && row < rowCount()) SetCheck(row, ticked);
}

bool CFormatConvList::IsTicked(int row) const { return GetCheck(row); }

void CFormatConvList::UpdateColours(const ContFCParams& jobs) {
  m_topColor = commonBackground;
  const COLORREF text = GetSysColor(SysColor::WindowText);
  rangeColours_.assign(static_cast<size_t>(std::max(rowCount(), 1)), {text, text});
  for (int row = 1; row < rowCount() && static_cast<size_t>(row - 1) < jobs.jobs.size(); ++row) {
    const FCParam& job = jobs.jobs[static_cast<size_t>(row - 1)];
    if (!job.ticked) continue;
    rangeColours_[static_cast<size_t>(row)] = {StatusColour(job.beginStatus, text), StatusColour(job.endStatus, text)};
  }
  viewport()->update();
}

void CFormatConvList::GetCellBkColor(int row, int column, COLORREF* color) const {
  if (row == 0) *color = commonBackground;
  else if (column >= 3 && column <= 7) *color = GetSysColor(SysColor::Window);
}

void CFormatConvList::GetCellTextColor(int row, int column, COLORREF* color) const {
  if (row == 0) {
    *color = commonText;
    return;
  }
  if (column < 3 || column > 7 || static_cast<size_t>(row) >= rangeColours_.size()) return;
  *color = rangeColours_[static_cast<size_t>(row)][column == 3 ? 0 : 1];
}

void CFormatConvList::ClickCheckBox(int row) {
  if (owner) owner->Target().post(kWmTickRequest, static_cast<WPARAM>(row), IsTicked(row) ? 0 : 1);
}

void CFormatConvList::DoubleClickCell(int row, int column) {
  if (owner) owner->OnRowDoubleClick(row, column);
}

void CFormatConvList::ClickCell(int row, int column) {
  const bool wasSelected = IsRowSelected(row);
  SetCurCell(row, column);
  SelectRow(row);
  if (column == 6 && wasSelected && row > 0 && editingAllowed) BeginEdit(row);
}

void CFormatConvList::BeginEdit(int row) {
  if (row <= 0 || row >= rowCount() || !editingAllowed) return;
  if (editor_) EndEdit(false);
  editor_ = new CEditInPlace(viewport(), this);
  editRow_ = row;
  editor_->setGeometry(visualItemRect(item(row, 6)));
  editor_->setText(Q(CellText(row, 6)));
  editor_->selectAll();
  editor_->show();
  editor_->setFocus();
  connect(editor_, &CEditInPlace::focusLost, this, [this] { EndEdit(true); });
  // The edit follows the cell when the list scrolls.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, editor_, [this] {
    if (editor_ && editRow_ > 0) editor_->setGeometry(visualItemRect(item(editRow_, 6)));
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, editor_, [this] {
    if (editor_ && editRow_ > 0) editor_->setGeometry(visualItemRect(item(editRow_, 6)));
  });
}

void CFormatConvList::EndEdit(bool take) {
  CEditInPlace* editor = editor_;
  const int row = editRow_;
  editor_ = nullptr;
  editRow_ = -1;
  if (!editor) return;
  editor->disconnect(this);
  const std::string text = S(editor->text());
  editor->hide();
  editor->deleteLater();
  if (take && owner) owner->OnFileNameEdited(row, text);
}

void CFormatConvList::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape of the in-place edit arrive here.
  if (editor_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)) {
    EndEdit(event->key() != Qt::Key_Escape);
    setFocus();
    return;
  }
  ChkBoxListCtrl::keyPressEvent(event);
}

void CFormatConvList::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QModelIndex index = indexAt(p);
  if (!index.isValid() || event->button() != Qt::LeftButton) {
    ChkBoxListCtrl::mousePressEvent(event);
    return;
  }
  if (OnCheckArea(p)) {
    ClickCheckBox(index.row());
    return;
  }
  ClickCell(index.row(), index.column());
}

void CFormatConvList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QModelIndex index = indexAt(p);
  if (!index.isValid() || OnCheckArea(p)) return;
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
  return ChkBoxListCtrl::viewportEvent(event);
}

// --- the stop question ----------------------------------------------------------------------------

CFormatConvStopDlg::CFormatConvStopDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(DlgText(400, 0, "Format conversion interruption"));
  auto* text = new QLabel(
      DlgText(400, 65100,
              "Is the format conversion aborted?\n\n Abort           will Abort at the next place after this "
              "file\n Abort Now     will Abort immediately\n Cancel         will cancel the Abort Process (No "
              "Action)"),
      this);
  auto* abort = WithId(new QPushButton(DlgText(400, 1500, "Abort"), this), 1500);
  auto* now = WithId(new QPushButton(DlgText(400, 1501, "Abort Now"), this), 1501);
  auto* cancel = WithId(new QPushButton(DlgText(400, 2, "Cancel"), this), 2);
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
