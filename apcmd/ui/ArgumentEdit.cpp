#include "apcmd/ui/ArgumentEdit.h"

#include <QKeyEvent>

namespace qvapcmd {

void CArgumentEdit::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!IsFilterOn() || !plain || event->text() != QStringLiteral("-")) {
    pelmora::CNumberEdit::keyPressEvent(event);
    return;
  }
  if (refused_) {
    refused_();
    return;
  }
  const QString t = text();
  // A lone 0 (the value an argument starts with) gives way to the minus and the digits to come,
  // wherever the cursor stands: "-5" typed in front of it must not become -50.
  if (t == QStringLiteral("0")) {
    setText(QStringLiteral("-"));
    return;
  }
  const bool atStart = cursorPosition() == 0 || (hasSelectedText() && selectionStart() == 0);
  if (atStart || t.startsWith('-') || t.startsWith('+')) {
    pelmora::CNumberEdit::keyPressEvent(event);  // in front already, or a second sign (refused)
    return;
  }
  // A minus typed behind the digits: the number becomes negative, the cursor stays by its digit.
  const int cursor = cursorPosition();
  setText('-' + t);
  setCursorPosition(cursor + 1);
}

}  // namespace qvapcmd
