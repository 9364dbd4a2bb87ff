#pragma once
// CSpinButton: an up-down control of two arrow buttons. Each click reports one step (+1 up,
// -1 down) to its owner, which decides what the step changes; the range is kept for the
// owner's reading.

#include <QWidget>

class QToolButton;

namespace jd_pkvd_fc {

class CSpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit CSpinButton(QWidget* parent = nullptr);

  void SetRange(int lower, int upper);
  int RangeLower() const { return lower_; }
  int RangeUpper() const { return upper_; }
  // The arrow buttons, for tests that click them.
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 signals:
  void stepped(int delta);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  int lower_ = 0;
  int upper_ = 100;
};

}  // namespace jd_pkvd_fc
