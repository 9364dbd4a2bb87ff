// The custom trigger dialogs.
#include "pelmora/setdlg/CustomTrigDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/datetime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr unsigned kCustomTrigTemplate = 283;
constexpr int kCustomTrigLayoutFine = 9;
constexpr int kCustomTrigLayoutPlain = 1;
constexpr int kCustomTrigScrollTrack = 5;
constexpr int kCustomTrigScrollEnd = 8;

// A whole text that is a signed decimal 64-bit integer.
bool CustomTrigParseInt(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

bool CustomTrigParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

CCustomTriggerDlg::CCustomTriggerDlg(CDevCtlDoc* doc, int fineTime, QWidget* parent)
    : CBaseDialog(kCustomTrigTemplate, parent), m_doc(doc), m_fineTime(fineTime) {
  setWindowTitle(tr("Custom Trigger"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Trigger Position"), this), 0, 0);
  layout->addWidget(WithId(new QLineEdit(this), kIdPercent), 0, 1);
  layout->addWidget(new QLabel(tr("%"), this), 0, 2);
  m_slider = WithId(new CAttachSliderCtl(this), kIdSlider);
  m_slider->setOrientation(Qt::Horizontal);
  layout->addWidget(m_slider, 1, 0, 1, 3);
  layout->addWidget(new QLabel(tr("Recorded Begin Frame"), this), 2, 1);
  layout->addWidget(new QLabel(tr("Recorded End Frame"), this), 2, 2);
  layout->addWidget(new QLabel(tr("Frame :"), this), 3, 0);
  layout->addWidget(WithId(new QLineEdit(this), kIdBeginFrame), 3, 1);
  layout->addWidget(WithId(new QLineEdit(this), kIdEndFrame), 3, 2);
  layout->addWidget(new QLabel(tr("Time:"), this), 4, 0);
  layout->addWidget(WithId(new QLineEdit(this), kIdBeginTime), 4, 1);
  layout->addWidget(WithId(new QLineEdit(this), kIdEndTime), 4, 2);
  auto* hidden = WithId(new QSlider(Qt::Horizontal, this), kIdHiddenSlider);
  hidden->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons, 5, 0, 1, 3);
  for (int id : m_editIds)
    if (QWidget* edit = ControlWidget(this, id)) edit->installEventFilter(this);
  connect(m_slider, &QSlider::sliderMoved, this, [this](int v) { HandleScroll(kCustomTrigScrollTrack, v); });
  connect(m_slider, &QSlider::sliderReleased, this,
          [this] { HandleScroll(kCustomTrigScrollEnd, m_slider->value()); });
  // Keys and page clicks move the slider without a drag: each move ends the scroll.
  connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderMove) return;
    QMetaObject::invokeMethod(this, [this] { HandleScroll(kCustomTrigScrollEnd, m_slider->value()); },
                              Qt::QueuedConnection);
  });
}

void CCustomTriggerDlg::InitRange() {
  const int32_t n = m_doc ? m_doc->GetRecFrameCount() : 0;
  m_afterRange = m_delayLimit = m_sliderReach = std::max(0, n - 1);
}

void CQv8CustomTriggerDlg::InitRange() {
  const int32_t n = m_doc ? m_doc->GetRecFrameCount() : 0;
  m_afterRange = m_sliderReach = std::max(0, n - 1);
  const int32_t limit = m_postTriggerLimit < 1 ? 65536 : m_postTriggerLimit;
  const int64_t byRate = static_cast<int64_t>(m_frameRate) * 600;
  m_delayLimit = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>({limit, byRate, n - 1})));
}

void CV4CustomTrgDlg::InitRange() {
  const int32_t n = m_doc ? m_doc->GetRecFrameCount() : 0;
  m_afterRange = std::max(0, n - 1);
  m_delayLimit = m_sliderReach = 0;
}

bool CCustomTriggerDlg::OnInitDialog() {
  m_frameRate = m_doc ? static_cast<int32_t>(std::atol(m_doc->GetFrameRateText().c_str())) : 1;
  InitRange();
  int32_t p = m_doc ? m_doc->GetTriggerValue() : 0;
  p = std::clamp(p, -m_delayLimit, m_afterRange);
  m_slider->blockSignals(true);
  m_slider->setRange(-m_sliderReach, m_afterRange);
  m_slider->blockSignals(false);
  m_position = p;
  Show(p);
  return true;
}

std::string CCustomTriggerDlg::FormatFrameTime(int32_t frames) const {
  return FormatTimeOffset(m_frameRate, frames, m_fineTime ? kCustomTrigLayoutFine : kCustomTrigLayoutPlain);
}

void CCustomTriggerDlg::Show(int32_t p, bool remember) {
  SetControlText(this, kIdBeginFrame, FormatText("%+ld", static_cast<long>(-static_cast<int64_t>(p))));
  SetControlText(this, kIdEndFrame, FormatText("%+ld", static_cast<long>(static_cast<int64_t>(m_afterRange) - p)));
  SetControlText(this, kIdBeginTime, FormatFrameTime(-p));
  SetControlText(this, kIdEndTime, FormatFrameTime(m_afterRange - p));
  // The selection runs from 0 to the after-range; a one-frame recording has no span to divide.
  const double percent = m_afterRange != 0 ? static_cast<double>(p) / m_afterRange * 100.0 : 0.0;
  SetControlText(this, kIdPercent, FormatText("%+3.6lf", percent));
  if (remember) m_position = p;
  m_slider->blockSignals(true);
  m_slider->setValue(std::clamp(p, m_slider->minimum(), m_slider->maximum()));
  m_slider->blockSignals(false);
}

int CCustomTriggerDlg::SendPosition(int32_t p) {
  if (m_busy) return 0;
  for (int id : {1, 2}) EnableControl(this, id, false);
  m_slider->setEnabled(false);
  m_busy = 1;
  int result = 0;
  if (m_doc && m_doc->IsCameraConnected()) {
    result = m_doc->SetCustomTriggerValue(p);
    if (result) NotifyTriggerChanged();
  }
  m_busy = 0;
  for (int id : {1, 2}) EnableControl(this, id, true);
  m_slider->setEnabled(true);
  return result;
}

void CCustomTriggerDlg::SetPosition(int32_t p) {
  if (p != m_position && !SendPosition(p)) p = m_position;
  Show(p);
}

void CCustomTriggerDlg::NotifyTriggerChanged() {
  SendParamChanged(m_doc, m_doc && m_doc->IsQvModel() ? kParamTriggerQv : kParamTriggerOther);
}

void CV4CustomTrgDlg::NotifyTriggerChanged() { SendParamChanged(m_doc, kParamTriggerQv); }

void CCustomTriggerDlg::HandleScroll(int code, int position) {
  if (m_busy) return;
  // A drag shows where the thumb is; the camera gets the position when the scroll ends, so
  // the position held stays the one the camera has until then.
  if (code == 4 || code == kCustomTrigScrollTrack) Show(position, false);
  if (code == kCustomTrigScrollEnd) SetPosition(position);
}

void CCustomTriggerDlg::ApplyPercentText() {
  const std::string text = ControlText(this, kIdPercent);
  const double percent = std::strtod(text.c_str(), nullptr);  // as far as it reads; empty is 0
  const int64_t frames = PercentToFrames64(percent, static_cast<int64_t>(m_afterRange) + 1);
  if (frames >= -m_delayLimit && frames <= m_afterRange) {
    SetPosition(static_cast<int32_t>(frames));
  } else {
    Show(m_position);
  }
}

void CCustomTriggerDlg::ApplyBeginFrameText() {
  int64_t b = 0;
  if (!CustomTrigParseInt(ControlText(this, kIdBeginFrame), b)) return;
  if (b >= -m_afterRange && b <= m_delayLimit) {
    SetPosition(static_cast<int32_t>(-b));
  } else {
    Show(m_position);
  }
}

void CCustomTriggerDlg::ApplyEndFrameText() {
  int64_t e = 0;
  if (!CustomTrigParseInt(ControlText(this, kIdEndFrame), e)) return;
  const int64_t d = e - m_afterRange;
  if (d >= -m_afterRange && d <= m_delayLimit) {
    SetPosition(static_cast<int32_t>(-d));
  } else {
    Show(m_position);
  }
}

void CCustomTriggerDlg::ApplyBeginTimeText() {
  double seconds = 0;
  if (!CustomTrigParseSeconds(ControlText(this, kIdBeginTime), seconds)) {
    Show(m_position);
    return;
  }
  const int64_t frames = TimeOffset(m_frameRate, seconds).ToCount();
  if (frames >= -m_afterRange && frames <= m_delayLimit) {
    SetPosition(static_cast<int32_t>(-frames));
  } else {
    Show(m_position);
  }
}

void CCustomTriggerDlg::ApplyEndTimeText() {
  double seconds = 0;
  if (!CustomTrigParseSeconds(ControlText(this, kIdEndTime), seconds)) {
    Show(m_position);
    return;
  }
  const int64_t frames = TimeOffset(m_frameRate, seconds).ToCount();
  if (frames >= 0 && frames - m_afterRange <= m_delayLimit) {
    SetPosition(static_cast<int32_t>(m_afterRange - frames));
  } else {
    Show(m_position);
  }
}

void CCustomTriggerDlg::ApplyEdit(int id) {
  switch (id) {
    case kIdPercent: ApplyPercentText(); break;
    case kIdBeginFrame: ApplyBeginFrameText(); break;
    case kIdEndFrame: ApplyEndFrameText(); break;
    case kIdBeginTime: ApplyBeginTimeText(); break;
    case kIdEndTime: ApplyEndTimeText(); break;
    default: break;
  }
}

bool CCustomTriggerDlg::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const int id = widget ? widget->objectName().mid(2).toInt() : 0;
  if (widget && std::find(m_editIds.begin(), m_editIds.end(), id) != m_editIds.end()) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ApplyEdit(id);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      ApplyEdit(id);
    }
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CCustomTriggerDlg::OnOK() {
  SendPosition(m_position);
  EndDialog(kIdOk);
}

}  // namespace pelmora
