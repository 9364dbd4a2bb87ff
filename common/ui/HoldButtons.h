#pragma once
// Buttons that react to being held down (the playback tool bar uses two of each):
// - CCustomPushBtn: held for the delay (500 ms), the press ends by itself with one click that
//   carries the long-press flag; released earlier, the click comes without it. The owner's
//   click handler reads the flag (IsLongPress) and clears it (ResetLongPress).
// - CCustomUpDnRegBtn: held for the delay, it hands its press command to the main frame once;
//   on release after that, its release command. Released earlier it sends nothing.
// Commands reach the main frame through UiHooks::mainFrameCommand, posted (they run from the
// event loop after the button's own handling).

#include <QPushButton>
#include <QTimer>

#include <functional>

namespace pelmora {

inline constexpr int kHoldDelayMs = 500;

// Whether the left mouse button is down now (the desktop's state; tests replace it).
std::function<bool()>& LeftButtonState();

class CCustomPushBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit CCustomPushBtn(QWidget* parent = nullptr);

  bool IsLongPress() const { return longPress_; }
  void ResetLongPress() { longPress_ = false; }
  // What the delay timer does when it expires.
  void OnHoldTimer();
  const QTimer& HoldTimer() const { return timer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QTimer timer_;
  bool longPress_ = false;
};

class CCustomUpDnRegBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit CCustomUpDnRegBtn(QWidget* parent = nullptr);

  void SetCommands(int pressCommand, int releaseCommand) {
    pressCommand_ = pressCommand;
    releaseCommand_ = releaseCommand;
  }
  bool IsHeld() const { return held_; }
  void ResetHeld() { held_ = false; }
  // What the delay timer does each time it expires.
  void OnHoldTimer();
  const QTimer& HoldTimer() const { return timer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QTimer timer_;
  int pressCommand_ = 0;
  int releaseCommand_ = 0;
  bool held_ = false;
};

}  // namespace pelmora
