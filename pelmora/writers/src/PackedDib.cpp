#include "pelmora/writers/src/PackedDib.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelmora::detail {

namespace gdi = platform::gdi;

int64_t PackedDibSize(int width, int height, int bitCount) {
  if (width <= 0 || height == 0) return gdi::kInfoHeaderSize;
  const int64_t rows = static_cast<int64_t>(gdi::dibStride(width, bitCount)) * (height < 0 ? -int64_t{height} : height);
  const int64_t table = bitCount <= 8 ? (int64_t{1} << bitCount) * 4 : 0;
  return gdi::kInfoHeaderSize + table + rows;
}

bool ViewDib(const uint8_t* headerBytes, const uint8_t* bits, size_t bitSize, DibView& out) {
  if (headerBytes == nullptr || bits == nullptr) return false;
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(headerBytes);
  if (!gdi::isUsableHeader(h)) return false;
  const size_t stride = gdi::dibStride(h.biWidth, h.biBitCount);
  const uint64_t rows = uint64_t{stride} * static_cast<uint64_t>(h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
  if (rows > bitSize) return false;
  out.header = h;
  out.bits = bits;
  out.stride = stride;
  out.bitsSize = static_cast<size_t>(rows);
  return true;
}

bool ReadPackedDib(const uint8_t* data, size_t size, DibView& out) {
  if (data == nullptr || size < gdi::kInfoHeaderSize) return false;
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(data);
  const uint64_t offset = gdi::kInfoHeaderSize + uint64_t{gdi::colorTableEntries(h)} * 4;
  if (offset > size) return false;
  return ViewDib(data, data + offset, size - static_cast<size_t>(offset), out);
}

void MirrorRows(uint8_t* bits, int width, int height, size_t stride, bool vertical, bool horizontal) {
  if (horizontal)
    for (int y = 0; y < height; ++y) {
      uint8_t* row = bits + static_cast<size_t>(y) * stride;
      for (int a = 0, b = width - 1; a < b; ++a, --b)
        for (int c = 0; c < 3; ++c) std::swap(row[3 * a + c], row[3 * b + c]);
    }
  if (vertical) {
    std::vector<uint8_t> line(stride);
    for (int a = 0, b = height - 1; a < b; ++a, --b) {
      uint8_t* ra = bits + static_cast<size_t>(a) * stride;
      uint8_t* rb = bits + static_cast<size_t>(b) * stride;
      std::memcpy(line.data(), ra, stride);
      std::memcpy(ra, rb, stride);
      std::memcpy(rb, line.data(), stride);
    }
  }
}

void GreyFromRgb(const DibView& view, uint8_t* out, size_t outStride) {
  const int width = view.header.biWidth, height = view.Height();
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = view.bits + static_cast<size_t>(y) * view.stride;
    uint8_t* dst = out + static_cast<size_t>(y) * outStride;
    for (int x = 0; x < width; ++x) dst[x] = src[3 * x];
  }
}

}  // namespace pelmora::detail
