#pragma once
// CCommentEdit: the comment fields of the setting dialogs. It takes printable one-byte
// characters only (32 to 127), at most 100 of them, and filters pasted text the same way: a
// paste replaces the whole text, not only the selection. The input method is switched off on
// the widget so that no composed text reaches it.
//
// SetCaptionText: the caption of a setting dialog, kept by the dialog and shown at once when
// the dialog is already initialised (a dialog shows the kept caption in its initialisation).

#include <QLineEdit>

#include <string>

class QWidget;

namespace pelmora {

class CCommentEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 100;

  explicit CCommentEdit(QWidget* parent = nullptr);

  // True for the characters the edit takes (one-byte codes 32 to 127).
  static bool IsAllowedChar(unsigned char c);
  // The clipboard text as the edit keeps it: Shift-JIS lead bytes (0x81-0x9F, 0xE0-0xFC)
  // dropped with the byte after them, other disallowed bytes dropped, the first 100 kept.
  static std::string FilterPastedText(const std::string& text);
  // A typed character: allowed ones, Backspace and Ctrl+C, Ctrl+V, Ctrl+X pass; others beep.
  static bool AcceptsTypedChar(unsigned code);
  // Reads the clipboard's text and replaces the whole text with its filtered form.
  void PasteFiltered();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Text dragged in or pasted with the middle button would bypass the filter: neither is taken.
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The caption kept on a dialog (a property of the widget) and shown when its window exists.
void SetCaptionText(QWidget* dialog, const std::string& text);
// The kept caption; empty when none was set.
std::string GetCaptionText(const QWidget* dialog);

}  // namespace pelmora
