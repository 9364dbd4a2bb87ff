#pragma once
// Internals shared by the queue targets, the Qt window targets and the timer service.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/window/MessageTarget.h"

namespace platform::window::detail {

struct PendingSend;

// One per thread: the sends that wait for this thread's targets while the thread is itself
// blocked in a send, and the wake-up for that thread's own replies.
struct ThreadInbox {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<PendingSend>> sends;

  static const std::shared_ptr<ThreadInbox>& current();
  void push(std::shared_ptr<PendingSend> send);
  std::shared_ptr<PendingSend> takeLocked();  // caller holds mutex
};

// A message sent across threads. Whoever claims it first (the owner's normal delivery, the
// owner's inbox or the sender withdrawing it) decides its fate.
struct PendingSend {
  std::weak_ptr<TargetCore> target;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::atomic<bool> claimed{false};
  std::shared_ptr<ThreadInbox> sender;
  bool done = false;  // guarded by sender->mutex
  LRESULT result = 0;

  bool claim() { return !claimed.exchange(true); }
  void complete(LRESULT value);
  // Claims and runs it; false when someone else had claimed it.
  bool run();
  // Claims it and answers 0 without running it (its target went away).
  void abandon();
};

struct QueuedMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<PendingSend> send;  // set for a sent message
  uint64_t timerGeneration = 0;       // set for WM_TIMER raised by a timer
};

class TargetCore : public std::enable_shared_from_this<TargetCore> {
 public:
  TargetCore();
  virtual ~TargetCore() = default;

  bool post(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam);
  bool sendTimeout(UINT message, WPARAM wParam, LPARAM lParam,
                   std::chrono::steady_clock::time_point deadline, bool useDeadline,
                   LRESULT* result);

  // Owner thread: runs one queued message (sent, posted or timer).
  void run(QueuedMessage& queued);
  // Owner thread: calls the handler.
  LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  void setHandler(MessageTarget::Handler handler);
  void bindToCurrentThread();
  std::thread::id owner() const;
  bool isClosed() const;
  void close();

  bool setTimer(UINT_PTR id, uint32_t elapseMs);
  bool killTimer(UINT_PTR id);
  // Called by the timer service when timer `id` of generation `generation` is due; false when
  // that timer no longer runs (the service then forgets it).
  bool timerDue(UINT_PTR id, uint64_t generation);

 protected:
  // Hands a message to the owner's delivery mechanism; false when that is closed.
  virtual bool deliver(QueuedMessage&& queued) = 0;
  // Drops whatever the delivery mechanism still holds (called by close).
  virtual void dropQueued() {}

 private:
  struct Timer {
    uint32_t interval = 0;
    uint64_t generation = 0;
    bool queued = false;  // a WM_TIMER of this timer waits in the queue
  };

  mutable std::mutex mutex_;
  bool closed_ = false;
  std::thread::id owner_;
  std::shared_ptr<ThreadInbox> ownerInbox_;
  std::shared_ptr<const MessageTarget::Handler> handler_;
  std::map<UINT_PTR, Timer> timers_;
};

// The queue of a QueueTarget.
class QueueCore : public TargetCore {
 public:
  bool waitAndRunOne(std::chrono::milliseconds timeout);
  int runPending();
  size_t pending() const;

 protected:
  bool deliver(QueuedMessage&& queued) override;
  void dropQueued() override;

 private:
  mutable std::mutex queueMutex_;
  std::condition_variable queueWake_;
  std::deque<QueuedMessage> queue_;
  bool queueClosed_ = false;
};

// The one thread that raises every timer of the process.
void scheduleTimer(const std::shared_ptr<TargetCore>& core, UINT_PTR id, uint64_t generation,
                   uint32_t intervalMs);

}  // namespace platform::window::detail
