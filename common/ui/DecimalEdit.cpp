#include "common/ui/DecimalEdit.h"

#include <QKeyEvent>

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "common/ui/UiHooks.h"
#include "common/ui/src/KeyChars.h"

namespace pelmora {

using detail::IsDigitChar;
using detail::kCharBackspace;
using detail::kCharCopy;
using detail::kCharPaste;

double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only a decimal number is read (no hexadecimal form, no infinity).
  size_t end = i;
  while (end < text.size() && (IsDigitChar(text[end]) || text[end] == '.')) ++end;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t exp = end + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    if (exp < text.size() && IsDigitChar(text[exp])) {
      end = exp;
      while (end < text.size() && IsDigitChar(text[end])) ++end;
    }
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small a value at or near zero, as the C library reads it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number(text.data() + i, ptr);
    value = c ? strtod_l(number.c_str(), nullptr, c) : HUGE_VAL;
  } else if (ec != std::errc() || ptr == text.data() + i) {
    value = 0;
  }
  return negative ? -value : value;
}

QString ReplaceSelection(const QString& text, int start, int end, QChar c) {
  QString copy = text;
  copy.replace(start, end - start, c);
  return copy;
}

CDecimalEdit::CDecimalEdit(double minimum, double maximum, int digits, QWidget* parent)
    : QLineEdit(parent), digits_(digits), range_(minimum, maximum) {}

bool CDecimalEdit::GetValue(double* value) const {
  if (!filterOn_ || text().isEmpty()) return false;
  if (value) *value = LeadingNumber(text().toStdString());
  return true;
}

std::string CDecimalEdit::GetText() const { return text().toStdString(); }

bool CDecimalEdit::IsOutOfRange() const {
  double value = 0;
  if (text().isEmpty() || !GetValue(&value)) return false;
  return range_.IsOutside(value);
}

void CDecimalEdit::SetDigits(int n) {
  if (!filterOn_ || n < 0) return;
  const int previous = digits_;
  digits_ = n;
  std::string t = text().toStdString();
  if (t.empty()) return;
  if (n < previous) {
    // Cut behind the point only: what stands before it and the digits the new setting keeps
    // are never removed.
    const size_t point = t.find('.');
    if (point != std::string::npos && t.size() > point + 1 + static_cast<size_t>(n))
      t.erase(n > 0 ? point + 1 + static_cast<size_t>(n) : point);
  }
  const double value = LeadingNumber(t);
  char buffer[400];
  std::to_chars_result written;
  if (n > 0) {
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, n);
  } else {
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::trunc(
                                std::fmax(std::fmin(value, 9.2e18), -9.2e18))));
  }
  if (written.ec != std::errc()) return;
  setText(QString::fromLatin1(buffer, static_cast<int>(written.ptr - buffer)));
}

void CDecimalEdit::OnBadInput() { UiBeep(kBeepSimple); }

void CDecimalEdit::GetSel(int& start, int& end) const {
  if (hasSelectedText()) {
    start = selectionStart();
    end = start + static_cast<int>(selectedText().size());
  } else {
    start = end = cursorPosition();
  }
}

void CDecimalEdit::SetSel(int start, int end) {
  if (start == end) setCursorPosition(start);
  else setSelection(start, end - start);
}

void CDecimalEdit::DefaultProcessing(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

void CDecimalEdit::ProcessWithRangeCheck(QKeyEvent* event) {
  const QString before = text();
  int start = 0, end = 0;
  GetSel(start, end);
  DefaultProcessing(event);
  if (IsOutOfRange()) {
    setText(before);
    SetSel(start, end);
  }
}

void CDecimalEdit::OnCharFilter(int c, QKeyEvent* event) {
  if (!filterOn_) {
    DefaultProcessing(event);
    return;
  }
  const QString t = text();
  const bool sign = c == '+' || c == '-';
  bool accepted = IsDigitChar(c) || c == kCharCopy || c == kCharBackspace || c == kCharPaste || sign ||
                  (c == '.' && digits_ > 0);
  int start = 0, end = 0;
  GetSel(start, end);
  if (accepted && (sign || c == '.')) {
    const int p = static_cast<int>(t.indexOf(QChar(c)));
    if (p >= 0) accepted = start != end && start <= p && p <= end;
    else accepted = c == '.' || start == 0;
  } else if (accepted && IsDigitChar(c)) {
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+') && start == 0 && end == 0) {
      accepted = false;
    } else {
      const QString copy = ReplaceSelection(t, start, end, QChar(c));
      if (copy.count('-') >= 2 || copy.count('+') >= 2 || copy.count('.') >= 2) accepted = false;
      const qsizetype point = copy.indexOf('.');
      if (point >= 0 && copy.size() - point - 1 > digits_) accepted = false;
    }
  }
  if (!accepted) {
    OnBadInput();
    return;
  }
  ProcessWithRangeCheck(event);
}

void CDecimalEdit::keyPressEvent(QKeyEvent* event) {
  const int c = detail::TypedChar(event);
  if (c < 0) {
    DefaultProcessing(event);
    return;
  }
  OnCharFilter(c, event);
}

void CDecimalEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!filterOn_) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  detail::CommitAsKeys(this, event);
}

CDecimalComboBase::CDecimalComboBase(CDecimalEdit* edit, QWidget* parent) : QComboBox(parent), edit_(edit) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  if (edit_) {
    edit_->setObjectName(QStringLiteral("id1001"));
    setLineEdit(edit_);
    setCompleter(nullptr);
  }
}

CDecimalCombo::CDecimalCombo(QWidget* parent)
    : CDecimalComboBase(new CDecimalEdit(DBL_MIN, DBL_MAX, 3), parent) {}

CUDecimalCombo::CUDecimalCombo(QWidget* parent)
    : CDecimalComboBase(new CDecimalEdit(DBL_MIN, DBL_MAX, 3), parent) {}

}  // namespace pelmora
