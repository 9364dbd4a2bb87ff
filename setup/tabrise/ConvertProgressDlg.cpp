#include "setup/tabrise/ConvertProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tabrise {

CConvertProgressDlg::CConvertProgressDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("id1000dialog");
  setWindowTitle(QString::fromStdString(Text(kCaption)));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(Text(kConverting))));
  bar_ = new QProgressBar;
  bar_->setObjectName("id1000");
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->hide();
  layout->addWidget(bar_);
  resize(320, 90);
}

void CConvertProgressDlg::ShowBar() { bar_->show(); }

void CConvertProgressDlg::SetPosition(int percent) { bar_->setValue(percent); }

void CConvertProgressDlg::PumpOne() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

}  // namespace tabrise
