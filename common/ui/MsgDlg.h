#pragma once
// The small borderless windows that tell the user that something takes time:
// - CMsgDlg (template 129): one centred text (control 1016). The main frame owns one for its
//   general messages.
// - CCancelDlg (template 421): a text and a Cancel button (2, "Connect Cancel"); each press
//   posts the owner's message once to its target and disables the button.
// - CBusyDlgBase: a message window run modally that starts its operation (OnStartOperation)
//   once, after it has been shown, so its text is visible while the operation runs.
// The windows have no caption, can be dragged by their whole surface, appear centred
// horizontally with their bottom edge where a centred window's top edge would be, and ignore
// Enter and Escape. A text set before the window is first shown is kept.

#include <string>

#include "common/ui/BaseDialog.h"
#include "platform/window/MessageTarget.h"

class QLabel;
class QPushButton;

namespace pelmora {

class CMsgDlg : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CMsgDlg(QWidget* parent = nullptr);

  // Stores the text and shows it at once when the window exists.
  void SetMessageText(const std::string& text);
  std::string Text() const { return text_; }
  // Places and shows the window unless it is visible already; true.
  bool Show();
  bool Hide();
  // Centres the window over its parent (or the screen), then moves it up by its own height.
  void PlaceAboveCentre();

  bool OnInitDialog() override;

 protected:
  CMsgDlg(unsigned templateId, QWidget* parent);
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  QLabel* label_ = nullptr;

 private:
  std::string text_;
  QPoint dragOffset_;
  bool dragging_ = false;
};

class CCancelDlg : public CMsgDlg {
  Q_OBJECT
 public:
  // `message` (0: none) is posted to `target` when Cancel is pressed.
  CCancelDlg(platform::window::UINT message, platform::window::TargetRef target, QWidget* parent = nullptr);

  // Disables the button, posts the message (when the target still exists) and hides the box;
  // the owner destroys it when the wait ends.
  void OnCancel() override;
  QPushButton* CancelButton() const { return cancel_; }

 private:
  platform::window::UINT message_;
  platform::window::TargetRef target_;
  QPushButton* cancel_;
};

class CBusyDlgBase : public CMsgDlg {
  Q_OBJECT
 public:
  explicit CBusyDlgBase(QWidget* parent = nullptr);

  bool IsStarted() const { return started_; }
  // Runs once per dialog, from the event loop right after the window was shown; it ends the
  // dialog with the operation's result (EndDialog).
  virtual void OnStartOperation() = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool started_ = false;
};

}  // namespace pelmora
