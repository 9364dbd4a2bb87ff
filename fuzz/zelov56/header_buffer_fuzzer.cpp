// Feeds arbitrary bytes to the WK recording-header buffer as a camera delivers them: the first
// byte chooses how the rest is cut into pieces. The buffer must refuse what it cannot take with
// its exception, never take more of a piece than it offers, and once complete hold exactly the
// size its first piece announced, with every located section inside it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zelov56/FcDL/WkPkvdHedBuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Pieces of 1 to 9436 bytes, the first eight times as long (it must hold the directory).
  const size_t step = size_t{data[0]} * 37 + 1;
  ++data;
  --size;
  zelov56::Wk1PkvHed header;
  size_t at = 0;
  try {
    while (at < size && !header.complete) {
      const size_t piece = std::min(at == 0 ? step * 8 : step, size - at);
      const std::vector<uint8_t> copy(data + at, data + at + piece);
      const size_t taken = header.AddData(copy.data(), copy.size());
      if (taken > piece) std::abort();
      if (taken == 0) break;
      at += taken;
    }
  } catch (const zelov56::ulvoException&) {
    return 0;
  }
  if (header.complete) {
    if (header.received != header.expected || at != header.expected) std::abort();
    for (const auto& s : header.sections)
      if (!s.empty() && (s.data() < header.header || s.data() + s.size() > header.header + header.expected))
        std::abort();
  }
  return 0;
}
