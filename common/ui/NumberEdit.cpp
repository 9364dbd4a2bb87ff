#include "common/ui/NumberEdit.h"

#include <QKeyEvent>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "common/ui/src/KeyChars.h"

namespace pelmora {

using detail::IsDigitChar;
using detail::kCharBackspace;
using detail::kCharCopy;
using detail::kCharPaste;

namespace {

void Selection(const QLineEdit& edit, int& start, int& end) {
  if (edit.hasSelectedText()) {
    start = edit.selectionStart();
    end = start + static_cast<int>(edit.selectedText().size());
  } else {
    start = end = edit.cursorPosition();
  }
}

}  // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumberEdit::OnBadInput() { UiBeep(kBeepSimple); }

UpDown* CNumberEdit::AttachSpin(int upDownId) {
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  auto* spin = parent->findChild<UpDown*>(QStringLiteral("id%1").arg(upDownId), Qt::FindDirectChildrenOnly);
  if (!spin) return nullptr;
  spin->setEnabled(true);
  disconnect(spin, &UpDown::deltaPos, this, nullptr);
  connect(spin, &UpDown::deltaPos, this, [this](int delta) {
    const long long value = static_cast<long long>(LeadingNumber(text().toStdString())) + delta;
    setText(QString::number(value));
  });
  return spin;
}

void CNumberEdit::keyPressEvent(QKeyEvent* event) {
  const int c = detail::TypedChar(event);
  if (c < 0 || !filterOn_) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString t = text();
  int start = 0, end = 0;
  Selection(*this, start, end);
  bool accepted = IsDigitChar(c) || c == kCharCopy || c == kCharBackspace || c == kCharPaste || c == '+' || c == '-';
  if (accepted && (c == '+' || c == '-')) {
    const int p = static_cast<int>(t.indexOf(QChar(c)));
    if (p >= 0) accepted = !(p < start || p > end || (p == start && start == end));
    else accepted = start == 0;
  } else if (accepted && IsDigitChar(c)) {
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+') && start == 0 && end == 0) {
      accepted = false;
    } else {
      const QString copy = ReplaceSelection(t, start, end, QChar(c));
      if (copy.count('-') > 1 || copy.count('+') > 1 || copy.count('.') > 1) accepted = false;
    }
  }
  if (!accepted) {
    OnBadInput();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CNumberEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!filterOn_) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  detail::CommitAsKeys(this, event);
}

CUnsignedDecimalEdit::CUnsignedDecimalEdit(double minimum, double maximum, int digits, QWidget* parent)
    : CDecimalEdit(minimum, maximum, digits, parent) {}

void CUnsignedDecimalEdit::OnCharFilter(int c, QKeyEvent* event) {
  if (!filterOn_) {
    DefaultProcessing(event);
    return;
  }
  const QString t = text();
  int start = 0, end = 0;
  GetSel(start, end);
  bool accepted = IsDigitChar(c) || c == kCharCopy || c == kCharBackspace || c == kCharPaste ||
                  (c == '.' && digits_ > 0);
  if (accepted && c == '.') {
    const int p = static_cast<int>(t.indexOf('.'));
    if (p >= 0) accepted = start <= p && p <= end && !(start == p && p == end);
  } else if (accepted && IsDigitChar(c)) {
    const QString copy = ReplaceSelection(t, start, end, QChar(c));
    const qsizetype point = copy.indexOf('.');
    if (copy.count('.') > 1 || (point >= 0 && copy.size() - point - 1 > digits_)) accepted = false;
  }
  if (!accepted) {
    OnBadInput();
    return;
  }
  ProcessWithRangeCheck(event);
}

}  // namespace pelmora
