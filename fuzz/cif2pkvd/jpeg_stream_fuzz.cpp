// Feeds arbitrary bytes as a compressed cartridge frame: the first two bytes choose the scale
// value and the frame size, the rest is taken as the entropy-coded data behind the decoder's own
// JPEG header. libjpeg's failures must come back as "no picture", never end the process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cif2pkvd/decode/V2sConv.h"

using namespace cif2pkvd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int scale = data[0] % 100;
  const int width = 16 * (1 + (data[1] & 7)), height = 8 * (1 + (data[1] >> 3 & 7));
  std::vector<uint8_t> stream = V2sConv::BuildHeader(scale, width, height);
  stream.insert(stream.end(), data + 2, data + size);
  const auto picture = V2sConv::DecodeStream(stream, width, height);
  if (picture && (picture->width() != width || picture->height() != height)) std::abort();
  return 0;
}
