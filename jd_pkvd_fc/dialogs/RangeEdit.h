#pragma once
// The dialogs' edit controls. CEdit is the plain edit with its focus notifications as signals.
// CRangeEdit<T> (T int or float) keeps a minimum and a maximum: Enter rewrites its text with
// the value clamped into the range (and still reaches the dialog), Escape never reaches the
// dialog. CIntEdit and CFloatEdit also drop typed characters a number of their kind cannot
// hold and commit when they lose the focus, before the dialog hears of it. CHueEdit (-180 to
// 180) and CChromaEdit (0.0 to 2.0) are the chroma dialog's.
//
// Numbers are read the way the C library's scanf reads %d or %f (leading blanks, an optional
// sign, as much of a number as there is) and written as %d or %g, whatever the locale.

#include <QLineEdit>

#include <string>

namespace jd_pkvd_fc {

class CEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

  // Selection as the edit reports it: (start, end), both the caret's index when nothing is
  // selected.
  void GetSel(int& start, int& end) const;
  // The most characters typing may leave in the edit (0: no limit). Text set by the program is
  // not cut.
  void SetLimitText(int characters) { limit_ = characters; }
  int GetLimitText() const { return limit_; }

 signals:
  void focusIn();
  void focusOut();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int limit_ = 0;
};

// The leading integer or floating-point number of a text; false (value unchanged) when the
// text does not begin with one.
bool ScanNumber(const std::string& text, int& value);
bool ScanNumber(const std::string& text, float& value);
// %d and %g (six significant digits).
std::string FormatNumber(int value);
std::string FormatNumber(float value);

template <class T>
class CRangeEdit : public CEdit {
 public:
  CRangeEdit(T min, T max, QWidget* parent = nullptr) : CEdit(parent), m_min(min), m_max(max) {}

  // Records in m_outOfRange whether v lies outside the range; true when it lies inside.
  bool IsValid(T v);
  T Clamp(T v) const;
  // Reads the text (at most 1023 characters) into v and tests it; v keeps what the caller
  // gave it when the text holds no number.
  bool GetValue(T& v);
  // Replaces the text with v.
  void SetValue(T v);
  // SetValue only for a value in the range.
  void SetValueIfValid(T v);
  // Reads, clamps and writes back the value; returns it.
  T Commit();
  // Whether a typed minus sign may go in at the caret.
  virtual bool CanInsertMinus();

  T m_min;
  T m_max;
  bool m_outOfRange = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern template class CRangeEdit<int>;
extern template class CRangeEdit<float>;

class CIntEdit : public CRangeEdit<int> {
 public:
  CIntEdit(int min, int max, QWidget* parent = nullptr) : CRangeEdit<int>(min, max, parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CFloatEdit : public CRangeEdit<float> {
 public:
  CFloatEdit(float min, float max, QWidget* parent = nullptr) : CRangeEdit<float>(min, max, parent) {}
  // Whether a typed decimal point may go in: none in the text yet, or the whole text selected.
  virtual bool CanInsertPoint();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CHueEdit : public CIntEdit {
 public:
  explicit CHueEdit(QWidget* parent = nullptr) : CIntEdit(-180, 180, parent) {}
};

class CChromaEdit : public CFloatEdit {
 public:
  explicit CChromaEdit(QWidget* parent = nullptr) : CFloatEdit(0.0f, 2.0f, parent) {}
};

}  // namespace jd_pkvd_fc
