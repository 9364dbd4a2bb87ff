// The size, placement and copy rules of the recorded-file converter.
#include <cstring>
#include <vector>

#include "fcdl/PkvFcBase.h"

namespace fcdl {

bool IsMonochromeFcOutput(int32_t t) { return t == 1 || t == 3 || t == 7 || t == 10; }
bool IsRawFcOutput(int32_t t) { return t == 6 || t == 7 || t == 8; }

uint16_t MirrorForRotation(uint16_t flip, int rotation) {
  if (rotation != 90 && rotation != 270) return flip;
  const uint16_t swapped = static_cast<uint16_t>(((flip & 1u) << 1) | ((flip >> 1) & 1u));
  return static_cast<uint16_t>((flip & ~3u) | swapped);
}

FcPlacement PlaceOnSurface(uint16_t flip, int32_t w, int32_t h) {
  switch (flip & 3u) {
    case 1: return {0, h - 1, w, -h};
    case 2: return {w - 1, 0, -w, h};
    case 3: return {w - 1, h - 1, -w, -h};
    default: return {0, 0, w, h};
  }
}

void ResizedFcSize(uint32_t resizeType, int32_t w, int32_t h, int32_t& ow, int32_t& oh) {
  const int32_t d = resizeType == 1 ? 2 : resizeType == 2 ? 4 : 1;
  ow = w / d;
  oh = h / d;
}

bool GetWorkBufferLayout(int32_t fileType, FcWorkBufferLayout& l) {
  switch (fileType) {
    case 6: l = {0, 1, 2, false}; return true;
    case 7: l = {4, 1, 2, true}; return true;
    case 8: l = {6, 3, 6, true}; return true;
    default: return false;
  }
}

void StretchCopy24(const uint8_t* src, int32_t sw, int32_t sh, size_t srcStride, uint8_t* dst, int32_t dw,
                   int32_t dh, size_t dstStride, const FcPlacement& p) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const bool flipX = p.width < 0, flipY = p.height < 0;
  // The source byte of every output column, worked out once per picture.
  thread_local std::vector<size_t> column;
  column.resize(size_t(dw));
  for (int32_t ox = 0; ox < dw; ++ox)
    column[size_t(ox)] = size_t(int64_t(flipX ? dw - 1 - ox : ox) * sw / dw) * 3;
  // Picture coordinates run top first; the DIB rows bottom first.
  for (int32_t oy = 0; oy < dh; ++oy) {
    const int32_t sy = static_cast<int32_t>(int64_t(flipY ? dh - 1 - oy : oy) * sh / dh);
    const uint8_t* in = src + size_t(sh - 1 - sy) * srcStride;
    uint8_t* out = dst + size_t(dh - 1 - oy) * dstStride;
    for (int32_t ox = 0; ox < dw; ++ox, out += 3) {
      const uint8_t* from = in + column[size_t(ox)];
      out[0] = from[0], out[1] = from[1], out[2] = from[2];
    }
  }
}

}  // namespace fcdl
