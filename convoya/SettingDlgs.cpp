#include "convoya/SettingDlgs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "common/ui/FolderBrowser.h"
#include "common/ui/PathFunctions.h"
#include "convoya/Strings.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace convoya {

namespace pw = platform::window;

const char* ProgramVersion() { return "1.0.3.3"; }

namespace {

QPushButton* Button(QWidget* parent, int id, const std::string& text) {
  auto* b = new QPushButton(QString::fromStdString(text), parent);
  b->setObjectName(QStringLiteral("id%1").arg(id));
  return b;
}

}  // namespace

COptionSettingDlg::COptionSettingDlg(const std::string& f, QWidget* owner) : QDialog(owner), folder(f) {
  setObjectName("id133");
  setWindowTitle(QString::fromStdString(Text(1030)));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(Text(1031)), this), 0, 0, 1, 2);
  edit_ = new QLineEdit(QString::fromStdString(folder), this);
  edit_->setObjectName("id1000");
  auto* browse = Button(this, 1001, "...");
  browse->setAutoDefault(false);
  layout->addWidget(edit_, 1, 0);
  layout->addWidget(browse, 1, 1);
  auto* ok = Button(this, 1, Text(1032));
  ok->setDefault(true);
  auto* cancel = Button(this, 2, Text(1021));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 2, 0, 1, 2);
  connect(browse, &QPushButton::clicked, this, &COptionSettingDlg::OnBrowse);
  connect(ok, &QPushButton::clicked, this, &COptionSettingDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &COptionSettingDlg::reject);
  resize(438, 144);  // 219 x 72 dialog units
}

void COptionSettingDlg::OnBrowse() {
  pelmora::CSHBFolder browser(folder);
  const std::string newFolder = Text(123);
  pelmora::CSHBFolder::SetNewFolderText(newFolder.c_str());
  std::string chosen;
  if (browser.Browse(Text(1031), chosen, this)) {
    folder = chosen;
    edit_->setText(QString::fromStdString(folder));
  }
}

void COptionSettingDlg::accept() {
  const std::string typed = edit_->text().toStdString();
  if (!pelmora::CheckFolderExists(typed))
    pw::messageBox(this, Format(122, typed.c_str()), AppTitle(), pw::MB_OK | pw::MB_ICONEXCLAMATION);
  folder = typed;
  QDialog::accept();
}

CWatchTimeDlg::CWatchTimeDlg(int s, QWidget* owner) : QDialog(owner), seconds(s) {
  setObjectName("id135");
  setWindowTitle(QString::fromStdString(Text(1033)));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(Text(1034)), this), 0, 0);
  edit_ = new QLineEdit(QString::number(seconds), this);
  edit_->setObjectName("id1002");
  layout->addWidget(edit_, 0, 1);
  auto* ok = Button(this, 1, Text(1032));
  ok->setDefault(true);
  auto* cancel = Button(this, 2, Text(1021));
  layout->addWidget(ok, 0, 2);
  layout->addWidget(cancel, 1, 2);
  connect(ok, &QPushButton::clicked, this, &CWatchTimeDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CWatchTimeDlg::reject);
  resize(374, 94);  // 187 x 47 dialog units
}

void CWatchTimeDlg::accept() {
  bool ok = false;
  const long long value = edit_->text().trimmed().toLongLong(&ok);
  if (!ok || value < 1 || value > INT32_MAX) {
    pw::messageBox(this, Text(130), AppTitle(), pw::MB_OK | pw::MB_ICONEXCLAMATION);
    return;
  }
  seconds = static_cast<int>(value);
  QDialog::accept();
}

CAboutDlg::CAboutDlg(const std::string& version, QWidget* owner) : QDialog(owner) {
  setObjectName("id100");
  setWindowTitle(QString::fromStdString(Text(1040)));
  auto* layout = new QVBoxLayout(this);
  version_ = new QLabel(QString::fromStdString(Text(1041)), this);
  version_->setObjectName("id1003");
  int a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(version.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d) == 4)
    version_->setText(QString::fromStdString(Format(1042, a, b, c)));
  layout->addWidget(version_);
  layout->addWidget(new QLabel(QString::fromStdString(Text(1043)), this));
  auto* ok = Button(this, 1, Text(1032));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::string CAboutDlg::VersionText() const { return version_->text().toStdString(); }

}  // namespace convoya
