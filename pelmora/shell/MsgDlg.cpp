#include "pelmora/shell/MsgDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelmora {

CMsgDlg::CMsgDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("id129"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("id1016"));
  text_->setMinimumWidth(280);
  text_->setWordWrap(true);
  layout->addWidget(text_);
}

void CMsgDlg::SetText(const std::string& text) { text_->setText(QString::fromStdString(text)); }

std::string CMsgDlg::Text() const { return text_->text().toStdString(); }

}  // namespace pelmora
