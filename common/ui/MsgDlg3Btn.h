#pragma once
// MsgDlg3Btn (template 315): a question with Yes (6), No (7) and Cancel (2). Kind 3 offers all
// three; kind 4 disables Cancel and the window's Close command (Escape does nothing then).
//
// CEditDialog (template 440): one line of text under a caption and a prompt; the owner's
// check decides whether OK may close (a refused text shows the owner's error text and keeps
// the dialog open). Cancel closes without touching the owner's value.

#include <functional>
#include <string>

#include "common/ui/BaseDialog.h"
#include "common/ui/DialogControls.h"

class QLabel;
class QLineEdit;

namespace pelmora {

class MsgDlg3Btn : public CBaseDialog {
  Q_OBJECT
 public:
  MsgDlg3Btn(QWidget* parent, int kind, const std::string& caption, const std::string& message);

  bool OnInitDialog() override;
  // Yes answers kIdYes.
  void OnOK() override { EndDialog(kIdYes); }
  void OnCancel() override;
  int Kind() const { return kind_; }
  bool IsCloseEnabled() const { return kind_ != 4; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int kind_;
  std::string caption_;
  std::string message_;
  QLabel* text_;
};

class CEditDialog : public CBaseDialog {
  Q_OBJECT
 public:
  // True accepts the text; false refuses it with an error text for the user.
  using Check = std::function<bool(const std::string& text, std::string& error)>;

  CEditDialog(const std::string& caption, const std::string& prompt, const std::string& text,
              QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const std::string& Text() const { return text_; }

  Check check;

 private:
  std::string caption_;
  std::string prompt_;
  std::string text_;
  QLabel* promptLabel_;
  QLineEdit* edit_;
};

}  // namespace pelmora
