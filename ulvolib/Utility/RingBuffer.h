#pragma once
// A pool of preallocated items: a vector of slots {used, item}. The owner frees the items with
// Clear before the pool goes (the destructor itself deletes none), so pools whose items are
// owned elsewhere can share the class.
//
// A pool may be shared between threads (a channel and its transport threads take and give back
// frames of one pool): every operation holds the pool's own lock, so taking a slot and giving
// it back are atomic and no slot is ever handed to two takers. Slots() is the exception: it
// hands out the slot list itself, for owners that guard the pool with a lock of their own.

#include <cstddef>
#include <mutex>
#include <vector>

namespace ulvo {

template <class T>
class CRingBuffer {
 public:
  struct Slot {
    bool used = false;
    T* item = nullptr;
  };

  CRingBuffer() = default;
  CRingBuffer(const CRingBuffer&) = delete;
  CRingBuffer& operator=(const CRingBuffer&) = delete;
  ~CRingBuffer() = default;

  // Creates `count` new items and appends them as free slots.
  void Allocate(size_t count) {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < count; ++i) slots_.push_back(Slot{false, new T()});
  }
  // The same under the names the camera transports give it.
  void Create(size_t count) { Allocate(count); }
  void AddItems(size_t count) { Allocate(count); }
  // Appends an item made elsewhere (the pool deletes it in Clear).
  void Add(T* item) {
    std::lock_guard guard(lock_);
    slots_.push_back(Slot{false, item});
  }
  // Marks the first free slot used and returns its item; null when every slot is used.
  T* Acquire() {
    std::lock_guard guard(lock_);
    for (Slot& s : slots_)
      if (!s.used) {
        s.used = true;
        return s.item;
      }
    return nullptr;
  }
  // Marks free the slot holding the item; an item that is not in the pool is ignored.
  void Release(const T* item) {
    std::lock_guard guard(lock_);
    for (Slot& s : slots_)
      if (s.item == item) s.used = false;
  }
  void ClearFlags() {
    std::lock_guard guard(lock_);
    for (Slot& s : slots_) s.used = false;
  }
  // Deletes every item and empties the pool.
  void Clear() {
    std::lock_guard guard(lock_);
    for (Slot& s : slots_) delete s.item;
    slots_.clear();
  }
  bool Contains(const T* item) const {
    std::lock_guard guard(lock_);
    for (const Slot& s : slots_)
      if (s.item == item) return true;
    return false;
  }
  size_t Size() const {
    std::lock_guard guard(lock_);
    return slots_.size();
  }
  size_t InUse() const {
    std::lock_guard guard(lock_);
    size_t n = 0;
    for (const Slot& s : slots_) n += s.used ? 1 : 0;
    return n;
  }
  bool IsAllFree() const { return InUse() == 0; }
  std::vector<Slot>& Slots() { return slots_; }

 private:
  mutable std::mutex lock_;
  std::vector<Slot> slots_;
};

}  // namespace ulvo
