#pragma once
// The "Option" dialog: the PC command file folder (edit 1022) and the recorder command file
// folder (edit 1003), each chosen with its "..." button (1024, 1025) in the folder browser.

#include <string>

#include "common/ui/BaseDialog.h"

class QLineEdit;

namespace qvapcmd {

class CQvApEdtOptionDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  explicit CQvApEdtOptionDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  // The browser for one edit: the chosen folder without trailing '/' replaces its text.
  void Browse(QLineEdit* edit);

  std::string pcFolder;   // in and, after OK, out
  std::string drpFolder;

 private:
  QLineEdit* pcEdit_;
  QLineEdit* drpEdit_;
};

}  // namespace qvapcmd
