#pragma once
// The character a key press types, as the filtered edits see it: printable characters as
// themselves, Backspace as 8 and Ctrl with a letter as its control code (Ctrl+C 3, Ctrl+V 22,
// Ctrl+X 24). Keys that type no character (arrows, Delete, Enter, Escape, Tab) answer -1 and
// are never filtered.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace pelmora::detail {

inline constexpr int kCharCopy = 3;
inline constexpr int kCharBackspace = 8;
inline constexpr int kCharPaste = 22;
inline constexpr int kCharCut = 24;

inline int TypedChar(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return kCharBackspace;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (mods == Qt::ControlModifier) {
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) return event->key() - Qt::Key_A + 1;
    return -1;
  }
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
  const QString text = event->text();
  if (text.isEmpty()) return -1;
  const char32_t c = text.toUcs4().value(0);
  if (c < 0x20 || c == 0x7F) return -1;
  return static_cast<int>(c);
}

inline bool IsDigitChar(int c) { return c >= '0' && c <= '9'; }

// Text an input method commits reaches a filtered edit as typed characters, one key press per
// character, so that it passes the same filter; a text being composed is not shown.
inline void CommitAsKeys(QWidget* widget, QInputMethodEvent* event) {
  const QList<uint> characters = event->commitString().toUcs4();
  event->accept();
  for (const uint c : characters) {
    const char32_t character = c;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&character, 1));
    QCoreApplication::sendEvent(widget, &key);
  }
}

}  // namespace pelmora::detail
