#pragma once
// "VOKA Eye initial setting": the camera's IP address, then "initial setup" reads the camera's
// gains and writes the controller's white-balance presets (CVokaWBSetting).

#include <memory>

#include "common/ui/BaseDialog.h"
#include "qvutility/core/VokaWhiteBalance.h"

class QLabel;
class QLineEdit;

namespace qvutility {

class CVokaWBGainDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  CVokaWBGainDlg(std::unique_ptr<CVokaWBSetting> setting, QWidget* parent = nullptr);
  ~CVokaWBGainDlg() override;
  void OnOK() override;
  QLineEdit* Address() const { return address_; }
  QLabel* Warning() const { return warning_; }

 private:
  std::unique_ptr<CVokaWBSetting> setting_;
  QLineEdit* address_ = nullptr;
  QLabel* warning_ = nullptr;
};

}  // namespace qvutility
