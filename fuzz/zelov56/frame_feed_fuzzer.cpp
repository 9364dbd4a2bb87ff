// Feeds a recording's frame data to the download's frame loop in data replies of the sizes the
// input gives (two bytes each, 0 allowed). Every frame handed on must be the whole frame at its
// place in the data, in order, never more than the total, and all of them once the data are in.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zelov56/FcDL/FcFrameFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t frameBytes = size_t{data[0]} % 97 + 1;
  const int32_t total = data[1] % 40;
  data += 2;
  size -= 2;
  // The frame data: frame k is frameBytes bytes of value k, then one frame's worth more.
  std::vector<uint8_t> stream((size_t(total) + 1) * frameBytes);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i / frameBytes);
  int32_t seen = 0;
  zelov56::CFcFrameFeed feed(frameBytes, total, [&](const uint8_t* frame) {
    for (size_t i = 0; i < frameBytes; ++i)
      if (frame[i] != static_cast<uint8_t>(seen)) std::abort();
    ++seen;
  });
  size_t at = 0;
  for (size_t i = 0; i + 1 < size && at < stream.size(); i += 2) {
    const size_t reply = std::min<size_t>((size_t{data[i]} << 8 | data[i + 1]) % 700, stream.size() - at);
    std::vector<uint8_t> copy(stream.begin() + long(at), stream.begin() + long(at + reply));
    const int32_t taken = feed.Add(copy.data(), copy.size());
    at += reply;
    if (taken != seen || taken > total) std::abort();
    if (taken < total && static_cast<size_t>(taken) * frameBytes + feed.Pending() != at) std::abort();
  }
  if (at >= size_t(total) * frameBytes && seen != total) std::abort();
  return 0;
}
