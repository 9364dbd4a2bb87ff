#include "pelmora/writers/qt/ConvertingProgressDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

QString TemplateText(int controlId, const char* english) { return QString::fromStdString(DialogText(130, controlId, english)); }

}  // namespace

CConvertingProgressDlg::CConvertingProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(TemplateText(0, "Making a movie file"));
  setWindowIcon(QApplication::windowIcon());
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  setModal(false);
  message_ = new QLabel(TemplateText(1025, "Making a movie file. Please wait for a while."), this);
  message_->setObjectName(QStringLiteral("id1025"));
  message_->setAlignment(Qt::AlignCenter);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("id1109"));
  progress_->setTextVisible(false);
  remaining_ = new QLabel(TemplateText(235, "Rest"), this);
  remaining_->setObjectName(QStringLiteral("id235"));
  remaining_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("id234"));
  time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cancel_ = new QPushButton(TemplateText(2, "Cancel"), this);
  cancel_->setObjectName(QStringLiteral("id2"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(message_, 0, 0, 1, 2);
  grid->addWidget(progress_, 1, 0, 1, 2);
  grid->addWidget(remaining_, 2, 1);
  grid->addWidget(time_, 3, 1);
  grid->addWidget(cancel_, 4, 0, 1, 2, Qt::AlignCenter);
  grid->setColumnStretch(0, 1);
  connect(cancel_, &QPushButton::clicked, this, &CConvertingProgressDlg::reject);
  resize(320, 150);
}

bool CConvertingProgressDlg::Create(const std::string& caption, const std::string& message,
                                    std::function<void()> onCancel) {
  onCancel_ = std::move(onCancel);
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
  if (!message.empty()) message_->setText(QString::fromStdString(message));
  return true;
}

void CConvertingProgressDlg::Show(bool show) {
  if (!show) {
    hide();
    return;
  }
  this->show();
  raise();
  activateWindow();
}

void CConvertingProgressDlg::SetRange(int total) {
  progress_->setRange(0, std::max(total, 0));
  progress_->setValue(0);
}

void CConvertingProgressDlg::SetRemainingText(const std::string& text) {
  remaining_->setText(QString::fromStdString(text));
}

void CConvertingProgressDlg::SetTimeText(const std::string& text) { time_->setText(QString::fromStdString(text)); }

void CConvertingProgressDlg::Step() {
  progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
  repaint();
}

// The window itself belongs to the writer's progress, which deletes it.
void CConvertingProgressDlg::Destroy() {
  onCancel_ = nullptr;
  hide();
}

// Cancel (and Escape): the loop sees the flag after its next frame.
void CConvertingProgressDlg::reject() {
  if (onCancel_) onCancel_();
}

}  // namespace pelmora
