#include "common/ui/SceneListCtrl.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdio>

#include "common/FrameTime.h"
#include "common/RangeCheckValues.h"
#include "common/ui/HeadingWidth.h"
#include "common/ui/UiHooks.h"

namespace pelmora {

namespace {

constexpr std::array<int, CSceneListCtrl::kColumnCount> kDefaultWidths = {100, 50, 20, 20, 90, 90, 90,
                                                                          90,  90, 60, 120, 100, 60, 60};

constexpr int kCollective = 542;
constexpr int kBlockModeBurst = 1;

struct Column {
  int heading;              // string id (0: literal)
  int headingFrames;        // string id when positions show as frames (0: the same)
  const char* literal;
  int format;
  int widthEntry;
};

// Layout 1: 14 columns.
constexpr Column kLayout1[] = {
    {651, 0, nullptr, kColumnLeft, 0},     {0, 0, "Type", kColumnLeft, 1},      {516, 0, nullptr, kColumnLeft, 2},
    {573, 0, nullptr, kColumnLeft, 3},     {556, 856, nullptr, kColumnRight, 4}, {558, 857, nullptr, kColumnRight, 5},
    {52, 0, nullptr, kColumnRight, 6},     {591, 839, nullptr, kColumnRight, 7}, {592, 840, nullptr, kColumnRight, 8},
    {4284, 0, nullptr, kColumnCenter, 9},  {657, 0, nullptr, kColumnLeft, 10},  {658, 0, nullptr, kColumnLeft, 11},
    {630, 0, nullptr, kColumnCenter, 12},  {321, 0, nullptr, kColumnCenter, 13},
};
// Layout 2: 11 columns.
constexpr Column kLayout2[] = {
    {651, 0, nullptr, kColumnLeft, 0},      {0, 0, "Type", kColumnLeft, 1},          {516, 0, nullptr, kColumnLeft, 2},
    {573, 0, nullptr, kColumnLeft, 3},      {556, 856, nullptr, kColumnRight, 4},    {558, 857, nullptr, kColumnRight, 5},
    {0, 0, "Save Start", kColumnRight, 6},  {0, 0, "Save End", kColumnRight, 7},     {657, 0, nullptr, kColumnLeft, 8},
    {630, 0, nullptr, kColumnCenter, 9},    {321, 0, nullptr, kColumnCenter, 10},
};

std::string Cut(const std::string& text) {
  return QString::fromStdString(text).left(CSceneListCtrl::kCellTextLimit).toStdString();
}

}  // namespace

std::string FormatTimeTip(double seconds, int32_t frameOffset, const std::string& extra) {
  std::string text;
  if (IsUnsetTime(seconds)) {
    text = "---";
  } else {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s ( %+ld )", FormatTimeOrDash(seconds).c_str(),
                  static_cast<long>(frameOffset));
    text = buffer;
  }
  if (!extra.empty()) text += "\n" + extra;
  return text;
}

std::array<int, CSceneListCtrl::kColumnCount>& CSceneListCtrl::SharedWidths() {
  static std::array<int, kColumnCount> widths = kDefaultWidths;
  return widths;
}

CSceneListCtrl::CSceneListCtrl(QWidget* parent) : ChkBoxListCtrl(parent) {}

CSceneListCtrl::~CSceneListCtrl() {
  if (columnCount() > 0) SaveColumnWidths(kWidthSection, titles_);
}

void CSceneListCtrl::SetOwner(int layout, SceneListOwner* owner, QWidget* window) {
  if (layout == 1) {
    owner1_ = owner;
    owner1Window_ = window;
  } else if (layout == 2) {
    owner2_ = owner;
    owner2Window_ = window;
  }
}

SceneListOwner* CSceneListCtrl::LivingOwner(int layout) const {
  if (layout == 1) return owner1_ && owner1Window_ ? owner1_ : nullptr;
  if (layout == 2) return owner2_ && owner2Window_ ? owner2_ : nullptr;
  return nullptr;
}

void CSceneListCtrl::SetupColumns() {
  std::vector<int> stored;
  LoadColumnWidths(kWidthSection, stored);
  auto& widths = SharedWidths();
  for (size_t i = 0; i < stored.size() && i < widths.size(); ++i) widths[i] = stored[i];
  titles_.clear();
  setColumnCount(0);
  const bool seconds = UiTimesInSeconds();
  const Column* columns = layout_ == 2 ? kLayout2 : kLayout1;
  const int count = layout_ == 2 ? static_cast<int>(std::size(kLayout2)) : static_cast<int>(std::size(kLayout1));
  for (int c = 0; c < count; ++c) {
    const Column& column = columns[c];
    const int id = !seconds && column.headingFrames ? column.headingFrames : column.heading;
    const std::string heading = column.literal ? tr(column.literal).toStdString() : UiText(id);
    titles_.push_back(heading);
    // A default width shows the heading whole; a stored one stays as the user left it.
    const auto entry = static_cast<size_t>(column.widthEntry);
    const int width = entry < stored.size()
                          ? widths[entry]
                          : WidthForHeading(*horizontalHeader(), QString::fromStdString(heading), widths[entry]);
    InsertColumn(c, heading, column.format, width);
  }
  show();
}

void CSceneListCtrl::SetCellText(int row, int column, const std::string& text) {
  if (column == 0) InsertItem(row, Cut(text));
  else SetItemText(row, column, Cut(text));
}

void CSceneListCtrl::AddCollectiveRow() {
  const std::string collective = UiText(kCollective);
  InsertItem(0, collective);
  for (int c = 1; c < kColumnCount; ++c) SetItemText(0, c, collective);
  SetCheck(0, true);
}

void CSceneListCtrl::Fill(const std::vector<SceneListRow>& scenes) {
  AddCollectiveRow();
  for (const SceneListRow& scene : scenes) AddScene(scene);
}

std::string CSceneListCtrl::TimeText(double seconds, const SceneListRow& scene) const {
  if (UiTimesInSeconds()) return UiFormatSeconds(seconds);
  if (IsUnsetTime(seconds)) return "---";
  return std::to_string(SecondsToFrame(scene.blockList, scene.frameRate, seconds));
}

void CSceneListCtrl::AddScene(const SceneListRow& scene) {
  const int row = rowCount();
  SetCellText(row, 0, scene.name);
  SetCellText(row, 1, scene.type);
  SetCellText(row, 2, std::to_string(scene.camera));
  SetCellText(row, 3, std::to_string(scene.segment));
  SetCellText(row, 4, TimeText(scene.recordedStart, scene));
  SetCellText(row, 5, TimeText(scene.recordedEnd, scene));
  const bool storedFrames = !UiTimesInSeconds() && scene.blockList.kind == kBlockModeBurst;
  const std::string saveStart =
      storedFrames ? std::to_string(scene.saveStartFrame) : TimeText(scene.saveStart, scene);
  const std::string saveEnd = storedFrames ? std::to_string(scene.saveEndFrame) : TimeText(scene.saveEnd, scene);
  if (layout_ == 2) {
    SetCellText(row, 6, saveStart);
    SetCellText(row, 7, saveEnd);
    SetCellText(row, 8, "---");
    std::string status = scene.progress, frames = scene.downloadable;
    bool checked = true;
    switch (scene.result) {
      case 0: break;
      case 114:
      case 115:
        status = UiText(322);
        frames = "---";
        checked = false;
        break;
      case 116: status = UiText(275); break;
      default: status = UiText(303); break;
    }
    SetCellText(row, 9, status);
    SetCellText(row, 10, frames);
    SetCheck(row, checked);
  } else {
    SetCellText(row, 6, std::to_string(scene.frameRate));
    SetCellText(row, 7, saveStart);
    SetCellText(row, 8, saveEnd);
    SetCellText(row, 9, scene.saveType);
    SetCellText(row, 10, scene.fileName);
    SetCellText(row, 11, scene.saveFolder);
    SetCellText(row, 12, scene.status);
    SetCellText(row, 13, scene.downloadable);
    SetCheck(row, scene.checked);
  }
}

int CSceneListCtrl::ColumnOf(int layout1Column, int layout2Column) const {
  return layout_ == 2 ? layout2Column : layout1Column;
}

void CSceneListCtrl::SetFileNameText(int row, const std::string& text) { SetItemText(row, ColumnOf(10, 8), Cut(text)); }

void CSceneListCtrl::SetSaveFolderText(int row, const std::string& text) {
  if (layout_ != 2) SetItemText(row, 11, Cut(text));
}

void CSceneListCtrl::SetStatusText(int row, const std::string& text) { SetItemText(row, ColumnOf(12, 9), Cut(text)); }

void CSceneListCtrl::SetDownloadableText(int row, const std::string& text) {
  SetItemText(row, ColumnOf(13, 10), Cut(text));
}

void CSceneListCtrl::SetSaveTypeText(int row, const std::string& text) {
  if (layout_ != 2) SetItemText(row, 9, Cut(text));
}

std::string CSceneListCtrl::SaveTimeText(double seconds, double marker) {
  // Only the side's own marker shows as "---", in either display.
  if (seconds == marker) return "---";
  if (UiTimesInSeconds()) return UiFormatSeconds(seconds);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
  return buffer;
}

void CSceneListCtrl::SetSaveStartTime(int row, double seconds) {
  SetItemText(row, ColumnOf(7, 6), SaveTimeText(seconds, kUnsetBeginTime));
}

void CSceneListCtrl::SetSaveEndTime(int row, double seconds) {
  SetItemText(row, ColumnOf(8, 7), SaveTimeText(seconds, kUnsetEndTime));
}

QRect CSceneListCtrl::GetCellEditRect(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  if (!cell) return {};
  return visualItemRect(cell).adjusted(0, -1, 1, 0);
}

bool CSceneListCtrl::CanEditCell(int row, int& column, const QPoint* viewportPos) const {
  const QPoint at = viewportPos ? *viewportPos : viewport()->mapFromGlobal(QCursor::pos());
  const QModelIndex hit = indexAt(at);
  if (!hit.isValid() || hit.row() != row || row == 0) return false;
  if (layout_ == 1 && hit.column() != 10) return false;
  if (layout_ == 2) return false;
  column = hit.column();
  return true;
}

void CSceneListCtrl::BeginCellEdit(int row, int column) {
  if (editing_) return;
  editing_ = true;
  editRow_ = row;
  editColumn_ = column;
  SelectRow(row);
  editor_ = new CEditInPlace(viewport(), this);
  editor_->setGeometry(GetCellEditRect(row, column));
  editor_->setFont(font());
  editor_->setText(QString::fromStdString(GetItemText(row, column)));
  editor_->selectAll();
  editor_->show();
  editor_->setFocus();
  connect(editor_, &CEditInPlace::focusLost, this, &CSceneListCtrl::CommitEdit);
}

void CSceneListCtrl::EndCellEdit() {
  editing_ = false;
  if (editor_) {
    editor_->disconnect(this);
    editor_->hide();
    editor_->deleteLater();
  }
  editor_ = nullptr;
  if (editRow_ >= 0 && !IsRowSelected(editRow_)) SelectRow(editRow_);
}

void CSceneListCtrl::CommitEdit() {
  if (!editing_ || !editor_) return;
  const QString text = editor_->text();
  const int row = editRow_, column = editColumn_;
  EndCellEdit();
  bool accept = false;
  emit endLabelEdit(row, column, text, &accept);
  if (accept) SetItemText(row, column, text.toStdString());
}

unsigned CSceneListCtrl::DoubleClickRequest(int column) const {
  if (layout_ == 1) {
    if (column == 7 || column == 8) return SLM_EDITRANGE;
    if (column == 9) return SLM_SELECTTYPE;
    if (column == 11) return SLM_SELECTFOLDER;
  } else if (layout_ == 2) {
    if (column == 6 || column == 7) return SLM_EDITRANGE;
  }
  return 0;
}

void CSceneListCtrl::Post(unsigned message, int wParam, int lParam) {
  QMetaObject::invokeMethod(
      this, [this, message, wParam, lParam] { emit sceneMessage(message, wParam, lParam); }, Qt::QueuedConnection);
}

void CSceneListCtrl::ClickAt(const QPoint& viewportPos) {
  if (!enabled) return;
  const QModelIndex hit = indexAt(viewportPos);
  if (!hit.isValid()) return;
  const int row = hit.row(), column = hit.column();
  SetCurCell(row, column);
  if (OnCheckArea(viewportPos)) {
    // The owner decides; the check stays until it changes it.
    emit sceneMessage(SLM_CHECKCLICK, row, GetCheck(row) ? 0 : 1);
    return;
  }
  if (IsRowSelected(row) && layout_ == 1 && column == 10 && !editing_) {
    emit beginLabelEdit(row, column);
    return;
  }
  SelectRow(row);
}

void CSceneListCtrl::DoubleClickAt(const QPoint& viewportPos) {
  if (!enabled) return;
  const QModelIndex hit = indexAt(viewportPos);
  if (!hit.isValid() || OnCheckArea(viewportPos)) return;
  // The file name is edited in place.
  if (layout_ == 1 && hit.column() == 10 && hit.row() > 0 && !editing_) {
    SelectRow(hit.row());
    emit beginLabelEdit(hit.row(), hit.column());
    return;
  }
  if (const unsigned request = DoubleClickRequest(hit.column())) Post(request, hit.row(), hit.column());
}

void CSceneListCtrl::mousePressEvent(QMouseEvent* event) {
  // The right button does nothing here.
  if (event->button() == Qt::LeftButton) ClickAt(event->position().toPoint());
  event->accept();
}

void CSceneListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DoubleClickAt(event->position().toPoint());
  event->accept();
}

void CSceneListCtrl::keyPressEvent(QKeyEvent* event) {
  // Only Enter and Escape act (on an open editor); the list has no keyboard navigation.
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    const int row = editRow_;
    if (key == Qt::Key_Escape) EndCellEdit();
    else CommitEdit();
    if (row >= 0) {
      SelectRow(row);
      setCurrentCell(row, 0);
      setFocus();
    }
  }
  event->accept();
}

void CSceneListCtrl::scrollContentsBy(int dx, int dy) {
  ChkBoxListCtrl::scrollContentsBy(dx, dy);
  if (editing_ && editor_) {
    editor_->setGeometry(GetCellEditRect(editRow_, editColumn_));
    editor_->update();
  }
}

std::string CSceneListCtrl::GetCellTip(int row, int column) const {
  std::string tip;
  emit tipRequest(row, column, &tip);
  return tip.empty() ? ChkBoxListCtrl::GetCellTip(row, column) : tip;
}

void CSceneListCtrl::GetCellBkColor(int row, int column, COLORREF* color) const {
  if (row == 0) {
    *color = m_topColor;
    return;
  }
  if (SceneListOwner* owner = LivingOwner(layout_)) {
    if ((layout_ == 1 && column >= 7 && column <= 11) || (layout_ == 2 && (column == 6 || column == 7)))
      *color = owner->WindowColour();
  }
}

void CSceneListCtrl::GetCellTextColor(int row, int column, COLORREF* color) const {
  if (row == 0) {
    *color = m_cellTextColor;
    return;
  }
  SceneListOwner* owner = LivingOwner(layout_);
  if (!owner) return;
  if (layout_ == 1) {
    if (column == 7) *color = owner->SaveStartColour();
    else if (column >= 8 && column <= 11) *color = owner->SaveEndColour();
  } else if (layout_ == 2) {
    if (column == 6) *color = owner->SaveStartColour();
    else if (column == 7) *color = owner->SaveEndColour();
  }
}

}  // namespace pelmora
