#pragma once
// A pool of preallocated items: a vector of slots {used, item}. The owner frees the items with
// Clear before the pool goes (the destructor itself deletes none), so pools whose items are
// owned elsewhere can share the class.

#include <cstddef>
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
    for (size_t i = 0; i < count; ++i) slots_.push_back(Slot{false, new T()});
  }
  // Appends an item made elsewhere (the pool deletes it in Clear).
  void Add(T* item) { slots_.push_back(Slot{false, item}); }
  // Marks the first free slot used and returns its item; null when every slot is used.
  T* Acquire() {
    for (Slot& s : slots_)
      if (!s.used) {
        s.used = true;
        return s.item;
      }
    return nullptr;
  }
  // Marks free the slot holding the item; an item that is not in the pool is ignored.
  void Release(const T* item) {
    for (Slot& s : slots_)
      if (s.item == item) s.used = false;
  }
  void ClearFlags() {
    for (Slot& s : slots_) s.used = false;
  }
  // Deletes every item and empties the pool.
  void Clear() {
    for (Slot& s : slots_) delete s.item;
    slots_.clear();
  }
  bool Contains(const T* item) const {
    for (const Slot& s : slots_)
      if (s.item == item) return true;
    return false;
  }
  size_t Size() const { return slots_.size(); }
  size_t InUse() const {
    size_t n = 0;
    for (const Slot& s : slots_) n += s.used ? 1 : 0;
    return n;
  }
  std::vector<Slot>& Slots() { return slots_; }

 private:
  std::vector<Slot> slots_;
};

}  // namespace ulvo
