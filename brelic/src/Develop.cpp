// Developing one frame on the board and the luminance of the last frame.
#include <algorithm>
#include <cstring>

#include "brelic/src/Internal.h"

namespace brelic {
namespace {

int32_t readInt32(const void* header, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(header) + offset, sizeof v);
  return v;
}

size_t dibStride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// The three-pixel shift of the four-colour sensor: pixel 6 onward becomes pixel 3 onward,
// the first and last three pixels and the row padding become black.
void shiftRows(uint8_t* bits, int width, int height) {
  const size_t stride = dibStride(width);
  const size_t pixelBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bits + stride * y;
    if (pixelBytes > 18) std::memmove(row + 9, row + 18, pixelBytes - 18);
    std::memset(row, 0, std::min<size_t>(9, pixelBytes));
    const size_t tail = pixelBytes > 9 ? pixelBytes - 9 : 0;
    std::memset(row + tail, 0, stride - tail);
  }
}

}  // namespace
}  // namespace brelic

using namespace brelic;

extern "C" {

BRELIC_API int32_t pcb_rd2dib(int32_t handle, const void* raw, const void* bitmap_header, void* bits) {
  if (handle == 0 || !raw || !bitmap_header || !bits) return kErrArg;
  Handle* h = findHandle(handle);
  if (!h) return kErrArg;
  Context* c = liveContext();
  if (!c) return PCB_ERR_NO_CONTEXT;
  if (readInt32(bitmap_header, 4) != h->rectW || readInt32(bitmap_header, 8) != h->rectH)
    return kErrBitmap;
  // The board's blocks hold frames up to 1280 x 1024 pixels.
  if (!frameFitsBoard(h->width, h->height)) return kErrArg;
  // A rectangle left outside by a later, smaller frame size has nothing to cut from.
  if (h->rectX + h->rectW > h->width || h->rectY + h->rectH > h->height) return kErrArg;
  if (c->current != h->id || h->program) {
    if (const int32_t r = programBoard(*c, *h); r != 0) return r;
  }
  const size_t pixels = static_cast<size_t>(h->width) * h->height;
  std::memcpy(c->inputBlock.address, raw, pixels * 10 / 8);
  if (c->board.convert(c->boardHandle, &c->inputBlock, &c->outputBlock) != 0)
    return PCB_ERR_BOARD_CONVERT;

  // The board gives the whole frame bottom-up without row padding; the bitmap has padded rows.
  const auto* frame = static_cast<const uint8_t*>(c->outputBlock.address);
  auto* out = static_cast<uint8_t*>(bits);
  const size_t frameRow = static_cast<size_t>(h->width) * 3;
  const size_t stride = dibStride(h->rectW);
  const int sourceY = h->height - h->rectH - h->rectY;  // bottom-up row of the rectangle's foot
  for (int j = 0; j < h->rectH; ++j) {
    uint8_t* dst = out + stride * j;
    std::memcpy(dst, frame + frameRow * (sourceY + j) + static_cast<size_t>(h->rectX) * 3,
                static_cast<size_t>(h->rectW) * 3);
    std::memset(dst + static_cast<size_t>(h->rectW) * 3, 0, stride - static_cast<size_t>(h->rectW) * 3);
  }

  // Luminance of the whole frame, rows top-down.
  for (int y = 0; y < h->height; ++y) {
    const uint8_t* p = frame + frameRow * (h->height - 1 - y);
    int16_t* dst = h->luminance.data() + static_cast<size_t>(y) * h->width;
    for (int x = 0; x < h->width; ++x, p += 3)
      dst[x] = static_cast<int16_t>((114 * p[0] + 587 * p[1] + 299 * p[2]) / 1000);
  }
  if (h->code == 4) shiftRows(out, h->rectW, h->rectH);
  return 0;
}

BRELIC_API int32_t pcb_get_ydata(int32_t handle, int32_t width, int32_t height, int16_t* out) {
  Handle* h = handle ? findHandle(handle) : nullptr;
  if (!h || !out) return kErrArg;
  if (width != h->width || height != h->height) return kErrRange;
  std::memcpy(out, h->luminance.data(), static_cast<size_t>(width) * height * sizeof(int16_t));
  return 0;
}

}  // extern "C"
