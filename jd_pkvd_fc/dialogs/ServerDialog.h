#pragma once
// The base of the server's dialogs: a QDialog laid out from its dialog template in dialog
// units, every control named "id<number>" after its template id, texts in English or Japanese
// (the application's locale), the results 1 (OK) and 2 (Cancel), and failures of handlers
// carried out of the modal loop to the caller of DoModal.
//
// Dialogs that edit values with previews keep themselves open on the keyboard: Enter goes to
// OnEnterKey and never presses a button, Escape does nothing (KeepOpenOnKeys). The others
// answer Enter with OK and Escape with Cancel.

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace jd_pkvd_fc {

// True when the dialogs show their Japanese texts (the application's locale is Japanese).
bool DialogsInJapanese();
QString DialogText(const char* english, const char* japanese);
// "id<number>": the object name of the control with that template id.
QString IdName(int id);
// A template rectangle in dialog units, in pixels.
QRect DluRect(int x, int y, int cx, int cy);

// The wait cursor for as long as it lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

class ServerDialog : public QDialog {
  Q_OBJECT

 public:
  // The template's id names the dialog; width and height are in dialog units.
  ServerDialog(int templateId, const QString& caption, int cx, int cy, QWidget* parent);

  // OnInitDialog, then the modal loop. Returns 1 (OK) or 2 (Cancel); a failure raised by a
  // handler ends the loop and leaves here.
  int DoModal();
  virtual void OnInitDialog() {}
  virtual void OnOK() { EndDialog(1); }
  virtual void OnCancel() { EndDialog(2); }
  // Ends the dialog with the result (1 or 2) and hides it.
  void EndDialog(int result);
  // The result the dialog ended with; 0 while it has not ended.
  int Result() const { return result_; }

  // The control of a template id.
  template <class W>
  W* Control(int id) const {
    return findChild<W*>(IdName(id));
  }

  // The OK button and the window's close button end the dialog through OnOK and OnCancel.
  void accept() override;
  void reject() override;

 protected:
  // Runs a handler; a failure ends the dialog (without OnCancel) and is kept for DoModal.
  void Guard(const std::function<void()>& handler);
  template <class F>
  auto Guarded(F handler) {
    return [this, handler](auto&&... args) { Guard([&] { handler(args...); }); };
  }

  // Places a control at its template rectangle and names it after its id (none for -1).
  template <class W>
  W* Place(W* widget, int id, int x, int y, int cx, int cy) {
    PlaceWidget(widget, id, DluRect(x, y, cx, cy));
    return widget;
  }
  QPushButton* AddButton(int id, const QString& text, int x, int y, int cx, int cy);
  QLabel* AddLabel(int id, const QString& text, int x, int y, int cx, int cy);
  // The OK (1) and Cancel (2) buttons of the template.
  void AddOkCancel(int x, int y, const QString& cancelText);

  // Makes Enter call OnEnterKey and Escape do nothing; no button takes Enter.
  void KeepOpenOnKeys();
  virtual void OnEnterKey() {}
  void keyPressEvent(QKeyEvent* event) override;

  // The message box of a failed preview, "Failed Preview !".
  void ShowFailedPreview();
  // A message box with an OK button.
  void ShowMessage(const std::string& text);

 private:
  void PlaceWidget(QWidget* widget, int id, const QRect& rect);

  bool keepOpen_ = false;
  int result_ = 0;
  std::exception_ptr failure_;
};

}  // namespace jd_pkvd_fc
