#pragma once
// CAutoSeqDlg: the modeless status window of the automatic record loop. It shows the step
// (control 1409), the counter label (1790) and the counter (1410); Cancel (2) disables itself
// and posts the control bar's stop request WM_APP+0x10 once. The texts may be set before the
// window is shown. It stays usable while the window it stands over is disabled.

#include <QDialog>

#include <string>

#include "pelmora/cambar/CameraBarHosts.h"
#include "platform/window/MessageTarget.h"

class QLabel;
class QPushButton;

namespace pelmora {

class CAutoSeqDlg : public QDialog, public IAutoSeqWindow {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 381;
  static constexpr int kStepId = 1409;
  static constexpr int kCountLabelId = 1790;
  static constexpr int kCountId = 1410;
  static constexpr int kCancelId = 2;
  static constexpr platform::window::UINT kStopRequest = platform::window::WM_APP + 0x10;

  // The owner is the control bar's message target (an empty reference: none).
  explicit CAutoSeqDlg(platform::window::TargetRef owner, QWidget* parent = nullptr);

  int ShowDialog();
  void SetStepText(const std::string& text) override;
  void SetCountLabel(const std::string& text);
  void SetCountText(const std::string& text);
  // Cancel: disables the button and posts the stop request to the owner; the window stays.
  void RequestStop();

  // The bar's view of the window.
  bool IsCreated() const override { return true; }
  void SetTitle(const std::string& text) override;
  void SetCounter(const std::string& label, const std::string& text) override;
  void Show() override { ShowDialog(); }

  std::string StepText() const { return step_; }
  std::string CountLabel() const { return countLabel_; }
  std::string CountText() const { return count_; }

 protected:
  void reject() override { RequestStop(); }
 private:
  platform::window::TargetRef owner_;
  std::string step_, countLabel_, count_;
  QLabel* stepLabel_;
  QLabel* countLabelLabel_;
  QLabel* countValueLabel_;
  QPushButton* cancel_;
};

}  // namespace pelmora
