#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {
QString AutoSeqControlName(int id) { return QStringLiteral("id%1").arg(id); }
// The window's own title and counter label, until the bar gives it its texts.
constexpr int kStringTitle = 992, kStringCountLabel = 993;
}  // namespace

CAutoSeqDlg::CAutoSeqDlg(platform::window::TargetRef owner, QWidget* parent)
    : QDialog(parent), owner_(std::move(owner)) {
  setModal(false);
  setObjectName(AutoSeqControlName(kTemplateId));
  setWindowTitle(QString::fromStdString(LoadString(kStringTitle)));
  auto* grid = new QGridLayout(this);
  stepLabel_ = new QLabel(this);
  stepLabel_->setObjectName(AutoSeqControlName(kStepId));
  stepLabel_->setAlignment(Qt::AlignCenter);
  stepLabel_->setWordWrap(true);
  stepLabel_->setMinimumSize(260, 50);
  countLabelLabel_ = new QLabel(QString::fromStdString(LoadString(kStringCountLabel)), this);
  countLabelLabel_->setObjectName(AutoSeqControlName(kCountLabelId));
  countValueLabel_ = new QLabel(this);
  countValueLabel_->setObjectName(AutoSeqControlName(kCountId));
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(AutoSeqControlName(kCancelId));
  cancel_->setDefault(true);
  grid->addWidget(stepLabel_, 0, 0, 1, 2);
  grid->addWidget(countLabelLabel_, 1, 0);
  grid->addWidget(countValueLabel_, 1, 1);
  grid->addWidget(cancel_, 2, 0, 1, 2, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { RequestStop(); });
  // The main window goes grey while the cameras download or wait; the loop's window over it stays
  // usable, so that Cancel reaches the loop whatever the main window is doing.
  platform::window::keepEnabledUnderDisabledOwner(this);
}

int CAutoSeqDlg::ShowDialog() {
  show();
  raise();
  return 1;
}

void CAutoSeqDlg::SetStepText(const std::string& text) {
  step_ = text;
  stepLabel_->setText(QString::fromStdString(text));
}

void CAutoSeqDlg::SetCountLabel(const std::string& text) {
  countLabel_ = text;
  countLabelLabel_->setText(QString::fromStdString(text));
}

void CAutoSeqDlg::SetCountText(const std::string& text) {
  count_ = text;
  countValueLabel_->setText(QString::fromStdString(text));
}

void CAutoSeqDlg::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void CAutoSeqDlg::SetCounter(const std::string& label, const std::string& text) {
  SetCountLabel(label);
  SetCountText(text);
}

void CAutoSeqDlg::RequestStop() {
  // A second press finds the button disabled: one stop request per press of an enabled button.
  if (!cancel_->isEnabled()) return;
  cancel_->setEnabled(false);
  owner_.post(kStopRequest, 0, 0);
}

}  // namespace pelmora
