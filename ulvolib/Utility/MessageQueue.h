#pragma once
// A priority message queue that a worker thread sleeps on.
//
// Messages are kept by key, smaller key first, and in posting order among equal keys. A post
// marked urgent is filed one key earlier (priority - 1), so it overtakes every message of its own
// priority but none of the priority above. The queue is its own event (the `Event` base): a
// signalling post sets it, and the consumer waits on `handle` and then drains the whole queue,
// since the event does not count messages. Post may be called from any thread; Pop, Count and
// Peek by the consumer. Every operation holds the queue's lock (a CLockSection, re-entrant, so
// that a derived queue can call the base operations while it holds the lock itself); a lock that
// a derived queue has deleted is set up again before its next use.

#include <cstdint>
#include <map>
#include <mutex>

#include "ulvolib/Utility/CLockSection.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MsgObject.h"

namespace ulvo {

template <class T>
class MessageQueue : public Event, protected std::multimap<std::int32_t, T> {
 protected:
  using Map = std::multimap<std::int32_t, T>;

 public:
  using typename Map::const_iterator;
  using typename Map::iterator;
  using Map::end;

  explicit MessageQueue(const char* name = nullptr, int manualReset = 0)
      : Event(manualReset), name(name) {}

  // Discards the messages still queued, then deletes the lock; the Event base closes the event.
  ~MessageQueue() override {
    {
      std::lock_guard guard(Lock());
      Map::clear();
    }
    queueLock.Delete();
  }

  void Post(const T& message, std::int32_t priority, bool signal = true, bool urgent = false) {
    std::lock_guard guard(Lock());
    // Equal keys keep posting order: a multimap inserts behind the elements of the same key.
    Map::emplace(urgent ? priority - 1 : priority, message);
    if (signal) Set();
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
