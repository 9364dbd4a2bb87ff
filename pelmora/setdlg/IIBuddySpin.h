#pragma once
// CIIBuddySpin: the up-down arrows of a number edit in the image-intensifier windows. It shows
// only its arrows; a step reads the edit's number, moves it within the spin's range and writes
// it back into the edit (the edit is the value, the spin keeps none of its own).

#include <QSpinBox>

class QLineEdit;

namespace pelmora {

class CIIBuddySpin : public QSpinBox {
  Q_OBJECT
 public:
  CIIBuddySpin(QLineEdit* buddy, QWidget* parent = nullptr);
  QLineEdit* Buddy() const { return buddy_; }
  // Sets the range and the position (the caller's value, clamped to the range).
  void SetRangeAndPos(int low, int high, int pos);
  void stepBy(int steps) override;

 private:
  QLineEdit* buddy_;
};

}  // namespace pelmora
