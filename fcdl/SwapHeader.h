#pragma once
// The byte-order conversion of a header block in place.

#include <cstddef>
#include <cstdint>

namespace fcdl {

// Converts the numbers of a header between its file byte order and the host's, in place: the
// 32-bit fields at 4, 16, 24 and 44, the 64-bit file length at 8, the six 16-bit words at 32 to
// 43 and, for each of the `sections` directory entries, its gap, length and checksum and its
// layout version. The tag at 20, the field at 28, the entry tags and the trailer entry keep
// their bytes, so the conversion is its own inverse. A header whose file order is the host's
// ("MMMM" big-endian, any other tag little-endian) is left alone. Returns whether it converted;
// false, nothing changed, also when `size` bytes cannot hold the directory of `sections`.
bool SwapHeader(uint8_t* header, size_t size, uint32_t sections);

}  // namespace fcdl
