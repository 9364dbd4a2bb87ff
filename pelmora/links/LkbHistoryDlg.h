#pragma once
// CLkbHistoryDlg, dialog 533 "LKB Measurement Information File": the earlier information files
// of one recording from the history list, with "Current settings" (a new information file)
// first. Ticking a row chooses it and clears every other tick; OK is enabled while a row is
// chosen.
#include <QListWidget>

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QPushButton;

namespace pelmora {

class CLkbHistoryDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 533;
  static constexpr int kListId = 2152;
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  CLkbHistoryDlg(std::string historyFile, std::string recordingPath, QWidget* parent = nullptr);

  // The entries: "" (the current settings) first, then the usable information files of the
  // recording in the history's order. Empty when the history list could not be read.
  const std::vector<std::string>& Entries() const { return entries_; }
  // 2 (cancel) without entries; 1 at once with only the current settings; otherwise the
  // dialog's result, with the chosen entry.
  int Choose(std::string& chosen);

  // The row chosen (ticked), -1 for none.
  int ChosenRow() const;
  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ReadHistory();
  void OnItemChanged(QListWidgetItem* item);
  void OnRowSelected(int row);

  std::string historyFile_;
  std::string recordingPath_;
  std::vector<std::string> entries_;
  std::string chosen_;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool updating_ = false;
};

}  // namespace pelmora
