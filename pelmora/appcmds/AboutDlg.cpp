#include "pelmora/appcmds/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pelmora/shell/ProgramIcon.h"
#include "pelmora/shell/StringTable.h"
#include "platform/dynlib/dynlib.h"

#ifndef PELMORA_VERSION
#define PELMORA_VERSION ""
#endif

namespace pelmora {

std::string AboutVersionText(const std::string& version) {
  const auto parsed = platform::dynlib::Version::parse(version);
  if (!parsed || parsed->parts.size() < 3) return {};
  return FormatText("TORMAVEX Pelmora Version %d.%d%d", static_cast<int>(parsed->parts[0]),
                    static_cast<int>(parsed->parts[1]), static_cast<int>(parsed->parts[2]));
}

std::string ProgramVersion() { return PELMORA_VERSION; }

CAboutDlg::CAboutDlg(QWidget* parent, std::string version) : QDialog(parent), version_(std::move(version)) {
  setObjectName("id100");
  setWindowTitle(QString::fromStdString(DialogText(kTemplate, 0, "About Pelmora")));
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("id%1").arg(kIcon));
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  auto* texts = new QVBoxLayout;
  auto* versionLine = new QLabel(QString::fromStdString(DialogText(kTemplate, kVersionText, "TORMAVEX Pelmora Version")), this);
  versionLine->setObjectName(QStringLiteral("id%1").arg(kVersionText));
  texts->addWidget(versionLine);
  // The maker's name, as the superimposed maker item shows it.
  auto* maker = new QLabel(QString::fromStdString(DialogText(kTemplate, kMakerText, "vey")), this);
  maker->setObjectName(QStringLiteral("id%1").arg(kMakerText));
  texts->addWidget(maker);
  row->addWidget(icon);
  row->addLayout(texts);
  outer->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  outer->addWidget(buttons);
  OnInitDialog();
}

bool CAboutDlg::OnInitDialog() {
  const std::string text = AboutVersionText(version_);
  if (!text.empty()) {
    findChild<QLabel*>(QStringLiteral("id%1").arg(kVersionText))->setText(QString::fromStdString(text));
  }
  return true;
}

}  // namespace pelmora
