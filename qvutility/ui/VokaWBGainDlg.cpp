#include "qvutility/ui/VokaWBGainDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/net/UdpSocket.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"
#include "ulvolib/Utility/ulvoException.h"

namespace qvutility {

CVokaWBGainDlg::CVokaWBGainDlg(std::unique_ptr<CVokaWBSetting> setting, QWidget* parent)
    : CBaseDialog(168, parent), setting_(std::move(setting)) {
  setWindowTitle(QString::fromStdString(Text(419)));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QString::fromStdString(Text(434)), this),
                  0, 0, 1, 2);
  grid->addWidget(new QLabel(QString::fromStdString(Text(104)), this), 1, 0);
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("id1047"));
  address_->setMaxLength(15);
  grid->addWidget(address_, 1, 1);
  warning_ = new QLabel(this);
  warning_->setObjectName(QStringLiteral("id1048"));
  grid->addWidget(warning_, 2, 0, 1, 2);
  grid->addWidget(AddPushButton(1, QString::fromStdString(Text(435))), 3, 0);
  grid->addWidget(AddPushButton(2, QString::fromStdString(Text(436))), 3, 1);
}

CVokaWBGainDlg::~CVokaWBGainDlg() = default;

void CVokaWBGainDlg::OnOK() {
  const std::string address = address_->text().trimmed().toStdString();
  // A text that is no address never reaches the camera: the telegram library would wait for a
  // camera that cannot be there.
  uint32_t value = 0;
  if (!platform::net::ParseAddress(address, value)) {
    Message(Format(211, address.c_str()), platform::window::MB_ICONERROR, {}, this);
    address_->setFocus();
    address_->selectAll();
    return;
  }
  CVokaWBSetting::Outcome out;
  try {
    out = setting_->Run(address, this);
  } catch (const ulvo::ulvoException& e) {
    // A telegram library without the functions it needs: back to the main dialog.
    Message(Format(303, e.message.c_str()), platform::window::MB_ICONERROR, {}, this);
    EndDialog(platform::window::IDCANCEL);
    return;
  }
  if (out.gainsRead) warning_->setText(out.warning ? QString::fromStdString(Text(207)) : QString());
  if (out.done) EndDialog(platform::window::IDOK);
}

}  // namespace qvutility
