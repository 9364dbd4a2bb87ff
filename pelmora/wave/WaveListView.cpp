#include "pelmora/wave/WaveListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

#include "pelmora/wave/GraphDrawer.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveTabView.h"

namespace pelmora {

namespace {

// The wait cursor while a long list is built or saved.
struct ListWaitCursor {
  ListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ListWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

int CWaveListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->RowCount();
}

int CWaveListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->ValueColumnCount() + 2;
}

QVariant CWaveListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !table_ || !index.isValid()) return {};
  return QString::fromStdString(
      table_->CellText(index.row(), index.column(), GetGraphDisplaySettings().showNanoseconds, frameTimes_));
}

QVariant CWaveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  const int lines = table_ ? table_->HeaderLineCount() : 1;
  if (section < 2) {
    QString text(lines - 1, QLatin1Char('\n'));
    return text + QString::fromStdString(WaveViewText(section == 0 ? 933 : 934));
  }
  if (!table_ || section - 2 >= table_->ValueColumnCount()) return {};
  return QString::fromStdString(table_->ColumnTitles()[static_cast<std::size_t>(section - 2)]);
}

void CWaveListModel::Reset(const CWaveListTable* table, const std::map<int, std::string>* frameTimes) {
  beginResetModel();
  table_ = table;
  frameTimes_ = frameTimes;
  endResetModel();
}

void CWaveListModel::RedrawAll() {
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

CWaveListView::CWaveListView(QWidget* parent) : QTableView(parent), model_(new CWaveListModel(this)) {
  setObjectName(QStringLiteral("waveList"));
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  verticalHeader()->hide();
  // Rows of one height: the view never asks for rows it does not show.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

CWaveListView::~CWaveListView() {
  tabView_ = nullptr;
  model_->Reset(nullptr, nullptr);
}

void CWaveListView::SetWaveDataList(const std::vector<WaveEntry>& entries) {
  if (entries.empty()) return;
  docType_ = document_ ? document_->DocType() : -1;
  entries_ = entries;
  Rebuild(true);
}

void CWaveListView::ClearWaveData() {
  entries_.clear();
  model_->Reset(nullptr, nullptr);
  table_.Clear();
  frameTimes_.clear();
  selectedTime_ = kNoListValue;
}

void CWaveListView::Rebuild(bool follow) {
  ListWaitCursor wait;
  model_->Reset(nullptr, nullptr);
  frameTimes_.clear();
  selectedTime_ = kNoListValue;
  std::vector<const CWaveDataSet*> sets;
  for (const WaveEntry& e : entries_) sets.push_back(e.data);
  table_.Build(sets);
  sampleOffset_ = 0;
  for (const WaveEntry& e : entries_)
    if (e.data && e.data->GetBlockCount() > 0) sampleOffset_ = e.data->Block(e.data->GetBlockCount() - 1).FirstSample();
  model_->Reset(&table_, &frameTimes_);
  setColumnWidth(0, 100);
  setColumnWidth(1, 110);
  for (int c = 2; c < model_->columnCount(); ++c) setColumnWidth(c, 100);
  if (follow) OnDocumentUpdate();
}

bool CWaveListView::SelectRow(int row) {
  if (table_.RowCount() <= 0) return false;
  selecting_ = true;
  row = std::clamp(row, 0, table_.RowCount() - 1);
  const QModelIndex index = model_->index(row, 0);
  bool ok = index.isValid() && selectionModel() != nullptr;
  if (ok) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    selectedTime_ = table_.X(row);
  }
  selecting_ = false;
  return ok;
}

bool CWaveListView::FindNearestRow(double milliseconds, int& row, double& rowMilliseconds) const {
  return table_.FindNearestRow(milliseconds, row, rowMilliseconds);
}

void CWaveListView::SelectTime(double milliseconds) {
  if (selectedTime_ != kNoListValue && milliseconds == selectedTime_ * 1000.0) return;
  int row = 0;
  double rowMs = 0.0;
  if (!FindNearestRow(milliseconds, row, rowMs)) return;
  if (selectedTime_ != kNoListValue && table_.X(row) == selectedTime_) return;
  SelectRow(row);
}

void CWaveListView::FollowFrame(std::int32_t frame) {
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  if (static_cast<double>(frame) == selectedTime_) return;
  SelectRow(frame - sampleOffset_);
  selectedTime_ = frame;
}

void CWaveListView::FollowTime(double milliseconds) {
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  SelectTime(milliseconds);
}

void CWaveListView::MoveToPosition(const FramePos& pos) {
  if (document_ && document_->HasFrames()) {
    if (static_cast<double>(pos.frame) == selectedTime_) return;
    SelectRow(pos.frame - sampleOffset_);
    return;
  }
  if (document_) SelectTime(document_->PositionTime(pos));
}

void CWaveListView::OnDocumentUpdate() {
  if (entries_.empty() || !document_) return;
  if (!follow_) {
    follow_ = true;
    return;
  }
  const FramePos pos = document_->CurrentPos();
  if (document_->HasFrames()) {
    MoveToPosition(pos);
    return;
  }
  std::optional<double> shown;
  if (selectedTime_ != kNoListValue) shown = selectedTime_ * 1000.0;
  if (const std::optional<double> time = WaveViewTimeToFollow(*document_, pos, pendingTime_, shown)) SelectTime(*time);
}

bool CWaveListView::SaveList(const std::string& path, char separator, std::string& error) const {
  ListWaitCursor wait;
  return table_.SaveList(path, separator, GetGraphDisplaySettings().showNanoseconds, &frameTimes_, error);
}

void CWaveListView::RedrawAll() {
  model_->RedrawAll();
  viewport()->update();
}

void CWaveListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (selecting_ || selected.isEmpty()) return;
  const int row = selected.indexes().isEmpty() ? -1 : selected.indexes().first().row();
  if (row >= 0) OnRowPicked(row);
}

void CWaveListView::OnRowPicked(int row) {
  if (!document_) return;
  if (tabView_) tabView_->SetNotifying(true);
  if (docType_ == 1 || docType_ == 6) follow_ = false;
  if (!document_->HasFrames()) {
    selectedTime_ = table_.X(row);
    WvNotifyFJump(*document_, tabView_, this, selectedTime_ * 1000.0);
  } else {
    const std::int32_t frame = sampleOffset_ + row;
    selectedTime_ = frame;
    WvNotifyFrameJump(*document_, tabView_, this, frame);
  }
  if (tabView_) tabView_->SetNotifying(false);
}

}  // namespace pelmora
