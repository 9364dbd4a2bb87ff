#pragma once
// The checksum of recorded files: CRC-32/MPEG-2 (polynomial 0x04C11DB7, most significant bit
// first, register preset to 0xFFFFFFFF, no reflection, no final inversion). The result is the
// register with its four bytes reversed; that reversed value is what the files store.

#include <cstddef>
#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

// Reversed CRC register over `length` bytes; 0xFFFFFFFF for an empty range. Folds with
// carry-less multiplication where the processor has it (two blocks at a time where it
// multiplies 256 bits at once), else works through tables; every form gives the same result.
uint32_t Crc32Mpeg2(const void* data, size_t length);

// The running form, for bytes that come in pieces: the register starts at the preset, each
// piece continues it, and the stored value is the register with its bytes reversed.
// Crc32Mpeg2(d, n) == Crc32Mpeg2Value(Crc32Mpeg2Update(kCrc32Mpeg2Preset, d, n)).
inline constexpr uint32_t kCrc32Mpeg2Preset = 0xFFFFFFFFu;
uint32_t Crc32Mpeg2Update(uint32_t crcRegister, const void* data, size_t length);
uint32_t Crc32Mpeg2Value(uint32_t crcRegister);
// The table form alone (what processors without carry-less multiplication run).
uint32_t Crc32Mpeg2Table(const void* data, size_t length);

inline uint32_t Crc32Mpeg2(std::span<const uint8_t> bytes) {
  return Crc32Mpeg2(bytes.data(), bytes.size());
}

}  // namespace jd_pkvd_fc
