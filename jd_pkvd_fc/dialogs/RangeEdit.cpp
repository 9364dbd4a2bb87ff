#include "jd_pkvd_fc/dialogs/RangeEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace jd_pkvd_fc {

namespace {

constexpr size_t kMaxText = 1023;

bool IsEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The one character a key press types, or 0 for keys that type none (control keys, shortcuts).
QChar TypedChar(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() != 1 || text[0].unicode() < 0x20) return QChar();
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return QChar();
  return text[0];
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Skips leading blanks and reads an optional sign.
size_t SkipToNumber(const std::string& text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return i;
}

}  // namespace

// ---- CEdit ----

void CEdit::GetSel(int& start, int& end) const {
  if (hasSelectedText()) {
    start = selectionStart();
    end = selectionEnd();
  } else {
    start = end = cursorPosition();
  }
}

void CEdit::keyPressEvent(QKeyEvent* event) {
  if (limit_ > 0 && !TypedChar(event).isNull() && text().size() - selectedText().size() >= limit_) {
    event->accept();  // the edit is full
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit focusIn();
}

void CEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A context menu of the edit keeps the focus where it is.
  if (event->reason() != Qt::PopupFocusReason) emit focusOut();
}

// ---- numbers ----

bool ScanNumber(const std::string& text, int& value) {
  bool negative = false;
  size_t i = SkipToNumber(text, negative);
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    v = std::min<long long>(v * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  v = negative ? -v : v;
  value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return true;
}

bool ScanNumber(const std::string& text, float& value) {
  bool negative = false;
  const size_t i = SkipToNumber(text, negative);
  if (i >= text.size()) return false;
  const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
  if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(text[i] == '.' && digitNext)) return false;
  float v = 0.0f;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (error == std::errc::result_out_of_range) v = std::numeric_limits<float>::max();
  else if (error != std::errc()) return false;
  value = negative ? -v : v;
  return true;
}

std::string FormatNumber(int value) { return std::to_string(value); }

std::string FormatNumber(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// ---- CRangeEdit ----

template <class T>
bool CRangeEdit<T>::IsValid(T v) {
  m_outOfRange = v < m_min || v > m_max;
  return !m_outOfRange;
}

template <class T>
T CRangeEdit<T>::Clamp(T v) const {
  if (v < m_min) return m_min;
  if (v > m_max) return m_max;
  return v;
}

template <class T>
bool CRangeEdit<T>::GetValue(T& v) {
  std::string t = text().toStdString();
  if (t.size() > kMaxText) t.resize(kMaxText);
  ScanNumber(t, v);
  return IsValid(v);
}

template <class T>
void CRangeEdit<T>::SetValue(T v) {
  setText(QString::fromStdString(FormatNumber(v)));
}

template <class T>
void CRangeEdit<T>::SetValueIfValid(T v) {
  if (IsValid(v)) SetValue(v);
}

template <class T>
T CRangeEdit<T>::Commit() {
  T v = 0;
  GetValue(v);
  v = Clamp(v);
  SetValue(v);
  return v;
}

template <class T>
bool CRangeEdit<T>::CanInsertMinus() {
  const QString t = text();
  if (t.isEmpty()) return true;
  int start = 0, end = 0;
  GetSel(start, end);
  if (start == 0 && end != 0) return true;
  return cursorPosition() == 0 && t[0] != QLatin1Char('-');
}

template <class T>
void CRangeEdit<T>::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    Commit();
    QLineEdit::keyPressEvent(event);
    event->ignore();  // the dialog still sees it
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // never reaches the dialog
    return;
  }
  CEdit::keyPressEvent(event);
}

template class CRangeEdit<int>;
template class CRangeEdit<float>;

// ---- CIntEdit, CFloatEdit ----

void CIntEdit::keyPressEvent(QKeyEvent* event) {
  const QChar c = TypedChar(event);
  if (!c.isNull() && !IsDigit(c) && !(c == QLatin1Char('-') && CanInsertMinus())) {
    event->accept();  // dropped without a sound
    return;
  }
  CRangeEdit<int>::keyPressEvent(event);
}

void CIntEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason) Commit();
  CRangeEdit<int>::focusOutEvent(event);
}

bool CFloatEdit::CanInsertPoint() {
  const QString t = text();
  if (t.isEmpty() || !t.contains(QLatin1Char('.'))) return true;
  int start = 0, end = 0;
  GetSel(start, end);
  return start == 0 && end == t.size();
}

void CFloatEdit::keyPressEvent(QKeyEvent* event) {
  const QChar c = TypedChar(event);
  if (!c.isNull() && !IsDigit(c) && !(c == QLatin1Char('.') && CanInsertPoint())) {
    event->accept();
    return;
  }
  CRangeEdit<float>::keyPressEvent(event);
}

void CFloatEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason) Commit();
  CRangeEdit<float>::focusOutEvent(event);
}

}  // namespace jd_pkvd_fc
