#pragma once
// One owned block of zero-filled memory: the base of the image objects. A failed allocation
// leaves no block and a size of 0, and the operation that asked for it reports the failure.

#include <cstdint>
#include <memory>
#include <string>

namespace ulvo {

class MemoryObject {
 public:
  MemoryObject() = default;
  // A zero-filled block of that size; throws std::bad_alloc when it cannot be had.
  explicit MemoryObject(uint64_t bytes);
  // A copy of another object's bytes; throws std::bad_alloc when it cannot be had.
  MemoryObject(const MemoryObject& image);
  MemoryObject& operator=(const MemoryObject&) = delete;
  virtual ~MemoryObject() = default;

  virtual const char* GetRuntimeClassName() const { return "MemoryObject"; }

  // Replaces the block by a zero-filled one of `bytes` bytes. Null, with no block and size 0,
  // when the memory cannot be had or the size does not fit the 32-bit size field.
  uint8_t* Alloc(uint64_t bytes);
  uint8_t* Allocate(uint64_t bytes) { return Alloc(bytes); }
  void Free();

  // Writes the block to a file created anew; false when the file cannot be created or
  // written whole (a partly written file is removed).
  bool SaveToFile(const std::string& path) const;

  uint32_t GetSize() const { return m_nSize; }
  uint8_t* GetData() { return m_pData.get(); }
  const uint8_t* GetData() const { return m_pData.get(); }

  // Moves another object's block into this one (the other is left empty).
  void TakeBlock(MemoryObject& other);

 protected:
  uint32_t m_nSize = 0;
  std::unique_ptr<uint8_t[]> m_pData;
};

}  // namespace ulvo
