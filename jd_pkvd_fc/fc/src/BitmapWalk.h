#pragma once
// Where the processor converters put a developed pixel: the developed rectangle (rows from
// the top, columns from the left) walked into a 24-bit bottom-up bitmap turned by an angle,
// whose rows are BaseFc::BitmapStride bytes long.

#include <cstddef>

#include "jd_pkvd_fc/fc/BaseFc.h"

namespace jd_pkvd_fc {

struct BitmapWalk {
  // For a rectangle of `width` x `height` pixels turned by `angle` (0, 90, 180 or 270; any
  // other value as 0).
  BitmapWalk(int angle, int width, int height) {
    const bool turned = angle == 90 || angle == 270;
    bitmapWidth = turned ? height : width;
    bitmapRows = turned ? width : height;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(BaseFc::BitmapStride(bitmapWidth));
    const ptrdiff_t w = width, h = height;
    switch (angle) {
      case 90: start = (w - 1) * stride + 3 * (h - 1); pixelStep = -stride; rowStep = -3; break;
      case 180: start = 3 * (w - 1); pixelStep = -3; rowStep = stride; break;
      case 270: start = 0; pixelStep = stride; rowStep = 3; break;
      default: start = (h - 1) * stride; pixelStep = 3; rowStep = -stride; break;
    }
  }
  // The byte of pixel (row, 0) of the rectangle.
  ptrdiff_t RowStart(int row) const { return start + rowStep * row; }
  // Zeroes the bytes after the pixels of every bitmap row.
  void ClearPadding(uint8_t* bits) const { BaseFc::ClearRowPadding(bits, bitmapWidth, bitmapRows); }

  int bitmapWidth = 0;
  int bitmapRows = 0;
  ptrdiff_t start = 0;      // byte of the rectangle's first pixel
  ptrdiff_t pixelStep = 0;  // bytes from a pixel to the next one of its row
  ptrdiff_t rowStep = 0;    // bytes from a row's first pixel to the next row's
};

}  // namespace jd_pkvd_fc
