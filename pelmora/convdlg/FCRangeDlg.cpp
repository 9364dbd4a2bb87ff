#include "pelmora/convdlg/FCRangeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "common/datetime.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using platform::window::messageBox;

// Whole units of 1e-9 (nanoseconds, or 1e-9 frames), truncated toward zero.
int64_t Nano(double value) { return TimeOffset(0, value).ToNanoseconds(); }

bool IsMarker(double value) { return value == kUnsetBeginTime || value == kUnsetEndTime; }

}  // namespace

CFCRangeDlg::CFCRangeDlg(double begin, double end, double lower, double upper, bool fill, QWidget* parent)
    : QDialog(parent), resultBegin(begin), resultEnd(end), lower_(lower), upper_(upper), fill_(fill),
      timeDisplay_(TimeDisplay()) {
  if (fill_) {
    beginText = FieldText(begin, timeDisplay_);
    endText = FieldText(end, timeDisplay_);
  }
  limitsText = LimitText(lower, timeDisplay_) + " TO " + LimitText(upper, timeDisplay_);

  setWindowTitle(DlgText(323, 0, "Conversion Range"));
  refLabel_ = WithId(new QLabel(DlgText(323, 1795, "Reference Frame Rate"), this), 1795);
  refRates_ = WithId(new QComboBox(this), 1796);
  beginLabel_ = WithId(new QLabel(DlgText(323, 1494, "Start [sec]"), this), 1494);
  begin_ = WithId(new QLineEdit(Q(beginText), this), 1385);
  endLabel_ = WithId(new QLabel(DlgText(323, 1495, "End [sec]"), this), 1495);
  end_ = WithId(new QLineEdit(Q(endText), this), 1386);
  limitsLabel_ = WithId(new QLabel(DlgText(323, 1439, "Pkvd Range"), this), 1439);
  limits_ = WithId(new QLabel(Q(limitsText), this), 1387);
  limits_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* ok = WithId(new QPushButton(DlgText(323, 1, "OK"), this), 1);
  ok->setDefault(true);
  auto* cancel = WithId(new QPushButton(DlgText(323, 2, "Cancel"), this), 2);
  connect(ok, &QPushButton::clicked, this, &CFCRangeDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CFCRangeDlg::reject);
  connect(refRates_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    const int rate = std::atoi(refRates_->itemText(index).toUtf8().constData());
    if (rate > 0) referenceRate = rate;
  });

  auto* grid = new QGridLayout(this);
  grid->addWidget(refLabel_, 0, 0);
  grid->addWidget(refRates_, 0, 1);
  grid->addWidget(beginLabel_, 1, 0);
  grid->addWidget(begin_, 1, 1);
  grid->addWidget(endLabel_, 2, 0);
  grid->addWidget(end_, 2, 1);
  grid->addWidget(limitsLabel_, 3, 0);
  grid->addWidget(limits_, 3, 1);
  grid->addWidget(ok, 0, 2);
  grid->addWidget(cancel, 1, 2);
  refLabel_->hide();
  refRates_->hide();
  for (QWidget* w : {static_cast<QWidget*>(begin_), static_cast<QWidget*>(end_), static_cast<QWidget*>(refRates_)})
    w->installEventFilter(this);
}

int CFCRangeDlg::DoModal() { return RunModal(*this); }

std::string CFCRangeDlg::FieldText(double value, bool timeDisplay) {
  if (timeDisplay) return FormatTimeText(value);
  if (IsMarker(value)) return "---";
  if (value > -1 && value < 1) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::string CFCRangeDlg::LimitText(double value, bool timeDisplay) {
  if (timeDisplay) return FormatTimeText(value);
  if (IsMarker(value)) return "---";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

int CFCRangeDlg::ParseRangeValue(const std::string& text, double defaultValue, bool timeDisplay, double& result) {
  if (text == "---") {
    result = defaultValue;
    return 0;
  }
  if (text.find_first_not_of("+-.0123456789") != std::string::npos) return 595;
  if (text.find('+', 1) != std::string::npos) return 596;
  if (text.find('-', 1) != std::string::npos) return 597;
  if (std::count(text.begin(), text.end(), '.') >= 2) return 598;
  double value = std::strtod(text.c_str(), nullptr);
  if (timeDisplay && !IsMarker(value)) {
    const double nudge = static_cast<double>(1e-11f);
    if (value > 0)
      value += nudge;
    else if (value < 0)
      value -= nudge;
  }
  result = value;
  return 0;
}

bool CFCRangeDlg::Validate() {
  const std::string beginName = ConvDlgText(timeDisplay_ ? 4081 : 4083);
  const std::string endName = ConvDlgText(timeDisplay_ ? 4082 : 4084);
  beginText = S(begin_->text());
  endText = S(end_->text());
  auto refuse = [this](const std::string& text) {
    messageBox(text, {}, platform::window::MB_OK, this);
    return false;
  };
  if (beginText.empty()) return refuse(ConvDlgFormat(599, beginName.c_str()));
  if (endText.empty()) return refuse(ConvDlgFormat(599, endName.c_str()));

  double begin = 0, end = 0;
  if (int error = ParseRangeValue(beginText, lower_, timeDisplay_, begin))
    return refuse(ConvDlgText(593) + ConvDlgText(error));
  if (begin == kUnsetEndTime) begin = kUnsetBeginTime;
  if (int error = ParseRangeValue(endText, upper_, timeDisplay_, end))
    return refuse(ConvDlgText(593) + ConvDlgText(error));

  const int64_t lo = Nano(lower_), hi = Nano(upper_);
  if (begin != kUnsetBeginTime && (Nano(begin) < lo || Nano(begin) > hi))
    return refuse(ConvDlgFormat(600, beginName.c_str()));
  if (end != kUnsetEndTime && (Nano(end) < lo || Nano(end) > hi))
    return refuse(ConvDlgFormat(600, endName.c_str()));
  if (Nano(begin) > Nano(end)) return refuse(ConvDlgFormat(594, beginName.c_str(), endName.c_str()));
  if (useReferenceRates && !referenceRates.empty() &&
      (refRates_->currentIndex() < 0 || refRates_->currentText().isEmpty()))
    return refuse(ConvDlgText(317));
  resultBegin = begin;
  resultEnd = end;
  return true;
}

void CFCRangeDlg::accept() {
  if (Validate()) QDialog::accept();
}

void CFCRangeDlg::showEvent(QShowEvent* event) {
  if (!initialised_) InitDialog();
  QDialog::showEvent(event);
}

void CFCRangeDlg::InitDialog() {
  initialised_ = true;
  if (!captionText.empty()) setWindowTitle(Q(captionText));
  if (!labelText.empty()) limitsLabel_->setText(Q(labelText));
  if (!timeDisplay_) {
    beginLabel_->setText(Q(ConvDlgText(841)));
    endLabel_->setText(Q(ConvDlgText(842)));
  }
  if (useReferenceRates && !referenceRates.empty()) {
    refLabel_->show();
    refRates_->show();
    std::vector<int32_t> rates = referenceRates;
    std::sort(rates.begin(), rates.end());
    const QSignalBlocker block(refRates_);
    for (int32_t rate : rates) refRates_->addItem(QString::number(rate));
    refRates_->setCurrentIndex(-1);
    if (referenceRate != 0) refRates_->setCurrentIndex(refRates_->findText(QString::number(referenceRate)));
    if (refRates_->count() == 1 && refRates_->currentIndex() < 0) {
      refRates_->setCurrentIndex(0);
      if (rates[0] > 0) referenceRate = rates[0];
    }
  }
  // Without the reference row the layout closes the gap of the hidden row by itself.
}

bool CFCRangeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && firstFocusPending_) {
    firstFocusPending_ = false;
    // After the focus change that is under way.
    QTimer::singleShot(0, this, [this] { OnFirstFocus(); });
  }
  return QDialog::eventFilter(watched, event);
}

void CFCRangeDlg::OnFirstFocus() {
  QLineEdit* target = nullptr;
  if (focusKind == 3 || focusKind == 7) target = begin_;
  if (focusKind == 4 || focusKind == 8) target = end_;
  if (!target) return;
  target->setFocus();
  target->selectAll();
}

}  // namespace pelmora
