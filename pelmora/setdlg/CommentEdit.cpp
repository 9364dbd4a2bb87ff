// The comment edit of the setting dialogs and the caption helper.
#include "pelmora/setdlg/CommentEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include "common/ui/BaseDialog.h"
#include "common/ui/UiHooks.h"

namespace pelmora {

namespace {

constexpr const char* kCommentCaptionProperty = "tvxCaptionText";

bool CommentIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

CCommentEdit::CCommentEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxChars);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAcceptDrops(false);
}

bool CCommentEdit::IsAllowedChar(unsigned char c) { return c >= 32 && c <= 127; }

bool CCommentEdit::AcceptsTypedChar(unsigned code) {
  if (code <= 0xFF && IsAllowedChar(static_cast<unsigned char>(code))) return true;
  return code == 8 || code == 3 || code == 22 || code == 24;
}

std::string CCommentEdit::FilterPastedText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (CommentIsLeadByte(c)) {
      ++i;  // the trail byte goes with it
      continue;
    }
    if (IsAllowedChar(c)) out += static_cast<char>(c);
  }
  if (out.size() > static_cast<size_t>(kMaxChars)) out.resize(kMaxChars);
  return out;
}

void CCommentEdit::PasteFiltered() {
  const QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return;
  const QString text = clipboard->text();
  if (text.isNull()) return;
  // The clipboard's text as the program's one-byte text. A character that does not fit one
  // byte is a double-byte character of its own and goes as a whole: its encoded bytes would
  // look like lead bytes and take the next character with them.
  std::string bytes;
  for (QChar ch : text) {
    if (ch.unicode() < 0x100) bytes += static_cast<char>(ch.unicode());
  }
  setText(QString::fromLatin1(FilterPastedText(bytes)));
}

void CCommentEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteFiltered();
    return;
  }
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  if (text.isEmpty()) {  // navigation and other keys without a character
    QLineEdit::keyPressEvent(event);
    return;
  }
  const unsigned code = text.size() == 1 ? text.at(0).unicode() : 0x10000u;
  if (!AcceptsTypedChar(code)) {
    UiBeep(kBeepSimple);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CCommentEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu's Paste goes through the filter like Ctrl+V.
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      action->disconnect();
      connect(action, &QAction::triggered, this, &CCommentEdit::PasteFiltered);
    }
  }
  menu->exec(event->globalPos());
  delete menu;
}

void CCommentEdit::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void CCommentEdit::dropEvent(QDropEvent* event) { event->ignore(); }

void CCommentEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();  // no paste of the selection
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void SetCaptionText(QWidget* dialog, const std::string& text) {
  if (!dialog) return;
  dialog->setProperty(kCommentCaptionProperty, QString::fromStdString(text));
  auto* base = qobject_cast<CBaseDialog*>(dialog);
  if (!base || base->IsInitialised()) dialog->setWindowTitle(QString::fromStdString(text));
}

std::string GetCaptionText(const QWidget* dialog) {
  if (!dialog) return {};
  return dialog->property(kCommentCaptionProperty).toString().toStdString();
}

}  // namespace pelmora
