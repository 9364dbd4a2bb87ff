#include "pelmora/convdlg/JpegQualityDlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"

namespace pelmora {

JpegQualityDlg::JpegQualityDlg(int quality, bool keepCaption, QWidget* parent)
    : QDialog(parent), quality(quality), keepCaption_(keepCaption) {
  setWindowTitle(DlgText(259, 0, "JPEG Quality Setting"));
  slider_ = WithId(new QSlider(Qt::Horizontal, this), 1169);
  number_ = WithId(new QLineEdit(this), 1171);
  number_->setReadOnly(true);
  number_->setMaximumWidth(48);
  auto* ok = WithId(new QPushButton(DlgText(259, 1, "OK"), this), 1);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  slider_->setRange(1, 100);
  slider_->setTickInterval(11);
  slider_->setTickPosition(QSlider::TicksBelow);
  connect(slider_, &QSlider::valueChanged, this, &JpegQualityDlg::OnScroll);
  auto* grid = new QGridLayout(this);
  grid->addWidget(slider_, 0, 0);
  grid->addWidget(number_, 0, 1);
  grid->addWidget(ok, 1, 0, 1, 2, Qt::AlignCenter);
  resize(300, 90);
}

int JpegQualityDlg::DoModal() { return RunModal(*this); }

void JpegQualityDlg::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    SetCaption();
    const QSignalBlocker block(slider_);
    slider_->setValue(quality);
    number_->setText(QString::number(quality));
  }
  QDialog::showEvent(event);
}

void JpegQualityDlg::SetCaption() {
  if (!keepCaption_) setWindowTitle(Q(ConvDlgText(706)));
}

void JpegQualityDlg::SetSliderPosition(int position) { slider_->setValue(position); }

void JpegQualityDlg::OnScroll(int position) {
  quality = position;
  number_->setText(QString::number(quality));
}

JpegQualityDlg2::JpegQualityDlg2(const std::string& caption, int quality, QWidget* parent)
    : JpegQualityDlg(quality, true, parent), caption_(caption) {}

void JpegQualityDlg2::SetCaption() { setWindowTitle(Q(caption_)); }

}  // namespace pelmora
