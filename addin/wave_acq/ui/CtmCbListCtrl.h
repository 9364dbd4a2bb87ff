#pragma once
// The channel list of the A/D settings dialog: check-box rows with in-place editing of the
// channel name, range, unit and linear equation; row 0 is the collective row whose edits apply to
// every channel. Column widths live in section "ChannelListWidth" of the add-in's own ini file.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/ComboListCtrl.h"

namespace quillon {

class CtmCbListCtrl : public pelmora::CComboListCtrl {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kDefaultWidth = 150;

  // `iniPath` is the add-in's own ini file (empty: default widths, nothing saved).
  explicit CtmCbListCtrl(std::string iniPath, QWidget* parent = nullptr);
  ~CtmCbListCtrl() override;

  void SetupList();
  bool CheckAll(bool state);
  bool CheckRow(int row, bool state);
  // Saves the widths (what the window's destruction does).
  bool SaveWidths() const;

  // Receives the check changes (the parent's 0x8300: row, 0 for all, and the new state).
  std::function<void(int row, bool state)> onCheckChanged;
  const std::vector<std::string>& ColumnNames() const { return names_; }

 protected:
  bool OnCheckAll(bool check) override { return CheckAll(check); }
  bool OnCheckItem(int row, bool check) override { return CheckRow(row, check); }

 private:
  std::string iniPath_;
  std::vector<std::string> names_;
  bool saved_ = false;
};

}  // namespace quillon
