#pragma once
// Packed DIBs as the writers pass them: a 40-byte header, the colour table, then rows padded
// to 4 bytes (bottom-up unless the height is negative). Every size is checked against the
// buffer before a row is touched.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/Dib.h"

namespace pelmora::detail {

// 40 + colour table + padded rows of a picture of that size and depth.
int64_t PackedDibSize(int width, int height, int bitCount);

struct DibView {
  platform::gdi::BITMAPINFOHEADER header;
  const uint8_t* bits = nullptr;
  size_t stride = 0;
  size_t bitsSize = 0;  // stride × height
  int Height() const { return platform::gdi::dibRows(header.biHeight); }
  // Row `top` counted from the top of the picture.
  const uint8_t* Row(int top) const {
    const int memoryRow = header.biHeight > 0 ? Height() - 1 - top : top;
    return bits + static_cast<size_t>(memoryRow) * stride;
  }
};

// Reads the header of a packed DIB and finds its rows; false when the header is unusable or
// the rows do not fit in `size` bytes.
bool ReadPackedDib(const uint8_t* data, size_t size, DibView& out);
// The same for a header and rows held apart.
bool ViewDib(const uint8_t* header, const uint8_t* bits, size_t bitSize, DibView& out);

// Mirrors 24-bit rows in place: upside down and/or left to right.
void MirrorRows(uint8_t* bits, int width, int height, size_t stride, bool vertical, bool horizontal);

// One byte a pixel (the first of each 24-bit pixel) into rows of `outStride` bytes, in the
// picture's own row order.
void GreyFromRgb(const DibView& view, uint8_t* out, size_t outStride);

}  // namespace pelmora::detail
