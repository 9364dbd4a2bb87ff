#include "common/ui/FrameNoEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>
#include <cstdlib>

#include "common/ui/DecimalEdit.h"
#include "common/ui/UiHooks.h"
#include "common/ui/src/KeyChars.h"

namespace pelmora {

using detail::IsDigitChar;
using detail::kCharBackspace;
using detail::kCharCopy;
using detail::kCharPaste;

CFrameNoEdit::CFrameNoEdit(QWidget* parent) : QLineEdit(parent) {}

void CFrameNoEdit::OnBadInput() { UiBeep(kBeepSimple); }

void CFrameNoEdit::keyPressEvent(QKeyEvent* event) {
  const int c = detail::TypedChar(event);
  if (c < 0) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  bool accepted =
      IsDigitChar(c) || c == kCharBackspace || c == kCharCopy || c == kCharPaste || c == '.' || c == '-' || c == '+';
  int start = 0, end = 0;
  if (hasSelectedText()) {
    start = selectionStart();
    end = start + static_cast<int>(selectedText().size());
  } else {
    start = end = cursorPosition();
  }
  const QString t = text();
  if (accepted && (c == '.' || c == '-' || c == '+')) {
    const int p = static_cast<int>(t.indexOf(QChar(c)));
    if (p >= 0) accepted = start != end && start <= p && p <= end;
    else accepted = start == 0 || c == '.';
    if (dashMode) {
      const QString copy = ReplaceSelection(t, start, end, QChar(c));
      if (copy == QLatin1String("--") || copy == QLatin1String("---")) accepted = true;
      else if (copy.count('-') >= 2) accepted = false;
    }
  } else if (accepted && IsDigitChar(c)) {
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+') && start == 0 && end == 0) {
      accepted = false;
    } else {
      const QString copy = ReplaceSelection(t, start, end, QChar(c));
      if (copy.count('-') >= 2 || copy.count('+') >= 2 || copy.count('.') >= 2) accepted = false;
    }
  }
  if (!accepted) {
    OnBadInput();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CFrameNoEdit::inputMethodEvent(QInputMethodEvent* event) { detail::CommitAsKeys(this, event); }

CAttachSliderCtl::CAttachSliderCtl(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

int CAttachSliderCtl::PositionFromGeometry(int x, int minimum, int maximum, int channelLeft, int channelRight,
                                           int thumbWidth) {
  const long long span = std::llabs(static_cast<long long>(maximum) - minimum);
  if (span == 0) return minimum;
  const float step = static_cast<float>(static_cast<double>(channelRight - channelLeft - thumbWidth) / span);
  if (step == 0.0f) return minimum;
  const double offset = (x - thumbWidth / 2 - channelLeft) / static_cast<double>(step);
  return static_cast<int>(minimum + std::trunc(offset));
}

int CAttachSliderCtl::PositionFromPoint(int x) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  return PositionFromGeometry(x, minimum(), maximum(), groove.left(), groove.left() + groove.width(), handle.width());
}

void CAttachSliderCtl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The press grabs the pointer until its release (Qt's implicit grab).
    tracking_ = true;
    // The slider clamps the position into its range.
    setValue(PositionFromPoint(event->position().toPoint().x()));
  }
  QSlider::mousePressEvent(event);
}

void CAttachSliderCtl::mouseMoveEvent(QMouseEvent* event) {
  if (attached_) {
    const QString text = QString::asprintf("%+ld", static_cast<long>(value()));
    if (auto* label = qobject_cast<QLabel*>(attached_)) label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(attached_)) edit->setText(text);
  }
  QSlider::mouseMoveEvent(event);
}

void CAttachSliderCtl::mouseReleaseEvent(QMouseEvent* event) {
  tracking_ = false;
  QSlider::mouseReleaseEvent(event);
}

}  // namespace pelmora
