#include "qvutility/ui/PasswordDlgs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace win = platform::window;

namespace {

QLineEdit* PasswordEdit(QWidget* parent, int id, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("id%1").arg(id));
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

void RestButton(QPushButton* button, const CPasswordBackoff& backoff) {
  if (!button || backoff.Delay().count() == 0) return;
  button->setEnabled(false);
  QPointer<QPushButton> guarded(button);
  QTimer::singleShot(static_cast<int>(backoff.Delay().count()), button, [guarded] {
    if (guarded) guarded->setEnabled(true);
  });
}

CPasswordDlg::CPasswordDlg(const std::string& storedCode, int mode, QWidget* parent)
    : CBaseDialog(145, parent), code_(storedCode), mode_(mode) {
  setWindowTitle(QString::fromStdString(Text(405)));
  auto* grid = new QGridLayout(this);
  auto* prompt = new QLabel(QString::fromStdString(Text(406)), this);
  prompt->setObjectName(QStringLiteral("prompt"));
  grid->addWidget(prompt, 0, 0, 1, 3);
  edit_ = PasswordEdit(this, 1016, static_cast<int>(kMaxEnteredPassword));
  grid->addWidget(edit_, 1, 0, 1, 3);
  ok_ = AddPushButton(1, QStringLiteral("OK"));
  grid->addWidget(ok_, 2, 1);
  grid->addWidget(AddPushButton(2, QString::fromStdString(Text(403))), 2, 2);
}

bool CPasswordDlg::OnInitDialog() {
  if (mode_ == kNewPassword) {
    edit_->setMaxLength(static_cast<int>(kMaxNewPassword));
    setWindowTitle(QString::fromStdString(Text(118)));
    findChild<QLabel*>(QStringLiteral("prompt"))->setText(QString::fromStdString(Text(117)));
  }
  return true;
}

void CPasswordDlg::Refuse(int stringId) {
  Message(Text(stringId), win::MB_OK);
  edit_->clear();
  edit_->setFocus();
}

void CPasswordDlg::OnOK() {
  if (!ok_->isEnabled()) return;  // resting after a wrong password
  const std::string text = edit_->text().toStdString();
  if (mode_ != kVerify && mode_ != kNewPassword) {
    EndDialog(win::IDCANCEL);  // no such mode: the gate stays shut
    return;
  }
  if (!IsAlphanumericText(text)) return Refuse(135);
  if (mode_ == kNewPassword) {
    if (text.size() > kMaxNewPassword) return Refuse(136);
    bool ok = false;
    std::string stored = MakeStoredCode(text, ok);
    if (!ok) return Refuse(304);
    code_ = std::move(stored);
    EndDialog(win::IDOK);
    return;
  }
  if (CheckPassword(text, code_)) {
    backoff_.Succeeded();
    EndDialog(win::IDOK);
    return;
  }
  backoff_.Failed();
  Refuse(111);
  RestButton(ok_, backoff_);
}

void CPasswordDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // only CANCEL ends the dialog
  CBaseDialog::keyPressEvent(event);
}

CPasswordChgDlg::CPasswordChgDlg(const std::string& storedCode, QWidget* parent)
    : CBaseDialog(146, parent), code_(storedCode) {
  setWindowTitle(QString::fromStdString(Text(407)));
  auto* grid = new QGridLayout(this);
  present_ = PasswordEdit(this, 1017, static_cast<int>(kMaxNewPassword));
  new_ = PasswordEdit(this, 1018, static_cast<int>(kMaxNewPassword));
  repeat_ = PasswordEdit(this, 1019, static_cast<int>(kMaxNewPassword));
  grid->addWidget(new QLabel(QString::fromStdString(Text(408)), this), 0, 0);
  grid->addWidget(present_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QString::fromStdString(Text(409)), this), 1, 0);
  grid->addWidget(new_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QString::fromStdString(Text(410)), this), 2, 0);
  grid->addWidget(repeat_, 2, 1, 1, 2);
  ok_ = AddPushButton(1, QStringLiteral("OK"));
  grid->addWidget(ok_, 3, 1);
  grid->addWidget(AddPushButton(2, QString::fromStdString(Text(403))), 3, 2);
}

void CPasswordChgDlg::Refuse(QLineEdit* edit, int stringId, unsigned style) {
  Message(Text(stringId), style);
  edit->clear();
  edit->setFocus();
}

void CPasswordChgDlg::OnOK() {
  if (!ok_->isEnabled()) return;
  const std::string present = present_->text().toStdString();
  const std::string fresh = new_->text().toStdString();
  const std::string again = repeat_->text().toStdString();
  bool bad = false;
  if (!IsAlphanumericText(fresh)) {
    new_->clear();
    new_->setFocus();
    bad = true;
  }
  if (!IsAlphanumericText(present)) {
    present_->clear();
    present_->setFocus();
    bad = true;
  }
  if (bad) {
    Message(Text(135), win::MB_OK);
    return;
  }
  if (!CheckPassword(present, code_)) {
    backoff_.Failed();
    Refuse(present_, 111, win::MB_ICONWARNING);
    RestButton(ok_, backoff_);
    return;
  }
  backoff_.Succeeded();
  if (fresh.size() > kMaxNewPassword) return Refuse(new_, 136, win::MB_OK);
  if (fresh != again) return Refuse(repeat_, 112, win::MB_ICONWARNING);
  bool ok = false;
  std::string stored = MakeStoredCode(fresh, ok);
  if (!ok) return Refuse(new_, 304, win::MB_ICONERROR);
  code_ = std::move(stored);
  EndDialog(win::IDOK);
}

void CPasswordChgDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  CBaseDialog::keyPressEvent(event);
}

}  // namespace qvutility
