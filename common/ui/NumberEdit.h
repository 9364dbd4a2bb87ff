#pragma once
// Two edits that refuse, key by key, characters that cannot belong to their number; a refused
// key is answered by OnBadInput (the simple beep):
// - CNumberEdit: signed integers (digits, one sign at the start; no point). It can drive an
//   up-down control beside it (AttachSpin).
// - CUnsignedDecimalEdit: a CDecimalEdit without sign: digits and, with decimals, one point
//   with at most that many digits behind it. A keystroke that takes the value out of its
//   bounds is undone without a beep.

#include <QLineEdit>

#include "common/ui/DecimalEdit.h"

namespace pelmora {

class UpDown;

class CNumberEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CNumberEdit(QWidget* parent = nullptr);

  // Finds the up-down control with that id among the edit's siblings, enables it and makes
  // this edit its buddy (each arrow press adds its delta to the edit's number); null, and
  // nothing changes, when no sibling has the id.
  UpDown* AttachSpin(int upDownId);
  void SetFilterOn(bool on) { filterOn_ = on; }
  bool IsFilterOn() const { return filterOn_; }

  virtual void OnBadInput();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Committed input-method text goes through the filter character by character.
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool filterOn_ = true;
};

class CUnsignedDecimalEdit : public CDecimalEdit {
  Q_OBJECT
 public:
  CUnsignedDecimalEdit(double minimum, double maximum, int digits, QWidget* parent = nullptr);
  void OnCharFilter(int c, QKeyEvent* event) override;
};

}  // namespace pelmora
