#pragma once
// The size of a recording header, worked out from its first piece: everything in front of the
// data of the first "FRAM" section (the end of the last section when there is none).

#include <cstddef>
#include <cstdint>

namespace fcdl {

// Why a first piece gives no header size.
enum class HeaderFault {
  None,
  TooShort,          // shorter than the fixed header (48 bytes)
  DirectoryMissing,  // shorter than the directory, trailer entry and version list it announces
  BadHeaderLength,   // the header length lies inside the directory
  TooLarge,          // the header would be larger than the caller's limit
};

struct HeaderSize {
  HeaderFault fault = HeaderFault::None;
  uint32_t bytes = 0;     // header bytes to collect
  uint32_t sections = 0;  // directory entries
};

// Reads the header length and the directory of `piece` (still in file byte order) and adds up
// the gaps and lengths up to the first frame section. Nothing outside the `size` bytes is read;
// sums are kept in 64 bits and refused beyond `limit`.
HeaderSize HeaderBytes(const uint8_t* piece, size_t size, uint32_t limit);
// The same, as the header buffer asks it of the first piece it receives: where the first frame
// section starts.
inline HeaderSize FirstFrameOffset(const uint8_t* piece, size_t size, uint32_t limit) {
  return HeaderBytes(piece, size, limit);
}
// A short English text for a fault ("" for None).
const char* HeaderFaultText(HeaderFault fault);

}  // namespace fcdl
