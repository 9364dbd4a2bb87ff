#pragma once
// The progress window of a conversion (template 1000): the caption, a "converting" text and a
// progress bar (control 1000, 0 to 100); no buttons, it cannot be cancelled.

#include <QDialog>

#include "setup/tabrise/Conversion.h"

class QProgressBar;

namespace tabrise {

class CConvertProgressDlg : public QDialog, public ProgressView {
 public:
  explicit CConvertProgressDlg(QWidget* owner);

  void ShowBar() override;
  void SetPosition(int percent) override;
  void PumpOne() override;
  void* Owner() override { return this; }

  QProgressBar* Bar() const { return bar_; }

 protected:
  void reject() override {}  // Escape does not close it

 private:
  QProgressBar* bar_;
};

}  // namespace tabrise
