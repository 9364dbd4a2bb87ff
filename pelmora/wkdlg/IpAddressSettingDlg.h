#pragma once
// The IP address dialog of the WK-1 (template 535): shows the camera's MAC address and edits
// its IP address, subnet mask and default gateway in the caller's record. "設定" takes the
// three texts only when the address is a dotted IPv4 address, the mask a contiguous mask and
// the gateway an address inside the same network (or none: "-" or 0.0.0.0); otherwise the dialog
// says why and stays open.

#include <string>

#include "common/ui/PropertyDlg.h"
#include "pelmora/wkdlg/WkCameraDocument.h"

class QLabel;
class QLineEdit;

namespace pelmora {

// A check of the three texts; empty when they may be sent, else the reason.
std::string CheckIpSettings(const std::string& address, const std::string& mask, const std::string& gateway);

class CIpAddressSettingDlg : public CCmdUiDlg {
  Q_OBJECT
 public:
  enum : int { IDC_MAC = 2222, IDC_ADDRESS = 1010, IDC_MASK = 1011, IDC_GATEWAY = 1878 };

  explicit CIpAddressSettingDlg(QWidget* parent = nullptr);
  // Runs the dialog on the record (not owned); IDOK (1) or IDCANCEL (2).
  int DoModalFor(EthConfig& config);

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  EthConfig* config_ = nullptr;
  QLabel* mac_;
  QLineEdit* address_;
  QLineEdit* mask_;
  QLineEdit* gateway_;
};

}  // namespace pelmora
