#include "jd_pkvd_fc/pkvd/SectionRecord.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc {

SectionRecord::SectionRecord(size_t size, std::span<const uint8_t> source) : m_bytes(size, 0) {
  CopyRange(source, 0, size);
}

void SectionRecord::CopyRange(std::span<const uint8_t> source, size_t offset, size_t length) {
  if (offset >= m_bytes.size() || offset >= source.size()) return;
  const size_t n = std::min({length, m_bytes.size() - offset, source.size() - offset});
  std::memcpy(m_bytes.data() + offset, source.data() + offset, n);
}

uint8_t SectionRecord::U8(size_t offset) const { return Holds(offset, 1) ? m_bytes[offset] : 0; }

uint16_t SectionRecord::U16(size_t offset) const {
  return Holds(offset, 2) ? LoadBE16(m_bytes.data() + offset) : 0;
}

uint32_t SectionRecord::U32(size_t offset) const {
  return Holds(offset, 4) ? LoadBE32(m_bytes.data() + offset) : 0;
}

std::string SectionRecord::Text(size_t offset, size_t length) const {
  std::string s;
  for (size_t i = 0; i < length && Holds(offset + i, 1) && m_bytes[offset + i] != 0; ++i)
    s.push_back(static_cast<char>(m_bytes[offset + i]));
  return s;
}

void SectionRecord::PutU8(size_t offset, uint8_t value) {
  if (Holds(offset, 1)) m_bytes[offset] = value;
}

void SectionRecord::PutU16(size_t offset, uint16_t value) {
  if (Holds(offset, 2)) StoreBE16(m_bytes.data() + offset, value);
}

void SectionRecord::PutU32(size_t offset, uint32_t value) {
  if (Holds(offset, 4)) StoreBE32(m_bytes.data() + offset, value);
}

}  // namespace jd_pkvd_fc
