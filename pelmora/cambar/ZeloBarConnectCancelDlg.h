#pragma once
// The please-wait window of a connection whose cameras are still initialising: a modeless box
// with its text and a Cancel button that calls back (the bar posts itself its cancel request).

#include <QDialog>

#include <functional>
#include <string>

namespace pelmora {

class CCancelDlg : public QDialog {
 public:
  CCancelDlg(const std::string& text, std::function<void()> onCancel, QWidget* parent = nullptr);
  // Presses Cancel (as the button does).
  void Cancel();
  // Escape and the window's close button cancel too.
  void reject() override { Cancel(); }

 private:
  std::function<void()> onCancel_;
};

}  // namespace pelmora
