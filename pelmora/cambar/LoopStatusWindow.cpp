#include "pelmora/cambar/LoopStatusWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pelmora {

LoopStatusWindow::LoopStatusWindow(platform::window::TargetRef bar, platform::window::UINT interruptMessage,
                                   QWidget* parent)
    : QDialog(parent), bar_(std::move(bar)), message_(interruptMessage) {
  setModal(false);
  auto* grid = new QGridLayout(this);
  step_ = new QLabel(this);
  step_->setObjectName(QStringLiteral("stepText"));
  step_->setMinimumWidth(220);
  counterLabel_ = new QLabel(this);
  counterLabel_->setObjectName(QStringLiteral("counterLabel"));
  counter_ = new QLabel(this);
  counter_->setObjectName(QStringLiteral("counterText"));
  stop_ = new QPushButton(tr("Stop"), this);
  stop_->setObjectName(QStringLiteral("stop"));
  grid->addWidget(step_, 0, 0, 1, 2);
  grid->addWidget(counterLabel_, 1, 0);
  grid->addWidget(counter_, 1, 1);
  grid->addWidget(stop_, 2, 1, Qt::AlignRight);
  connect(stop_, &QPushButton::clicked, this, [this] { bar_.post(message_, 0, 0); });
}

void LoopStatusWindow::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
void LoopStatusWindow::SetStepText(const std::string& text) { step_->setText(QString::fromStdString(text)); }
void LoopStatusWindow::SetCounter(const std::string& label, const std::string& text) {
  counterLabel_->setText(QString::fromStdString(label));
  counter_->setText(QString::fromStdString(text));
}
void LoopStatusWindow::Show() {
  show();
  raise();
}
std::string LoopStatusWindow::StepText() const { return step_->text().toStdString(); }
std::string LoopStatusWindow::CounterLabel() const { return counterLabel_->text().toStdString(); }
std::string LoopStatusWindow::CounterText() const { return counter_->text().toStdString(); }

}  // namespace pelmora
