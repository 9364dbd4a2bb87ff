#pragma once
// CFrameNoEdit takes frame numbers and times: signed numbers, optionally with a point, without
// bounds or digit limit. In dash mode it also takes the placeholder "---" that stands for an
// unset time. A refused key is answered by OnBadInput (the simple beep).
//
// CAttachSliderCtl is a horizontal slider on which a press anywhere on the groove moves the
// thumb straight to the pointer and starts dragging it; while the pointer moves it can write
// its position, with its sign, into an attached label or edit.

#include <QLineEdit>
#include <QSlider>

namespace pelmora {

class CFrameNoEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CFrameNoEdit(QWidget* parent = nullptr);

  virtual void OnBadInput();

  bool dashMode = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Committed input-method text goes through the filter character by character.
  void inputMethodEvent(QInputMethodEvent* event) override;
};

class CAttachSliderCtl : public QSlider {
  Q_OBJECT
 public:
  explicit CAttachSliderCtl(QWidget* parent = nullptr);

  // The slider position under a horizontal client coordinate (not clamped).
  int PositionFromPoint(int x) const;
  // The same from the range, the groove's left and right edges and the thumb's width.
  static int PositionFromGeometry(int x, int minimum, int maximum, int channelLeft, int channelRight,
                                  int thumbWidth);
  // A QLabel or QLineEdit that shows the position as "%+ld" while the pointer moves.
  void SetAttached(QWidget* window) { attached_ = window; }
  bool IsTracking() const { return tracking_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool tracking_ = false;
  QWidget* attached_ = nullptr;
};

}  // namespace pelmora
