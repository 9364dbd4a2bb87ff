#pragma once
// The "Result" dialog: texts in a list without selection, and OK.

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QListWidget;

namespace qvapcmd {

class CSaveEndDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  explicit CSaveEndDlg(const std::string& text, QWidget* parent = nullptr);
  explicit CSaveEndDlg(const std::vector<std::string>& texts, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
  QListWidget* list_;
};

}  // namespace qvapcmd
