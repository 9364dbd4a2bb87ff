#pragma once
// CDecimalEdit: the edit through which the program takes decimal numbers. It filters the
// keyboard character by character (digits, a sign at the start, at most one point and at most
// the set number of digits after it; Backspace, Ctrl+C and Ctrl+V pass) and undoes any
// keystroke after which the value would leave its bounds; a refused character is answered by
// OnBadInput (the simple beep through UiHooks). Keys that type no character (Delete, arrows)
// and pastes through the context menu are not filtered; an empty text is always allowed.
//
// CDecimalComboBase with CDecimalCombo and CUDecimalCombo: editable combo boxes whose edit
// part is a decimal edit (by default three digits over the positive doubles, so zero and
// negative values are undone until the owner sets its own bounds).

#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "common/ui/ValueRange.h"

namespace pelmora {

class CDecimalEdit : public QLineEdit {
  Q_OBJECT
 public:
  CDecimalEdit(double minimum, double maximum, int digits, QWidget* parent = nullptr);

  // False (value unchanged) when the filter is off or the text is empty; else the leading
  // number of the text (0 when there is none).
  bool GetValue(double* value) const;
  std::string GetText() const;
  // False for an empty text; else whether the value lies outside the bounds.
  bool IsOutOfRange() const;
  // Reformats the text with n digits after the point; fewer digits cut the text behind the
  // point (never rounding, never touching what stands before it).
  void SetDigits(int digits);
  int GetDigits() const { return digits_; }
  // Throws Range<double>::illegal for bounds other than min <= max or (0, -1).
  void SetRange(double minimum, double maximum) { range_.Set(minimum, maximum); }
  const Range<double>& GetRange() const { return range_; }
  void SetFilterOn(bool on) { filterOn_ = on; }
  bool IsFilterOn() const { return filterOn_; }

  // The rejection signal: the simple beep.
  virtual void OnBadInput();
  // Decides on one typed character (see detail::TypedChar) and, when it is accepted, lets the
  // edit process the key.
  virtual void OnCharFilter(int c, QKeyEvent* event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Committed input-method text goes through the filter character by character.
  void inputMethodEvent(QInputMethodEvent* event) override;
  // The edit's own processing of the key.
  void DefaultProcessing(QKeyEvent* event);
  // The current selection as start and end (both the caret without a selection).
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end);
  // Default processing, then the keystroke is undone when the value left its bounds.
  void ProcessWithRangeCheck(QKeyEvent* event);

  bool filterOn_ = true;
  int digits_;
  Range<double> range_;
};

// The leading number of a text as the C library's atof reads it, independent of the locale.
double LeadingNumber(const std::string& text);
// The text with the characters from start to end replaced by c.
QString ReplaceSelection(const QString& text, int start, int end, QChar c);

class CDecimalComboBase : public QComboBox {
  Q_OBJECT
 public:
  // The combo takes the edit over as its edit part (it becomes the edit's owner).
  explicit CDecimalComboBase(CDecimalEdit* edit, QWidget* parent = nullptr);
  CDecimalEdit* Edit() const { return edit_; }
  // The bounds and the digits after the point are the edit part's.
  void SetValueRange(double minimum, double maximum) { edit_->SetRange(minimum, maximum); }
  void SetDecimals(int digits) { edit_->SetDigits(digits); }

 private:
  CDecimalEdit* edit_;
};

class CDecimalCombo : public CDecimalComboBase {
  Q_OBJECT
 public:
  explicit CDecimalCombo(QWidget* parent = nullptr);
};

class CUDecimalCombo : public CDecimalComboBase {
  Q_OBJECT
 public:
  explicit CUDecimalCombo(QWidget* parent = nullptr);
};

}  // namespace pelmora
