#pragma once
// CCustomWBDlg: the small modeless "White Balance" window of a recorded-file document. It shows
// the gains with which the conversion server develops the recording and, during the custom
// white-balance set-up, puts three typed gains on every file. Its gain edits (CCheckRGBEdit)
// take only the characters of an unsigned decimal number.

#include <QDialog>
#include <QLineEdit>

#include <functional>

namespace pelmora {

class CPkvdDoc;

class CCheckRGBEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  // True when the character goes to the edit: a digit, '.', and copy (3), backspace (8) and
  // paste (22); anything else is refused with a beep.
  static bool AcceptsChar(int ch);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class CCustomWBDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kIdd = 311;

  CCustomWBDlg(CPkvdDoc* document, QWidget* parent = nullptr);

  bool OnInitDialog();
  void ShowGains();
  void SetEditable(bool editable);
  void EnableApply(bool enable);
  void SelectWhiteBalance(int index);
  static bool IsValidGains(double red, double green, double blue);
  void OnApply();

  CCheckRGBEdit* Edit(int id) const;

  // What the frame tells the window: the selection of its white-balance combo, and how to run
  // the automatic white balance again (the frame's second "setup change").
  std::function<int()> frameWhiteBalance;
  std::function<void()> runAutoWhiteBalance;

 private:
  CPkvdDoc* document_;
  CCheckRGBEdit* red_;
  CCheckRGBEdit* green_;
  CCheckRGBEdit* blue_;
};

}  // namespace pelmora
