#pragma once
// A VOKA Eye live frame as a bitmap: the frame's packed 24-bit pixels in R, G, B order become
// a top-down 24-bit DIB.

#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

struct RgbFrame {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;  // width x height pixels of R, G, B, rows without padding
};

// Swaps the frame's pixels in place to B, G, R and returns a top-down 24-bit bitmap of them
// (rows padded to four bytes). Null, frame unchanged, for an empty frame or one whose pixels
// are fewer than width x height x 3 bytes.
platform::gdi::BitmapPtr RgbFrameToBitmap(RgbFrame& frame);

}  // namespace pelmora
