#include "common/ui/PasswordDlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/PasswordHash.h"
#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringNotAlphanumeric = 4044;
constexpr int kStringWrongPassword = 4046;
constexpr int kMaxPasswordLength = 64;

}  // namespace

CPasswordDlg::CPasswordDlg(const std::string& storedPassword, QWidget* parent)
    : CBaseDialog(469, parent), stored_(storedPassword) {
  setWindowTitle(tr("Password needed"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Please enter a password"), this), 0, 0, 1, 3);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("id1821"));
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(kMaxPasswordLength);
  grid->addWidget(edit_, 1, 0, 1, 3);
  grid->addWidget(AddPushButton(1, tr("OK")), 2, 1);
  grid->addWidget(AddPushButton(2, tr("CANCEL")), 2, 2);
}

bool CPasswordDlg::IsAlphanumeric(const QString& text) {
  for (const QChar c : text)
    if (!c.isLetterOrNumber()) return false;
  return true;
}

void CPasswordDlg::Refuse(int stringId) {
  pw::messageBox(UiText(stringId), {}, pw::MB_OK, static_cast<QWidget*>(this));
  edit_->clear();
  edit_->setFocus();
}

void CPasswordDlg::OnOK() {
  const QString typed = edit_->text();
  if (!IsAlphanumeric(typed)) {
    Refuse(kStringNotAlphanumeric);
    return;
  }
  if (IsGuarded(stored_) && !VerifyPassword(typed.toStdString(), stored_)) {
    Refuse(kStringWrongPassword);
    return;
  }
  edit_->clear();
  EndDialog(1);
}

void CPasswordDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

void CPasswordDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace pelmora
