#include "pelmora/camdocs/voka/VokaLiveBlock.h"

#include <cstring>
#include <vector>

namespace pelmora {

namespace {

constexpr size_t kVokaWidthOffset = 24;
constexpr size_t kVokaHeightOffset = 26;

uint16_t VokaReadU16(std::span<const uint8_t> block, size_t offset) {
  return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

}  // namespace

bool ReadVokaLiveSize(std::span<const uint8_t> block, VokaLiveSize& size) {
  if (block.size() < kVokaLiveBlockBytes) return false;
  const uint16_t width = VokaReadU16(block, kVokaWidthOffset);
  const uint16_t height = VokaReadU16(block, kVokaHeightOffset);
  if (width == 0 || height == 0) return false;
  if (static_cast<size_t>(width) * height > kVokaLiveBlockMaxPixels) return false;
  size = {width, height};
  return true;
}

size_t VokaBitmapStride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

bool VokaLiveBlockToBgrRows(std::span<const uint8_t> block, uint8_t* rows, size_t stride) {
  VokaLiveSize size;
  if (!ReadVokaLiveSize(block, size) || rows == nullptr || stride < VokaBitmapStride(size.width)) return false;
  const size_t rowBytes = static_cast<size_t>(size.width) * 3;
  const uint8_t* source = block.data() + kVokaLiveBlockHeadBytes;
  for (int y = 0; y < size.height; ++y) {
    uint8_t* out = rows + static_cast<size_t>(y) * stride;
    for (size_t x = 0; x < rowBytes; x += 3) {
      out[x] = source[x + 2];
      out[x + 1] = source[x + 1];
      out[x + 2] = source[x];
    }
    std::memset(out + rowBytes, 0, stride - rowBytes);
    source += rowBytes;
  }
  return true;
}

platform::gdi::BitmapPtr LiveBlockToBitmap(std::span<const uint8_t> block) {
  namespace gdi = platform::gdi;
  VokaLiveSize size;
  if (!ReadVokaLiveSize(block, size)) return nullptr;
  const size_t stride = VokaBitmapStride(size.width);
  std::vector<uint8_t> rows(stride * static_cast<size_t>(size.height));
  if (!VokaLiveBlockToBgrRows(block, rows.data(), stride)) return nullptr;
  auto picture = std::make_unique<gdi::Bitmap>(gdi::Dib(size.width, size.height, 24));
  for (int y = 0; y < size.height; ++y)
    std::memcpy(picture->dib().scanLine(y), rows.data() + stride * static_cast<size_t>(y), stride);
  return picture;
}

}  // namespace pelmora
