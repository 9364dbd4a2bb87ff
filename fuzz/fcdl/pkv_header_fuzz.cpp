// Feeds arbitrary bytes as a recording header streamed in pieces: the first two bytes choose
// the piece sizes, the rest is the stream. A damaged header is refused with the control's
// exception; a complete one has received exactly its size, and putting its numbers back into
// the file's order twice leaves the buffer as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fcdl/PkvHedBuf.h"
#include "ulvolib/Utility/ulvoException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  uint32_t state = (uint32_t{data[0]} << 8) | data[1];
  const std::uint8_t* stream = data + 2;
  const size_t length = size - 2;
  fcdl::JdPkvHed header;
  size_t at = 0;
  try {
    while (at < length && !header.IsComplete()) {
      state = state * 1103515245u + 12345u;
      size_t piece = 1 + (state >> 8) % (length - at);
      // Each piece in a buffer of its own size, so a read past it is seen.
      std::vector<std::uint8_t> copy(stream + at, stream + at + piece);
      header.AddData(copy.data(), static_cast<uint32_t>(copy.size()));
      at += piece;
    }
  } catch (const ulvo::ulvoException&) {
    return 0;
  }
  if (!header.IsComplete()) return 0;
  if (header.Received() != header.HeaderSize()) std::abort();
  std::vector<std::uint8_t> before(header.Header(), header.Header() + header.HeaderSize());
  header.RestoreByteOrder();
  header.RestoreByteOrder();
  if (std::memcmp(before.data(), header.Header(), before.size()) != 0) std::abort();
  if (header.blocks) (void)header.blocks->TotalTransferred();
  return 0;
}
