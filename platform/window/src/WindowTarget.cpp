// Window targets: messages travel as events of the Qt event loop.

#include "platform/window/WindowTarget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>

#include <exception>
#include <mutex>

#include "platform/window/src/TargetCore.h"

namespace platform::window {
namespace {

QEvent::Type messageEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class MessageEvent : public QEvent {
 public:
  explicit MessageEvent(detail::QueuedMessage&& queued)
      : QEvent(messageEventType()), queued(std::move(queued)) {}
  // An event dropped unhandled (its receiver went away) releases its sender.
  ~MessageEvent() override {
    if (queued.send) queued.send->abandon();
  }
  detail::QueuedMessage queued;
};

class EventLoopCore;

class Receiver : public QObject {
 public:
  explicit Receiver(EventLoopCore* core) : core_(core) {}
  bool event(QEvent* e) override;

 private:
  EventLoopCore* core_;
};

class EventLoopCore : public detail::TargetCore {
 public:
  EventLoopCore() : receiver_(new Receiver(this)) {}
  ~EventLoopCore() override { delete receiver_; }

  // Owner thread: no event reaches the receiver after this; queued events are dropped with it.
  void detachReceiver() {
    Receiver* old;
    {
      std::lock_guard lock(receiverMutex_);
      old = receiver_;
      receiver_ = nullptr;
    }
    delete old;
  }

 protected:
  bool deliver(detail::QueuedMessage&& queued) override {
    std::lock_guard lock(receiverMutex_);
    if (!receiver_) return false;
    QCoreApplication::postEvent(receiver_, new MessageEvent(std::move(queued)));
    return true;
  }

 private:
  std::mutex receiverMutex_;
  Receiver* receiver_;
};

bool Receiver::event(QEvent* e) {
  if (e->type() != messageEventType()) return QObject::event(e);
  auto* message = static_cast<MessageEvent*>(e);
  try {
    core_->run(message->queued);
  } catch (const std::exception& ex) {
    // Exceptions must not cross the Qt event loop; the handler's fault is reported here.
    qCritical("window message 0x%x: unhandled exception: %s", message->queued.message, ex.what());
  } catch (...) {
    qCritical("window message 0x%x: unhandled exception", message->queued.message);
  }
  return true;
}

}  // namespace

WindowTarget::WindowTarget(Handler handler) : MessageTarget(std::make_shared<EventLoopCore>()) {
  setHandler(std::move(handler));
}

WindowTarget::~WindowTarget() {
  close();
  static_cast<EventLoopCore&>(*core()).detachReceiver();
}

}  // namespace platform::window
