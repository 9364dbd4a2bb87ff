#pragma once
// Message targets: the receivers of posted and sent window messages.
//
// A target belongs to one thread (its owner) and its handler only ever runs there. `post`
// queues a message and returns at once; `send` runs the handler and returns its result: called
// on the owner thread it calls the handler directly, called on another thread it blocks until
// the owner has handled the message. While a thread is blocked in `send` it still serves
// messages that other threads send to its own targets, so two threads that send to each other
// do not lock up.
//
// Two kinds of target exist: a QueueTarget, whose owner (a worker thread) drains the queue
// itself, and a window target on the Qt user-interface thread, delivered by the Qt event loop
// (platform/window/WindowTarget.h).
//
// Timers: setTimer makes WM_TIMER (wParam = the timer id) arrive at the target every interval;
// like a window timer, at most one WM_TIMER per timer waits in the queue at a time, and none
// arrives after killTimer or after the target is gone.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/window/Messages.h"

namespace platform::window {

namespace detail {
class TargetCore;
}

class TargetRef;

class MessageTarget {
 public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;
  // Destroy a target on its owner thread. Afterwards nothing reaches the handler; a posted
  // message that was still queued is dropped and a blocked sender gets 0.
  virtual ~MessageTarget();

  // False when the target is closed (the message was not queued; what lParam points to still
  // belongs to the poster).
  bool post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // The handler's result; 0 when the target is closed.
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // As send, but gives up after the timeout when the owner has not started on the message yet
  // (the message is then withdrawn and false returned). A message whose handling has begun is
  // always waited for, so that data the sender passed stays valid while the handler runs.
  bool sendTimeout(UINT message, WPARAM wParam, LPARAM lParam, std::chrono::milliseconds timeout,
                   LRESULT* result = nullptr) const;

  // Starts or restarts timer `id` with the interval in milliseconds (below 10 counts as 10).
  bool setTimer(UINT_PTR id, uint32_t elapseMs);
  // False when no such timer runs.
  bool killTimer(UINT_PTR id);

  void setHandler(Handler handler);
  std::thread::id ownerThread() const;
  bool isOwnerThread() const { return std::this_thread::get_id() == ownerThread(); }
  // A weak reference that others may keep and post through after this target is gone.
  TargetRef ref() const;

 protected:
  explicit MessageTarget(std::shared_ptr<detail::TargetCore> core);
  // Stops all delivery; derived classes call it first in their destructor.
  void close();
  const std::shared_ptr<detail::TargetCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::TargetCore> core_;
};

// A copyable, non-owning reference to a target (what a window handle is to a window). Every
// call on a reference whose target is gone fails: post gives false, send gives 0.
class TargetRef {
 public:
  TargetRef() = default;
  bool post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool sendTimeout(UINT message, WPARAM wParam, LPARAM lParam, std::chrono::milliseconds timeout,
                   LRESULT* result = nullptr) const;
  bool isAlive() const;
  explicit operator bool() const { return isAlive(); }
  bool operator==(const TargetRef& other) const;

 private:
  friend class MessageTarget;
  explicit TargetRef(std::weak_ptr<detail::TargetCore> core) : core_(std::move(core)) {}
  std::weak_ptr<detail::TargetCore> core_;
};

// A target owned by a worker thread, which takes its messages with waitAndDispatch or
// dispatchPending. It belongs to the thread that creates it until bindToCurrentThread moves it
// (a worker calls that first thing when the target was made for it by another thread).
class QueueTarget : public MessageTarget {
 public:
  explicit QueueTarget(Handler handler = {});
  ~QueueTarget() override;

  void bindToCurrentThread();
  // Owner thread only. Waits up to the timeout for one message and handles it; true when one
  // was handled.
  bool waitAndDispatch(std::chrono::milliseconds timeout);
  // Owner thread only. Handles every queued message; returns how many.
  int dispatchPending();
  size_t pendingCount() const;
};

// Runs the messages that other threads are sending, at this moment, to targets owned by the
// calling thread, and returns how many. Waits that must stay responsive call it.
int dispatchIncomingSends();

}  // namespace platform::window
