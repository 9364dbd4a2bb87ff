#pragma once
// For tests of camera documents on a real camera server: runs the test thread's events and the
// sends other threads make to its windows until a condition holds or the limit has passed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "platform/window/MessageTarget.h"

namespace pelmora::testing {

inline bool PumpSendsUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace pelmora::testing
