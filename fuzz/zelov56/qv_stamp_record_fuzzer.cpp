// Feeds arbitrary bytes as QV time-stamp records and interleaved frame information: each record
// is loaded and turned into host form (bytes 30 and 31 always end as zero), and the chunks of a
// block are gathered within the bounds the caller guarantees.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zelov56/IF2TT/QvTmsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zelov56::kQvTmsBytes;
  for (size_t at = 0; at + kQvTmsBytes <= size; at += kQvTmsBytes) {
    const zelov56::CQvTmsData record(data + at);
    if (!record.present || record.record[30] != 0 || record.record[31] != 0) std::abort();
  }
  if (size < 4) return 0;
  // The first bytes choose the length, chunk size and block; the rest is the interleaved data.
  const uint32_t length = data[0] % 64;
  const uint32_t chunk = data[1] % 16;
  const uint32_t block = data[2] % 4;
  const uint8_t* source = data + 4;
  const size_t available = size - 4;
  const uint32_t n = chunk ? length / chunk : 0;
  const uint64_t needed = chunk ? uint64_t{length} * block + (2ull * n > 0 ? (2ull * n - 1) * chunk : 0) : length;
  if (needed > available) return 0;
  std::vector<uint8_t> out(length + 1, 0xA5);
  zelov56::ExtractFrameInfoChunks(length, chunk, block, source, out.data());
  if (out[length] != 0xA5) std::abort();
  return 0;
}
