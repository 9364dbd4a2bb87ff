#pragma once
// Collected wave blocks carry the trigger time of the first connected camera in their head.

#include <array>
#include <cstdint>
#include <span>

namespace pelmora {

// Copies the eight 32-bit date-time fields, in their order, into the eight 16-bit date-time
// fields of the wave block's head (bytes 16 to 31, little-endian), each narrowed to its low 16
// bits. False (nothing written) for a block shorter than its 32-byte head.
bool CopyTimeToWaveBlock(const std::array<int32_t, 8>& fields, std::span<uint8_t> block);

}  // namespace pelmora
