#pragma once
// CPasswordDlg (template 469, "Password needed"): asks for the registration password before a
// protected option can be changed. The dialog holds only the stored form of the expected
// password (see common/PasswordHash.h) and compares what is typed against it; it never shows
// or logs that form. A text with any character that is not a letter or digit is refused
// (string 4044), a wrong password too (string 4046); after either message the edit is emptied
// and the dialog stays open. Escape does nothing; only OK and Cancel close it. An empty stored
// form means registration is not guarded: OK then takes any letters and digits.

#include <string>

#include "common/ui/BaseDialog.h"

class QLineEdit;

namespace pelmora {

class CPasswordDlg : public CBaseDialog {
  Q_OBJECT
 public:
  CPasswordDlg(const std::string& storedPassword, QWidget* parent = nullptr);

  static bool IsGuarded(const std::string& storedPassword) { return !storedPassword.empty(); }
  // True when every character of the text is a letter or a digit (an empty text passes).
  static bool IsAlphanumeric(const QString& text);

  void OnOK() override;
  QLineEdit* Edit() const { return edit_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refuse(int stringId);

  std::string stored_;
  QLineEdit* edit_;
};

}  // namespace pelmora
