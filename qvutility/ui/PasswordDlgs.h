#pragma once
// The utility's password dialogs: CPasswordDlg asks for the password (mode 0, the gate before
// camera jobs) or for a new one (mode 1); CPasswordChgDlg changes it with the present password
// and the new one twice. Both hand back the new stored code (a salted hash) after OK. After a
// wrong password the OK button rests for a second, doubling up to eight.

#include <string>

#include "common/ui/BaseDialog.h"
#include "qvutility/core/Password.h"

class QLineEdit;
class QPushButton;

namespace qvutility {

class CPasswordDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  enum Mode { kVerify = 0, kNewPassword = 1 };
  CPasswordDlg(const std::string& storedCode, int mode, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const std::string& StoredCode() const { return code_; }
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  const CPasswordBackoff& Backoff() const { return backoff_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refuse(int stringId);

  std::string code_;
  int mode_;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
  CPasswordBackoff backoff_;
};

class CPasswordChgDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  CPasswordChgDlg(const std::string& storedCode, QWidget* parent = nullptr);
  void OnOK() override;
  const std::string& StoredCode() const { return code_; }
  QLineEdit* Present() const { return present_; }
  QLineEdit* NewPassword() const { return new_; }
  QLineEdit* Repeat() const { return repeat_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refuse(QLineEdit* edit, int stringId, unsigned style);

  std::string code_;
  QLineEdit *present_ = nullptr, *new_ = nullptr, *repeat_ = nullptr;
  QPushButton* ok_ = nullptr;
  CPasswordBackoff backoff_;
};

// Rests the button for the backoff's delay after a failure.
void RestButton(QPushButton* button, const CPasswordBackoff& backoff);

}  // namespace qvutility
