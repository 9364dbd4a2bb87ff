#include "convoya/ConvertingDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "convoya/Strings.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace convoya {

namespace pw = platform::window;

namespace {

QLabel* Label(QWidget* parent, int id, const std::string& text, Qt::Alignment align) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QStringLiteral("id%1").arg(id));
  label->setAlignment(align);
  return label;
}

}  // namespace

CConvertingDlg::CConvertingDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("id433");
  setWindowTitle(QString::fromStdString(Text(1020)));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  position_ = Label(this, 2938, Text(1024), Qt::AlignCenter);
  message_ = Label(this, 1023, Text(1022), Qt::AlignCenter);
  remaining_ = Label(this, 1327, "", Qt::AlignRight | Qt::AlignVCenter);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("id1109");
  progress_->setTextVisible(false);
  auto* unused = Label(this, 1326, "", Qt::AlignRight);
  auto* cancel = new QPushButton(QString::fromStdString(Text(1021)), this);
  cancel->setObjectName("id2");
  cancel->setAutoDefault(false);
  layout->addWidget(position_);
  layout->addWidget(message_);
  layout->addWidget(remaining_);
  layout->addWidget(progress_);
  layout->addWidget(unused);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  connect(cancel, &QPushButton::clicked, this, &CConvertingDlg::OnCancel);
  resize(446, 186);  // 223 x 93 dialog units
}

void CConvertingDlg::CreateModeless(int first, int last, int step, const std::string& caption,
                                    const std::string& message) {
  frameCount_ = step > 0 ? (last - first + 1) / step : 1;
  progress_->setRange(0, frameCount_);
  progress_->setValue(0);
  remaining_->clear();
  cancelFlag = false;
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
  if (!message.empty()) message_->setText(QString::fromStdString(message));
  show();
}

void CConvertingDlg::SetPositionText(const std::string& text) { position_->setText(QString::fromStdString(text)); }

void CConvertingDlg::SetRange(int first, int last, int step) {
  frameCount_ = step > 0 ? (last - first + 1) / step : 1;
  progress_->setRange(0, frameCount_);
}

void CConvertingDlg::SetPosition(int done) {
  remaining_->setText(QString::fromStdString(Format(105, frameCount_ - done)));
  progress_->setValue(std::clamp(done, progress_->minimum(), progress_->maximum()));
}

void CConvertingDlg::OnCancel() {
  std::string question = Text(124);
  if (autoConvert) question += Text(125);
  const int answer = pw::messageBox(this, question, AppTitle(), pw::MB_YESNOCANCEL | pw::MB_ICONQUESTION);
  StopAnswer stop = StopAnswer::kGoOn;
  if (answer == pw::IDYES) {
    stop = StopAnswer::kStopNow;
    cancelFlag = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (answer == pw::IDNO) {
    stop = StopAnswer::kStopAfterThisJob;
  }
  if (onStop) onStop(stop);
  hide();
}

std::string CConvertingDlg::RemainingText() const { return remaining_->text().toStdString(); }
std::string CConvertingDlg::PositionText() const { return position_->text().toStdString(); }

}  // namespace convoya
