#pragma once
// A priority message queue that a worker thread sleeps on.
//
// Messages are kept by key, smaller key first, and in posting order among equal keys. A post
// marked urgent is filed one key earlier (priority - 1), so it overtakes every message of its own
// priority but none of the priority above. The queue is its own event (the `Event` base): a
// signalling post sets it, and the consumer waits on `handle` and then drains the whole queue,
// since the event does not count messages. Post may be called from any thread; Pop, Count and
// Peek by the consumer. Every operation on the messages holds the queue's lock (a CLockSection,
// re-entrant, so that a derived queue can call the base operations while it holds the lock
// itself); a lock that a derived queue has deleted is set up again before its next use.
//
// A post sets the event once the message is in and the lock is released, so that a consumer
// woken at once does not find the lock still held; the consumer may take the message before
// the event is set, and then sees the event once with nothing queued, as it does after a drain
// that took a message posted while it drained. It may also destroy the queue before the set,
// which then finds the event closed. The places of messages that left the queue are
// kept for the next ones (up to kKeptNodes), so that posting does not allocate once a queue has
// been in use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "ulvolib/Utility/CLockSection.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MsgObject.h"

namespace ulvo {

namespace detail {

// Free places of one size (a map node), used under the lock of the queue that owns them.
class QueueNodes {
 public:
  static constexpr std::size_t kKeptNodes = 256;

  QueueNodes() = default;
  QueueNodes(const QueueNodes&) = delete;
  QueueNodes& operator=(const QueueNodes&) = delete;
  ~QueueNodes() {
    while (free_ != nullptr) {
      Free* next = free_->next;
      ::operator delete(free_);
      free_ = next;
    }
  }

  void* TakeNode(std::size_t bytes) {
    if (free_ != nullptr && bytes == size_) {
      Free* place = free_;
      free_ = place->next;
      --count_;
      return place;
    }
    return ::operator new(bytes);
  }
  void GiveNode(void* place, std::size_t bytes) {
    if (size_ == 0 && bytes >= sizeof(Free)) size_ = bytes;
    if (bytes != size_ || count_ >= kKeptNodes) {
      ::operator delete(place);
      return;
    }
    free_ = new (place) Free{free_};
    ++count_;
  }

 private:
  struct Free {
    Free* next;
  };
  Free* free_ = nullptr;
  std::size_t size_ = 0;
  std::size_t count_ = 0;
};

// The map's allocator: single nodes come from and go back to the queue's QueueNodes.
template <class U>
class QueueNodeAllocator {
 public:
  using value_type = U;

  explicit QueueNodeAllocator(QueueNodes* nodes) noexcept : nodes_(nodes) {}
  template <class V>
  QueueNodeAllocator(const QueueNodeAllocator<V>& other) noexcept : nodes_(other.nodes_) {}

  U* allocate(std::size_t n) {
    if (n == 1) return static_cast<U*>(nodes_->TakeNode(sizeof(U)));
    return static_cast<U*>(::operator new(n * sizeof(U)));
  }
  void deallocate(U* p, std::size_t n) noexcept {
    if (n == 1)
      nodes_->GiveNode(p, sizeof(U));
    else
      ::operator delete(p);
  }
  template <class V>
  bool operator==(const QueueNodeAllocator<V>& other) const noexcept {
    return nodes_ == other.nodes_;
  }

 private:
  template <class V>
  friend class QueueNodeAllocator;
  QueueNodes* nodes_;
};

}  // namespace detail

template <class T>
class MessageQueue : public Event,
                     private detail::QueueNodes,
                     protected std::multimap<std::int32_t, T, std::less<std::int32_t>,
                                             detail::QueueNodeAllocator<std::pair<const std::int32_t, T>>> {
 protected:
  using Map = std::multimap<std::int32_t, T, std::less<std::int32_t>,
                            detail::QueueNodeAllocator<std::pair<const std::int32_t, T>>>;

 public:
  using typename Map::const_iterator;
  using typename Map::iterator;
  using Map::end;

  explicit MessageQueue(const char* name = nullptr, int manualReset = 0)
      : Event(manualReset),
        Map(typename Map::allocator_type(static_cast<detail::QueueNodes*>(this))),
        name(name) {}

  // Discards the messages still queued, then deletes the lock; the Event base closes the event.
  ~MessageQueue() override {
    {
      std::lock_guard guard(Lock());
      Map::clear();
    }
    queueLock.Delete();
  }

  void Post(const T& message, std::int32_t priority, bool signal = true, bool urgent = false) {
    HANDLE event = nullptr;
    {
      std::lock_guard guard(Lock());
      // Equal keys keep posting order: a multimap inserts behind the elements of the same key.
      Map::emplace(urgent ? priority - 1 : priority, message);
      event = handle;
    }
    // The queue itself is not touched after the lock: a consumer may take the message and
    // destroy the queue meanwhile, and its closed handle then names nothing (handle values
    // are never reused).
    if (signal) SetEvent(event);
  }

  // Moves the first message (smallest key, earliest posted) into `out`; false, with `out`
  // untouched, when the queue is empty.
  bool Pop(T& out) {
    std::lock_guard guard(Lock());
    if (Map::empty()) return false;
    auto first = Map::begin();
    out = first->second;
    Map::erase(first);
    return true;
  }

  std::uint32_t Count() {
    std::lock_guard guard(Lock());
    return static_cast<std::uint32_t>(Map::size());
  }

  // The first message filed under exactly key 0, else 1, ... up to 9; end() when none of these
  // keys holds a message (keys below 0 and above 9 are not looked at).
  virtual iterator Peek() {
    std::lock_guard guard(Lock());
    for (std::int32_t key = 0; key <= 9; ++key) {
      auto it = Map::lower_bound(key);
      if (it != Map::end() && it->first == key) return it;
    }
    return Map::end();
  }
  // Another name for Peek used by some callers; derived queues override Peek.
  iterator FindFirst() { return Peek(); }

  const char* name;  // the owner thread's name; not owned

 protected:
  // The queue's lock, set up again when it has been deleted.
  CLockSection& Lock() {
    if (queueLock.initialised != 1) queueLock.Init();
    return queueLock;
  }

  CLockSection queueLock{true};
};

class CMessageQueue : public MessageQueue<CMsgObject> {
 public:
  using MessageQueue<CMsgObject>::MessageQueue;
};

}  // namespace ulvo
