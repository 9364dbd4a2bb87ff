#pragma once
// The checksum of recorded files: CRC-32/MPEG-2 (polynomial 0x04C11DB7, most significant bit
// first, register preset to 0xFFFFFFFF, no reflection, no final inversion). The result is the
// register with its four bytes reversed; that reversed value is what the files store.

#include <cstddef>
#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

// Reversed CRC register over `length` bytes; 0xFFFFFFFF for an empty range. Folds with
// carry-less multiplication where the processor has it, else works through tables; both
// forms give the same result.
uint32_t Crc32Mpeg2(const void* data, size_t length);
// The table form alone (what processors without carry-less multiplication run).
uint32_t Crc32Mpeg2Table(const void* data, size_t length);

inline uint32_t Crc32Mpeg2(std::span<const uint8_t> bytes) {
  return Crc32Mpeg2(bytes.data(), bytes.size());
}

}  // namespace jd_pkvd_fc
