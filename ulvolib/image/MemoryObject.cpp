#include "ulvolib/image/MemoryObject.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace ulvo {

MemoryObject::MemoryObject(uint64_t bytes) {
  if (bytes != 0 && !Alloc(bytes)) throw std::bad_alloc();
}

MemoryObject::MemoryObject(const MemoryObject& image) {
  if (image.m_nSize == 0 || !image.m_pData) return;
  if (!Alloc(image.m_nSize)) throw std::bad_alloc();
  std::memcpy(m_pData.get(), image.m_pData.get(), m_nSize);
}

uint8_t* MemoryObject::Alloc(uint64_t bytes) {
  Free();
  if (bytes == 0 || bytes > std::numeric_limits<uint32_t>::max()) return nullptr;
  uint8_t* block = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]();
  if (!block) return nullptr;
  m_pData.reset(block);
  m_nSize = static_cast<uint32_t>(bytes);
  return block;
}

void MemoryObject::Free() {
  m_pData.reset();
  m_nSize = 0;
}

void MemoryObject::TakeBlock(MemoryObject& other) {
  m_pData = std::move(other.m_pData);
  m_nSize = other.m_nSize;
  other.m_nSize = 0;
}

bool MemoryObject::SaveToFile(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = m_nSize == 0 || std::fwrite(m_pData.get(), 1, m_nSize, file) == m_nSize;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace ulvo
