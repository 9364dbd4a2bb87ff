// Packed live bitmaps: 24-bit bottom-up, 32-bit top-down, 8-bit with a palette and rows that
// need padding, and a header without pixels.

#include <cstring>
#include <string>

#include "fuzz/common/FuzzSeeds.h"

namespace {

std::vector<uint8_t> LiveSeedBitmap(int32_t width, int32_t height, int16_t bits, uint32_t colours) {
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  const uint64_t stride = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32) * 4;
  std::vector<uint8_t> dib(40 + colours * 4 + stride * rows, 0x5A);
  const uint32_t header = 40, compression = 0, image = static_cast<uint32_t>(stride * rows);
  const int16_t planes = 1;
  std::memcpy(dib.data(), &header, 4);
  std::memcpy(dib.data() + 4, &width, 4);
  std::memcpy(dib.data() + 8, &height, 4);
  std::memcpy(dib.data() + 12, &planes, 2);
  std::memcpy(dib.data() + 14, &bits, 2);
  std::memcpy(dib.data() + 16, &compression, 4);
  std::memcpy(dib.data() + 20, &image, 4);
  std::memcpy(dib.data() + 32, &colours, 4);
  return dib;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      {"livepicture_24", LiveSeedBitmap(4, 3, 24, 0)},
      {"livepicture_32_topdown", LiveSeedBitmap(3, -2, 32, 0)},
      {"livepicture_8_padded", LiveSeedBitmap(3, 2, 8, 4)},
      {"livepicture_header_only", std::vector<uint8_t>(40, 0)},
  };
}
