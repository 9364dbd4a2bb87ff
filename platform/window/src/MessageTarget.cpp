// Message targets: posting, cross-thread sends with their replies, and the worker-thread queue.

#include "platform/window/MessageTarget.h"

#include <algorithm>

#include "platform/window/src/TargetCore.h"

namespace platform::window {
namespace detail {

// ---- thread inbox and pending sends ----

const std::shared_ptr<ThreadInbox>& ThreadInbox::current() {
  thread_local const std::shared_ptr<ThreadInbox> inbox = std::make_shared<ThreadInbox>();
  return inbox;
}

void ThreadInbox::push(std::shared_ptr<PendingSend> send) {
  {
    std::lock_guard lock(mutex);
    // Entries that the normal delivery already ran are of no further use.
    sends.erase(std::remove_if(sends.begin(), sends.end(),
                               [](const auto& s) { return s->claimed.load(); }),
                sends.end());
    sends.push_back(std::move(send));
  }
  wake.notify_all();
}

std::shared_ptr<PendingSend> ThreadInbox::takeLocked() {
  while (!sends.empty()) {
    auto front = std::move(sends.front());
    sends.pop_front();
    if (!front->claimed.load()) return front;
  }
  return nullptr;
}

void PendingSend::complete(LRESULT value) {
  {
    std::lock_guard lock(sender->mutex);
    result = value;
    done = true;
  }
  sender->wake.notify_all();
}

bool PendingSend::run() {
  if (!claim()) return false;
  auto core = target.lock();
  if (!core) {
    complete(0);
    return true;
  }
  try {
    complete(core->dispatch(message, wParam, lParam));
  } catch (...) {
    complete(0);  // the sender is released; the fault goes on to the owner's thread
    throw;
  }
  return true;
}

void PendingSend::abandon() {
  if (claim()) complete(0);
}

// Waits on the calling thread's inbox until `send` is answered, running sends that arrive for
// this thread meanwhile. With a deadline: false when the message could be withdrawn in time.
static bool waitForReply(PendingSend& send, ThreadInbox& inbox,
                         std::chrono::steady_clock::time_point deadline, bool useDeadline) {
  std::unique_lock lock(inbox.mutex);
  while (!send.done) {
    if (auto other = inbox.takeLocked()) {
      lock.unlock();
      other->run();
      lock.lock();
      continue;
    }
    if (!useDeadline) {
      inbox.wake.wait(lock);
      continue;
    }
    if (inbox.wake.wait_until(lock, deadline) == std::cv_status::timeout && !send.done &&
        inbox.sends.empty()) {
      if (send.claim()) return false;  // withdrawn before the owner began on it
      useDeadline = false;             // handling has begun: wait for its end
    }
  }
  return true;
}

// ---- target core ----

TargetCore::TargetCore() : owner_(std::this_thread::get_id()), ownerInbox_(ThreadInbox::current()) {}

void TargetCore::bindToCurrentThread() {
  std::lock_guard lock(mutex_);
  owner_ = std::this_thread::get_id();
  ownerInbox_ = ThreadInbox::current();
}

std::thread::id TargetCore::owner() const {
  std::lock_guard lock(mutex_);
  return owner_;
}

bool TargetCore::isClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void TargetCore::setHandler(MessageTarget::Handler handler) {
  auto shared = std::make_shared<const MessageTarget::Handler>(std::move(handler));
  std::lock_guard lock(mutex_);
  handler_ = std::move(shared);
}

void TargetCore::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    timers_.clear();
    handler_.reset();
  }
  dropQueued();
}

bool TargetCore::post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (isClosed()) return false;
  return deliver(QueuedMessage{message, wParam, lParam, nullptr, 0});
}

LRESULT TargetCore::send(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  sendTimeout(message, wParam, lParam, {}, false, &result);
  return result;
}

bool TargetCore::sendTimeout(UINT message, WPARAM wParam, LPARAM lParam,
                             std::chrono::steady_clock::time_point deadline, bool useDeadline,
                             LRESULT* result) {
  std::shared_ptr<ThreadInbox> ownerInbox;
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      if (result) *result = 0;
      return false;
    }
    if (owner_ == std::this_thread::get_id()) ownerInbox = nullptr;
    else ownerInbox = ownerInbox_;
  }
  if (!ownerInbox) {
    LRESULT value = dispatch(message, wParam, lParam);
    if (result) *result = value;
    return true;
  }
  auto pending = std::make_shared<PendingSend>();
  pending->target = weak_from_this();
  pending->message = message;
  pending->wParam = wParam;
  pending->lParam = lParam;
  pending->sender = ThreadInbox::current();
  if (!deliver(QueuedMessage{message, wParam, lParam, pending, 0})) {
    if (result) *result = 0;
    return false;
  }
  // Also through the owner's inbox, so that an owner blocked in a send of its own serves it.
  ownerInbox->push(pending);
  bool answered = waitForReply(*pending, *pending->sender, deadline, useDeadline);
  if (result) {
    std::lock_guard lock(pending->sender->mutex);
    *result = answered ? pending->result : 0;
  }
  return answered;
}

void TargetCore::run(QueuedMessage& queued) {
  if (queued.send) {
    queued.send->run();
    return;
  }
  if (queued.timerGeneration != 0) {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(queued.wParam);
    if (it == timers_.end() || it->second.generation != queued.timerGeneration) return;
    it->second.queued = false;
  }
  dispatch(queued.message, queued.wParam, queued.lParam);
}

LRESULT TargetCore::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<const MessageTarget::Handler> handler;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return 0;
    handler = handler_;
  }
  if (!handler || !*handler) return 0;
  return (*handler)(message, wParam, lParam);
}

bool TargetCore::setTimer(UINT_PTR id, uint32_t elapseMs) {
  static std::atomic<uint64_t> nextGeneration{1};
  uint32_t interval = std::max<uint32_t>(elapseMs, 10);
  uint64_t generation = nextGeneration++;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    timers_[id] = Timer{interval, generation, false};
  }
  scheduleTimer(shared_from_this(), id, generation, interval);
  return true;
}

bool TargetCore::killTimer(UINT_PTR id) {
  std::lock_guard lock(mutex_);
  return timers_.erase(id) != 0;
}

bool TargetCore::timerDue(UINT_PTR id, uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    auto it = timers_.find(id);
    if (it == timers_.end() || it->second.generation != generation) return false;
    if (it->second.queued) return true;  // the previous tick has not been handled yet
    it->second.queued = true;
  }
  return deliver(QueuedMessage{WM_TIMER, id, 0, nullptr, generation});
}

// ---- worker-thread queue ----

bool QueueCore::deliver(QueuedMessage&& queued) {
  {
    std::lock_guard lock(queueMutex_);
    if (queueClosed_) return false;
    queue_.push_back(std::move(queued));
  }
  queueWake_.notify_one();
  return true;
}

void QueueCore::dropQueued() {
  std::deque<QueuedMessage> dropped;
  {
    std::lock_guard lock(queueMutex_);
    queueClosed_ = true;
    dropped.swap(queue_);
  }
  for (auto& queued : dropped)
    if (queued.send) queued.send->abandon();
}

bool QueueCore::waitAndRunOne(std::chrono::milliseconds timeout) {
  QueuedMessage queued;
  {
    std::unique_lock lock(queueMutex_);
    if (!queueWake_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return false;
    queued = std::move(queue_.front());
    queue_.pop_front();
  }
  run(queued);
  return true;
}

int QueueCore::runPending() {
  // Only what is queued now: a handler that posts to its own target does not loop forever.
  size_t count;
  {
    std::lock_guard lock(queueMutex_);
    count = queue_.size();
  }
  int ran = 0;
  for (size_t i = 0; i < count; ++i) {
    QueuedMessage queued;
    {
      std::lock_guard lock(queueMutex_);
      if (queue_.empty()) break;
      queued = std::move(queue_.front());
      queue_.pop_front();
    }
    run(queued);
    ++ran;
  }
  return ran;
}

size_t QueueCore::pending() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

}  // namespace detail

// ---- public classes ----

MessageTarget::MessageTarget(std::shared_ptr<detail::TargetCore> core) : core_(std::move(core)) {}

MessageTarget::~MessageTarget() { close(); }

void MessageTarget::close() {
  if (core_) core_->close();
}

bool MessageTarget::post(UINT message, WPARAM wParam, LPARAM lParam) const {
  return core_->post(message, wParam, lParam);
}

LRESULT MessageTarget::send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return core_->send(message, wParam, lParam);
}

bool MessageTarget::sendTimeout(UINT message, WPARAM wParam, LPARAM lParam,
                                std::chrono::milliseconds timeout, LRESULT* result) const {
  return core_->sendTimeout(message, wParam, lParam, std::chrono::steady_clock::now() + timeout,
                            true, result);
}

bool MessageTarget::setTimer(UINT_PTR id, uint32_t elapseMs) { return core_->setTimer(id, elapseMs); }
bool MessageTarget::killTimer(UINT_PTR id) { return core_->killTimer(id); }
void MessageTarget::setHandler(Handler handler) { core_->setHandler(std::move(handler)); }
std::thread::id MessageTarget::ownerThread() const { return core_->owner(); }
TargetRef MessageTarget::ref() const { return TargetRef(core_); }

bool TargetRef::post(UINT message, WPARAM wParam, LPARAM lParam) const {
  auto core = core_.lock();
  return core && core->post(message, wParam, lParam);
}

LRESULT TargetRef::send(UINT message, WPARAM wParam, LPARAM lParam) const {
  auto core = core_.lock();
  return core ? core->send(message, wParam, lParam) : 0;
}

bool TargetRef::sendTimeout(UINT message, WPARAM wParam, LPARAM lParam,
                            std::chrono::milliseconds timeout, LRESULT* result) const {
  auto core = core_.lock();
  if (!core) {
    if (result) *result = 0;
    return false;
  }
  return core->sendTimeout(message, wParam, lParam, std::chrono::steady_clock::now() + timeout,
                           true, result);
}

bool TargetRef::isAlive() const {
  auto core = core_.lock();
  return core && !core->isClosed();
}

bool TargetRef::operator==(const TargetRef& other) const {
  return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
}

QueueTarget::QueueTarget(Handler handler) : MessageTarget(std::make_shared<detail::QueueCore>()) {
  setHandler(std::move(handler));
}

QueueTarget::~QueueTarget() { close(); }

void QueueTarget::bindToCurrentThread() { core()->bindToCurrentThread(); }

bool QueueTarget::waitAndDispatch(std::chrono::milliseconds timeout) {
  return static_cast<detail::QueueCore&>(*core()).waitAndRunOne(timeout);
}

int QueueTarget::dispatchPending() { return static_cast<detail::QueueCore&>(*core()).runPending(); }

size_t QueueTarget::pendingCount() const {
  return static_cast<const detail::QueueCore&>(*core()).pending();
}

int dispatchIncomingSends() {
  auto& inbox = *detail::ThreadInbox::current();
  int ran = 0;
  for (;;) {
    std::shared_ptr<detail::PendingSend> next;
    {
      std::lock_guard lock(inbox.mutex);
      next = inbox.takeLocked();
    }
    if (!next) return ran;
    if (next->run()) ++ran;
  }
}

}  // namespace platform::window
