// The progress window of one camera's save.

#include "pelmora/devdoc/DownloadProgressDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {
namespace {

// A text of template 473 in the user's language.
QString TemplateText(int control, const char* english) {
  return QString::fromStdString(DialogText(CPkvdDloadDlg::kTemplateId, control, english));
}

QLabel* Label(int id, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::number(id));
  return label;
}

uint32_t SteadyTick() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(timer.elapsed());
}

}  // namespace

CPkvdDloadDlg::CPkvdDloadDlg(SceneParam* scene, QWidget* parent, TickFn tick)
    : QDialog(parent), scene_(scene), tick_(tick ? std::move(tick) : TickFn(SteadyTick)) {
  setObjectName("473");
  setWindowTitle(TemplateText(0, "Saving..."));
  // A title bar without its close button (the close command greyed).
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TemplateText(kDownloadingTextId, "The image data is being downloaded. "), this), 0, 0, 1, 4);
  ident_ = Label(kIdentId, this);
  ident_->hide();
  range_ = Label(kRangeId, this);
  range_->hide();
  layout->addWidget(ident_, 1, 0, 1, 4);
  layout->addWidget(range_, 2, 0, 1, 4);
  doneLabel_ = Label(kDoneId, this);
  totalLabel_ = Label(kTotalId, this);
  converted_ = Label(kConvertedId, this);
  layout->addWidget(doneLabel_, 3, 0);
  layout->addWidget(new QLabel("/", this), 3, 1);
  layout->addWidget(totalLabel_, 3, 2);
  layout->addWidget(converted_, 3, 3);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QString::number(kProgressId));
  bar_->setTextVisible(false);
  percent_ = Label(kPercentId, this);
  layout->addWidget(bar_, 4, 0, 1, 3);
  layout->addWidget(percent_, 4, 3);
  remaining_ = Label(kRemainingId, this);
  layout->addWidget(remaining_, 5, 0, 1, 4);
  overwrite_ = Label(kOverwriteId, this);
  overwrite_->setText(QString::fromStdString(LoadString(kOverwriteId)));
  layout->addWidget(overwrite_, 6, 0, 1, 2);
  cancel_ = new QPushButton(TemplateText(kCancelId, "Cancel"), this);
  cancel_->setObjectName(QString::number(kCancelId));
  allCancel_ = new QPushButton(TemplateText(kAllCancelId, "All Cancel"), this);
  allCancel_->setObjectName(QString::number(kAllCancelId));
  layout->addWidget(cancel_, 6, 2);
  layout->addWidget(allCancel_, 6, 3);
  connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(allCancel_, &QPushButton::clicked, this, [this] { OnAllCancel(); });
}

CPkvdDloadDlg::~CPkvdDloadDlg() {
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

void CPkvdDloadDlg::CreateModeless(int minimum, int maximum, const std::string& caption, const std::string& ident) {
  minimum_ = minimum;
  maximum_ = maximum;
  caption_ = caption;
  identText = ident;
  setModal(false);
  OnInitDialog();
}

void CPkvdDloadDlg::OnInitDialog() {
  bar_->setRange(minimum_, maximum_);
  allCancelRequested = 0;
  cancelRequested = 0;
  if (!caption_.empty()) setWindowTitle(QString::fromStdString(caption_));
  // The title names the camera: the window is wide enough to show it whole.
  platform::window::keepTitleWhole(*this);
  if (!identText.empty()) ident_->setText(QString::fromStdString(identText));
  converted_->clear();
  allCancel_->setVisible(hideAllCancel_ == 0);
  overwrite_->setVisible(scene_ && scene_->overwrite != 0);
  RefreshControls();
}

void CPkvdDloadDlg::AttachToOwner(IDownloadProgressOwner* owner) {
  owner_ = owner;
  if (owner_) owner_->AddProgressWindow(this);
}

void CPkvdDloadDlg::SetRangeText(const std::string& text) {
  rangeText = text;
  RefreshControls();
}

void CPkvdDloadDlg::EnableCancel(bool enable) { cancel_->setEnabled(enable); }

uint64_t CPkvdDloadDlg::ParseCount(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    value = value * 10 + digit;
  }
  return value;  // not a number: 0
}

void CPkvdDloadDlg::SetTotalSize(const std::string& text) {
  total_ = ParseCount(text);
  totalText = FormatMegabytes(total_);
  startTick_ = tick_();
  doneText.clear();
  RefreshControls();
}

void CPkvdDloadDlg::SetDoneSize(const std::string& text) { doneText = FormatMegabytes(ParseCount(text)); }

void CPkvdDloadDlg::UpdateProgress(const std::string& text) {
  done_ = ParseCount(text);
  const int64_t remaining = static_cast<int64_t>(total_) - static_cast<int64_t>(done_);
  lastTick_ = tick_();
  const uint32_t elapsed = lastTick_ - startTick_;
  // Without any amount done (or nothing to do) there is no rate to estimate from.
  if (elapsed >= kEstimateAfterMs && done_ > 0 && total_ > 0) {
    const double remainingMs = static_cast<double>(elapsed) / static_cast<double>(done_) * static_cast<double>(remaining);
    const auto seconds = static_cast<int64_t>(std::max(0.0, remainingMs) / 1000.0);
    remainingText = FormatText(LoadString(77).c_str(), static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  }
  SetDoneSize(text);
  if (remaining <= 0) cancel_->setEnabled(false);
  int64_t percent = 0;
  if (total_ > 0) percent = static_cast<int64_t>(static_cast<double>(done_) / static_cast<double>(total_) * 100.0);
  percent = std::min<int64_t>(percent, maximum_);
  bar_->setValue(static_cast<int>(std::max<int64_t>(percent, minimum_)));
  percentText = std::to_string(percent) + "%";
  if (owner_) {
    if (!owner_->IsWindowAlive()) return;
    const int index = owner_->SceneIndexOf(scene_);
    if (index != -1) owner_->ReportProgress(2, index, percent == 0 ? 1 : static_cast<int>(percent), remainingText);
    return;
  }
  RefreshControls();
}

void CPkvdDloadDlg::OnCancel() {
  if (!waitCursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  }
  allCancel_->setEnabled(false);
  cancel_->setEnabled(false);
  cancelRequested = 1;
  TellReader();
}

void CPkvdDloadDlg::OnAllCancel() {
  cancel_->setEnabled(false);
  allCancelRequested = 1;
  OnCancel();
}

void CPkvdDloadDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CPkvdDloadDlg::RefreshControls() {
  percent_->setText(QString::fromStdString(percentText));
  range_->setText(QString::fromStdString(rangeText));
  doneLabel_->setText(QString::fromStdString(doneText));
  ident_->setText(QString::fromStdString(identText));
  remaining_->setText(QString::fromStdString(remainingText));
  totalLabel_->setText(QString::fromStdString(totalText));
}

void CFcDloadDlg::SetTotalSize(const std::string& text) {
  total_ = ParseCount(text);
  totalText = text;
  startTick_ = tick_();
  doneText.clear();
  RefreshControls();
}

void CFcDloadDlg::SetDoneSize(const std::string& text) {
  doneText = std::to_string(ParseCount(text));
}

void CFcDloadDlg::SetConvertedSize(const std::string& text) {
  converted_->setText(QString::fromStdString(FormatMegabytes(ParseCount(text))));
}

std::string CFcDloadDlg::ConvertedText() const { return converted_->text().toStdString(); }

}  // namespace pelmora
