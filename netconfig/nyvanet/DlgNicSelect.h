#pragma once
// The adapter selection dialog (template 6000): the boards with address, mask, gateway and MTU in
// a list with check boxes (control 6000); OK turns the ticks into the boards' state values.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "netconfig/portalis/Portalis.h"

class QTableWidget;

namespace nyvanet {

class CDlgNicSelect : public QDialog {
 public:
  explicit CDlgNicSelect(QWidget* parent = nullptr);

  // Fills the list from the boards and states (called before the dialog is shown).
  void OnInitDialog();
  // State i: -1 unticked, 0 ticked in Windows-2000 mode, 1 ticked otherwise; closes with OK.
  void OnOK();

  QTableWidget* List() const { return list_; }

  std::vector<NicBoardInfo> boards;  // one per row; texts owned by the caller
  std::vector<int16_t> states;       // one per row
  bool windows2000 = false;

 private:
  QTableWidget* list_;
};

}  // namespace nyvanet
