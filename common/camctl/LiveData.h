#pragma once
// Live images of the camera servers on their way from the server's event thread to the reader
// on the user-interface thread: the live-image record, a small pool of records, and the
// two-slot buffer per camera head into which the event sink copies every image and from which
// the reader takes the newest one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"

namespace pelmora {

// One live image: the live-data text of the event (comma-separated fields, the first the head
// number), the image memory (owned by the buffer), and the camera it came from.
class CLiveData {
 public:
  CLiveData() = default;
  virtual ~CLiveData() = default;

  // Field `index` (from 0) of the text split at ','; empty when the text has fewer fields.
  std::string GetField(int index) const;

  std::string text;
  uint8_t* image = nullptr;
  std::string deviceText;
  uint16_t cameraId = 0;
};

// Entries of (in use, item); the items are not owned here: the derived class deletes them
// (Clear deletes every item).
template <class T>
class CRingBuffer {
 public:
  CRingBuffer() = default;
  CRingBuffer(const CRingBuffer&) = delete;
  CRingBuffer& operator=(const CRingBuffer&) = delete;
  virtual ~CRingBuffer() = default;

  // Appends `count` new free items.
  virtual void Create(size_t count) {
    for (size_t i = 0; i < count; ++i) m_entries.emplace_back(false, new T());
  }
  // Takes the first free entry and returns its item; null when every entry is in use.
  T* Acquire() {
    for (auto& [used, item] : m_entries)
      if (!used) {
        used = true;
        return item;
      }
    return nullptr;
  }
  // Frees every entry that holds `item`.
  void Release(const T* item) {
    for (auto& [used, held] : m_entries)
      if (held == item) used = false;
  }
  void Clear() {
    for (auto& entry : m_entries) delete entry.second;
    m_entries.clear();
  }

 protected:
  std::vector<std::pair<bool, T*>> m_entries;
};

// Two slots of fixed capacity, allocated once: the writer's slot receives every image (newer
// images overwrite older ones until the reader takes it); a take hands the writer's slot to the
// reader and moves the writer to the other slot. Every operation runs under the buffer's lock.
class CLiveDataBuff : public CRingBuffer<CLiveData> {
 public:
  CLiveDataBuff(const std::string& deviceText, uint16_t cameraId, size_t capacity);
  ~CLiveDataBuff() override;

  // Copies `size` bytes of `image` (may be null) into the writer's slot and makes it the
  // newest. An image larger than the capacity is dropped (and counted), never copied.
  void Put(const std::string& text, const void* image, size_t size);
  // The newest image not yet taken, or null; `ok` is 0 when the writer was left without a slot.
  CLiveData* TakeLatest(int32_t& ok);
  void GiveBack(CLiveData* item);

  size_t Capacity() const { return capacity_; }
  // Images dropped because they did not fit.
  uint64_t DroppedCount() const { return dropped_.load(); }

 private:
  static constexpr size_t kSlots = 2;
  static constexpr size_t kTextReserve = 256;  // live-data texts are far shorter

  CLiveData* m_latest = nullptr;
  bool m_reading = false;
  std::vector<std::unique_ptr<uint8_t[]>> m_frameBuffers;
  ulvo::CLockSection m_lock{true};
  CLiveData* m_writeSlot = nullptr;
  uint8_t* m_writeBuffer = nullptr;
  size_t capacity_;
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace pelmora
