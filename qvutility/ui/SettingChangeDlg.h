#pragma once
// "Video Method & IP Address": the input dialog of the network and video job. It shows the
// camera's values, checks the user's (the first part of the IP address 1 to 223, a contiguous
// subnet mask, neither mask nor gateway all 255), lists the changes for a confirmation and keeps
// the accepted values. It never talks to the camera.

#include <array>
#include <string>

#include "common/ui/BaseDialog.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowTarget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvutility {

class CSettingChangeDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  // Enables (wParam 1) or disables (0) the inputs and SETTING.
  static constexpr platform::window::UINT kEnableMessage = platform::window::WM_APP + 0x417;

  explicit CSettingChangeDlg(QWidget* parent = nullptr);

  // MAC, IP, mask, gateway, video.
  void SetValues(const std::array<std::string, 5>& values) { values_ = values; }
  const std::array<std::string, 5>& Values() const { return values_; }
  void EnableInputs(bool enable);
  // Takes kEnableMessage.
  platform::window::TargetRef Window() const { return target_.ref(); }

  bool OnInitDialog() override;
  void OnOK() override;
  QLineEdit* Address(int id) const;  // 1010, 1011, 1012
  QLabel* Mac() const { return mac_; }
  QComboBox* Video() const { return video_; }
  QPushButton* Setting() const { return setting_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::array<std::string, 5> values_;
  QLineEdit* addresses_[3] = {};
  QLabel* mac_ = nullptr;
  QComboBox* video_ = nullptr;
  QPushButton* setting_ = nullptr;
  platform::window::WindowTarget target_;
};

}  // namespace qvutility
