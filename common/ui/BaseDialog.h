#pragma once
// CBaseDialog: the life cycle every dialog of the shared controls follows. OnInitDialog runs
// once, before the dialog is first shown (or handed to the modal hook of UiHooks), after the
// program's texts of the template in the user's language are put in (ApplyDialogTexts); OK and
// Cancel (the buttons with ids 1 and 2, Enter, Escape and the window's close box) reach the
// virtual OnOK and OnCancel; EndDialog ends the dialog with a result in the numbers callers
// compare against (kIdOk 1, kIdCancel 2, 5 for a third button, 6 and 7 for Yes and No).

#include <QDialog>

class QPushButton;

namespace pelmora {

class CBaseDialog : public QDialog {
  Q_OBJECT
 public:
  // The template id becomes the dialog's object name ("id129").
  explicit CBaseDialog(unsigned templateId, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Runs the dialog modally; the result of EndDialog (kIdCancel when it was closed otherwise).
  virtual int DoModal();
  // Makes the dialog a modeless window (initialised, not yet shown).
  virtual bool Create();
  void EndDialog(int result);
  // A push button named for its id; id 1 runs OnOK and id 2 OnCancel when clicked.
  QPushButton* AddPushButton(int id, const QString& text);
  // Runs OnInitDialog unless it ran already.
  void EnsureInitialised();
  bool IsInitialised() const { return initialised_; }
  unsigned TemplateId() const { return templateId_; }

  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(1); }
  virtual void OnCancel() { EndDialog(2); }

 public slots:
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 protected:
  void showEvent(QShowEvent* event) override;
  // Widens a dialog of a fixed width to its title (called as it shows).
  void HoldTitleInFixedWidth();

 private:
  unsigned templateId_;
  bool initialised_ = false;
  bool initialising_ = false;
};

}  // namespace pelmora
