#pragma once
// A section record kept as a big-endian byte copy of fixed size; numbers are converted on
// every access and setters store big-endian, so the record can be written back byte for byte.
// Built from a section's bytes, it copies at most what the section holds (the rest stays
// zero), so a short section is never read past its end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jd_pkvd_fc {

class SectionRecord {
 public:
  SectionRecord() = default;
  SectionRecord(size_t size, std::span<const uint8_t> source);

  // Copies `length` bytes from `source` at `offset` into the same offset, bounded by both.
  void CopyRange(std::span<const uint8_t> source, size_t offset, size_t length);

  // Reads outside the record answer 0 and writes outside it are ignored.
  uint8_t U8(size_t offset) const;
  uint16_t U16(size_t offset) const;
  int16_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const;
  bool Bit(size_t offset, int bit) const { return (U32(offset) >> bit) & 1u; }
  // Up to `length` characters at `offset`, ending at the first NUL.
  std::string Text(size_t offset, size_t length) const;

  void PutU8(size_t offset, uint8_t value);
  void PutU16(size_t offset, uint16_t value);
  void PutS16(size_t offset, int16_t value) { PutU16(offset, static_cast<uint16_t>(value)); }
  void PutU32(size_t offset, uint32_t value);

  std::span<const uint8_t> Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }

 private:
  bool Holds(size_t offset, size_t width) const {
    return offset <= m_bytes.size() && width <= m_bytes.size() - offset;
  }
  std::vector<uint8_t> m_bytes;
};

}  // namespace jd_pkvd_fc
