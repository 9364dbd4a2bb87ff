#include "common/ui/MsgDlg3Btn.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

MsgDlg3Btn::MsgDlg3Btn(QWidget* parent, int kind, const std::string& caption, const std::string& message)
    : CBaseDialog(315, parent), kind_(kind), caption_(caption), message_(message) {
  auto* grid = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("id1293"));
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("id1294"));
  text_->setWordWrap(true);
  grid->addWidget(icon, 0, 0, Qt::AlignTop);
  grid->addWidget(text_, 0, 1);
  auto* yes = AddPushButton(1, tr("Yes"));
  auto* no = AddPushButton(kIdNo, tr("No"));
  auto* cancel = AddPushButton(2, tr("Cancel"));
  connect(no, &QPushButton::clicked, this, [this] { EndDialog(kIdNo); });
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(yes);
  buttons->addWidget(no);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 1, 0, 1, 2);
}

bool MsgDlg3Btn::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(caption_));
  text_->setText(QString::fromStdString(message_));
  if (kind_ == 4) {
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("id2"))) cancel->setEnabled(false);
  }
  return true;
}

void MsgDlg3Btn::OnCancel() {
  if (kind_ == 4) return;
  EndDialog(2);
}

void MsgDlg3Btn::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCancel();
}

CEditDialog::CEditDialog(const std::string& caption, const std::string& prompt, const std::string& text,
                         QWidget* parent)
    : CBaseDialog(440, parent), caption_(caption), prompt_(prompt), text_(text) {
  auto* grid = new QGridLayout(this);
  promptLabel_ = new QLabel(this);
  promptLabel_->setObjectName(QStringLiteral("id1710"));
  promptLabel_->setWordWrap(true);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("id1708"));
  grid->addWidget(promptLabel_, 0, 0, 1, 3);
  grid->addWidget(edit_, 1, 0, 1, 3);
  grid->addWidget(AddPushButton(1, tr("OK")), 2, 1);
  grid->addWidget(AddPushButton(2, tr("Cancel")), 2, 2);
}

bool CEditDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(caption_));
  promptLabel_->setText(QString::fromStdString(prompt_));
  edit_->setText(QString::fromStdString(text_));
  return true;
}

void CEditDialog::OnOK() {
  const std::string typed = edit_->text().toStdString();
  std::string error;
  if (check && !check(typed, error)) {
    pw::messageBox(error, {}, pw::MB_OK, static_cast<QWidget*>(this));
    return;
  }
  text_ = typed;
  EndDialog(1);
}

}  // namespace pelmora
