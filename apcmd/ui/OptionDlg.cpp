#include "apcmd/ui/OptionDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/Texts.h"
#include "common/ui/FolderBrowser.h"

namespace qvapcmd {

namespace {

constexpr int kCaption = 1012;
constexpr int kPcLabel = 1013;
constexpr int kDrpLabel = 1014;
constexpr int kOkText = 1015;
constexpr int kCancelText = 1016;

QLineEdit* FolderEdit(QWidget* parent, int id, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("id%1").arg(id));
  edit->setReadOnly(true);
  edit->setGeometry(10, y, 380, 24);
  return edit;
}

}  // namespace

CQvApEdtOptionDlg::CQvApEdtOptionDlg(QWidget* parent) : CBaseDialog(130, parent) {
  setWindowTitle(QString::fromStdString(Text(kCaption)));
  resize(450, 160);
  auto* pcLabel = new QLabel(QString::fromStdString(Text(kPcLabel)), this);
  pcLabel->setGeometry(10, 8, 420, 18);
  pcEdit_ = FolderEdit(this, 1022, 28);
  auto* drpLabel = new QLabel(QString::fromStdString(Text(kDrpLabel)), this);
  drpLabel->setGeometry(10, 60, 420, 18);
  drpEdit_ = FolderEdit(this, 1003, 80);
  for (auto [id, edit] : {std::pair{1024, pcEdit_}, std::pair{1025, drpEdit_}}) {
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setAutoDefault(false);
    button->setGeometry(398, edit->y(), 40, 24);
    QLineEdit* target = edit;
    connect(button, &QPushButton::clicked, this, [this, target] { Browse(target); });
  }
  AddPushButton(1, QString::fromStdString(Text(kOkText)))->setGeometry(250, 122, 90, 26);
  AddPushButton(2, QString::fromStdString(Text(kCancelText)))->setGeometry(348, 122, 90, 26);
}

bool CQvApEdtOptionDlg::OnInitDialog() {
  pcEdit_->setText(QString::fromStdString(pcFolder));
  drpEdit_->setText(QString::fromStdString(drpFolder));
  return true;
}

void CQvApEdtOptionDlg::Browse(QLineEdit* edit) {
  pelmora::CSHBFolder browser(edit->text().toStdString());
  pelmora::CSHBFolder::SetNewFolderText(Text(kIdsNewFolder).c_str());
  std::string folder;
  if (!browser.Browse(Text(kIdsChooseFolder), folder, this)) return;
  edit->setText(QString::fromStdString(WithoutTrailingSlash(folder)));
}

void CQvApEdtOptionDlg::OnOK() {
  pcFolder = pcEdit_->text().toStdString();
  drpFolder = drpEdit_->text().toStdString();
  EndDialog(1);
}

}  // namespace qvapcmd
