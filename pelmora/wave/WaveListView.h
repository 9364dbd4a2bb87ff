#pragma once
// CWaveListView: the "List" tab of the waveform pane. A table view over a model that computes
// every cell on demand from the merged table (CWaveListTable): one row per sample time of all
// data sets, the sample number and the time, then one column per channel. A row picked by the
// user moves the document and the other views; the list follows the document's position.

#include <QAbstractTableModel>
#include <QTableView>

#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveViewDocument.h"

namespace pelmora {

class CMWaveTabView;

class CWaveListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CWaveListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Announces a new table (the model keeps no rows of its own).
  void Reset(const CWaveListTable* table, const std::map<int, std::string>* frameTimes);
  void RedrawAll();

 private:
  const CWaveListTable* table_ = nullptr;
  const std::map<int, std::string>* frameTimes_ = nullptr;
};

class CWaveListView : public QTableView {
  Q_OBJECT
 public:
  explicit CWaveListView(QWidget* parent = nullptr);
  ~CWaveListView() override;

  void SetTabView(CMWaveTabView* tabView) { tabView_ = tabView; }
  void SetDocument(IWaveViewDocument* document) { document_ = document; }

  // An empty list changes nothing; otherwise the table is built anew and the list follows the
  // document.
  void SetWaveDataList(const std::vector<WaveEntry>& entries);
  void SetWaveData(CWaveDataSet* data) { SetWaveDataList({{data, 0}}); }
  void ClearWaveData();
  void Rebuild(bool follow);
  bool SelectRow(int row);
  void SelectTime(double milliseconds);
  bool FindNearestRow(double milliseconds, int& row, double& rowMilliseconds) const;
  // Views notified by another view.
  void FollowFrame(std::int32_t frame);
  void FollowTime(double milliseconds);
  void MoveToPosition(const FramePos& pos);
  // The document moved (OnUpdate).
  void OnDocumentUpdate();
  void OnUpdate() { OnDocumentUpdate(); }
  bool SaveList(const std::string& path, char separator, std::string& error) const;
  // Repaints every row (after the nanosecond switch or new time texts).
  void RedrawAll();

  void SetPendingTime(std::optional<double> time) { pendingTime_ = time; }
  void ClearFollowFlag() { follow_ = false; }
  std::map<int, std::string>& FrameTimeTexts() { return frameTimes_; }
  // The time-stamp texts of a recording's frames (by frame) become the list's; a visible list
  // redraws its rows.
  void LoadFrameTimes(std::map<int, std::string> texts) {
    frameTimes_ = std::move(texts);
    if (isVisible()) RedrawAll();
  }
  const CWaveListTable& Table() const { return table_; }
  double SelectedTime() const { return selectedTime_; }
  int SampleOffset() const { return sampleOffset_; }
  const std::vector<WaveEntry>& Entries() const { return entries_; }

 protected:
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void OnRowPicked(int row);

  CWaveListModel* model_;
  CWaveListTable table_;
  std::vector<WaveEntry> entries_;
  std::map<int, std::string> frameTimes_;
  CMWaveTabView* tabView_ = nullptr;
  IWaveViewDocument* document_ = nullptr;
  int sampleOffset_ = 0;
  double selectedTime_ = kNoListValue;
  std::optional<double> pendingTime_;
  int docType_ = -1;
  bool follow_ = true;
  bool selecting_ = false;
};

}  // namespace pelmora
