#pragma once
// The status window of the automatic record loop: the step the loop is at, the cycle counter
// and a Stop button that asks the bar to interrupt the loop (WM_APP+0x10). Modeless; the bar
// owns it.

#include <QDialog>

#include <string>

#include "pelmora/cambar/CameraBarHosts.h"
#include "platform/window/MessageTarget.h"

class QLabel;
class QPushButton;

namespace pelmora {

class LoopStatusWindow : public QDialog, public IAutoSeqWindow {
  Q_OBJECT
 public:
  // Stop posts `interruptMessage` to `bar`.
  LoopStatusWindow(platform::window::TargetRef bar, platform::window::UINT interruptMessage,
                   QWidget* parent = nullptr);

  bool IsCreated() const override { return true; }
  void SetTitle(const std::string& text) override;
  void SetStepText(const std::string& text) override;
  void SetCounter(const std::string& label, const std::string& text) override;
  void Show() override;

  std::string StepText() const;
  std::string CounterLabel() const;
  std::string CounterText() const;
  QPushButton* StopButton() const { return stop_; }

 private:
  platform::window::TargetRef bar_;
  platform::window::UINT message_;
  QLabel* step_;
  QLabel* counterLabel_;
  QLabel* counter_;
  QPushButton* stop_;
};

}  // namespace pelmora
