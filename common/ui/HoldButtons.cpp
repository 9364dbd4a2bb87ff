#include "common/ui/HoldButtons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>

#include "common/ui/UiHooks.h"

namespace pelmora {

namespace {

void PostMainFrameCommand(int id) {
  QMetaObject::invokeMethod(qApp, [id] { UiMainFrameCommand(id); }, Qt::QueuedConnection);
}

}  // namespace

std::function<bool()>& LeftButtonState() {
  static std::function<bool()> state = [] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; };
  return state;
}

CCustomPushBtn::CCustomPushBtn(QWidget* parent) : QPushButton(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(kHoldDelayMs);
  connect(&timer_, &QTimer::timeout, this, &CCustomPushBtn::OnHoldTimer);
}

void CCustomPushBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    longPress_ = false;
    timer_.start();
  }
  QPushButton::mousePressEvent(event);
}

void CCustomPushBtn::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) timer_.stop();
  QPushButton::mouseReleaseEvent(event);
}

void CCustomPushBtn::OnHoldTimer() {
  timer_.stop();
  longPress_ = true;
  // Still held: the press ends here, with its click; the later real release finds the button
  // up and clicks nothing.
  if (LeftButtonState()()) {
    const QPointF centre = rect().center();
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, centre, mapToGlobal(centre),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
}

CCustomUpDnRegBtn::CCustomUpDnRegBtn(QWidget* parent) : QPushButton(parent) {
  timer_.setInterval(kHoldDelayMs);
  connect(&timer_, &QTimer::timeout, this, &CCustomUpDnRegBtn::OnHoldTimer);
}

void CCustomUpDnRegBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) held_ = false;
  QPushButton::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) timer_.start();
}

void CCustomUpDnRegBtn::OnHoldTimer() {
  if (LeftButtonState()()) {
    if (!held_ && pressCommand_ != 0) {
      held_ = true;
      PostMainFrameCommand(pressCommand_);
    }
    return;
  }
  if (held_ && releaseCommand_ != 0) {
    held_ = false;
    PostMainFrameCommand(releaseCommand_);
  }
  timer_.stop();
}

void CCustomUpDnRegBtn::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) timer_.stop();
  QPushButton::mouseReleaseEvent(event);
  // The flag stays set until the owner clears it.
  if (event->button() == Qt::LeftButton && held_ && releaseCommand_ != 0) PostMainFrameCommand(releaseCommand_);
}

}  // namespace pelmora
