#include "qvutility/ui/SmallDlgs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace win = platform::window;

CCamcfgModeSetDlg::CCamcfgModeSetDlg(std::string mode, QWidget* parent)
    : CBaseDialog(166, parent), mode_(std::move(mode)) {
  setWindowTitle(QString::fromStdString(Text(414)));
  auto* layout = new QGridLayout(this);
  auto* group = new QGroupBox(QString::fromStdString(Text(429)), this);
  auto* radios = new QVBoxLayout(group);
  auto_ = new QRadioButton(QStringLiteral("AUTO"), group);
  auto_->setObjectName(QStringLiteral("id1045"));
  manual_ = new QRadioButton(QStringLiteral("MANUAL"), group);
  manual_->setObjectName(QStringLiteral("id1046"));
  radios->addWidget(auto_);
  radios->addWidget(manual_);
  layout->addWidget(group, 0, 0, 1, 2);
  setting_ = AddPushButton(1, QString::fromStdString(Text(428)));
  layout->addWidget(setting_, 1, 0);
  layout->addWidget(AddPushButton(2, QString::fromStdString(Text(403))), 1, 1);
}

bool CCamcfgModeSetDlg::OnInitDialog() {
  if (mode_ == "AUTO") {
    auto_->setChecked(true);
  } else if (mode_ == "MANUAL") {
    manual_->setChecked(true);
  } else {
    // The camera did not say: only CANCEL can end the dialog.
    manual_->setChecked(true);
    auto_->setEnabled(false);
    manual_->setEnabled(false);
    setting_->setEnabled(false);
  }
  return true;
}

void CCamcfgModeSetDlg::OnOK() {
  if (!setting_->isEnabled()) return;
  const std::string chosen = auto_->isChecked() ? "AUTO" : manual_->isChecked() ? "MANUAL" : "";
  if (chosen == mode_) {
    Message(Text(134), win::MB_ICONQUESTION | win::MB_OK);
    return;
  }
  if (Message(Text(202), win::MB_OKCANCEL) == win::IDOK) {
    mode_ = chosen;
    EndDialog(win::IDOK);
  } else {
    EndDialog(win::IDCANCEL);
  }
}

CAboutDlg::CAboutDlg(QWidget* parent) : CBaseDialog(100, parent) {
  setWindowTitle(QString::fromStdString(Text(431)));
  auto* layout = new QVBoxLayout(this);
  version_ = new QLabel(QStringLiteral("QVUtility Version 1.0"), this);
  version_->setObjectName(QStringLiteral("id1050"));
  layout->addWidget(version_);
  layout->addWidget(new QLabel(QString::fromStdString(Text(433)), this));
  layout->addWidget(AddPushButton(1, QStringLiteral("OK")));
}

bool CAboutDlg::OnInitDialog() {
  version_->setText(QString::fromStdString(
      FormatText("QVUtility Version %d.%d%d", kVersionMajor, kVersionMinor, kVersionBuild)));
  return true;
}

}  // namespace qvutility
