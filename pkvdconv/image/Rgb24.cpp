#include "pkvdconv/image/Rgb24.h"

#include <cstring>

namespace pkvdconv {

namespace {

inline size_t Row(int32_t width) { return static_cast<size_t>(width) * 3; }
inline size_t Stride(int32_t width) { return (Row(width) + 3) & ~size_t{3}; }

inline void CopyPixel(uint8_t* d, const uint8_t* s) {
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

}  // namespace

int CropRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height, int32_t left, int32_t top,
              int32_t right, int32_t bottom) {
  const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
  if (w > width || h > height || left < 0 || top < 0 || w < 0 || h < 0 || right > width || bottom > height)
    return -1;
  for (int64_t k = 0; k < h; ++k)
    std::memcpy(dst + static_cast<size_t>(k) * static_cast<size_t>(w) * 3,
                src + static_cast<size_t>(top + k) * Row(width) + static_cast<size_t>(left) * 3,
                static_cast<size_t>(w) * 3);
  return 0;
}

int RotateRgb24(uint8_t* dst, const uint8_t* src, int angle, int32_t width, int32_t height) {
  const size_t W = static_cast<size_t>(width), H = static_cast<size_t>(height);
  switch (angle) {
    case 90:
      for (size_t i = 0; i < W; ++i)
        for (size_t j = 0; j < H; ++j) CopyPixel(dst + (i * H + j) * 3, src + ((H - 1 - j) * W + i) * 3);
      return 0;
    case 180:
      for (size_t i = 0; i < H; ++i)
        for (size_t j = 0; j < W; ++j) CopyPixel(dst + (i * W + j) * 3, src + ((H - 1 - i) * W + (W - 1 - j)) * 3);
      return 0;
    case 270:
      for (size_t i = 0; i < W; ++i)
        for (size_t j = 0; j < H; ++j) CopyPixel(dst + (i * H + j) * 3, src + (j * W + (W - 1 - i)) * 3);
      return 0;
    default: return -1;
  }
}

void FlipRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
  const size_t row = Row(width);
  for (int32_t k = 0; k < height; ++k)
    std::memcpy(dst + static_cast<size_t>(k) * row, src + static_cast<size_t>(height - 1 - k) * row, row);
}

void MirrorRgb24(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height) {
  const size_t W = static_cast<size_t>(width);
  for (size_t r = 0; r < static_cast<size_t>(height); ++r) {
    const uint8_t* s = src + r * W * 3;
    uint8_t* d = dst + r * W * 3;
    for (size_t j = 0; j < W; ++j) CopyPixel(d + j * 3, s + (W - 1 - j) * 3);
  }
}

void StretchRgb24(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  for (int32_t y = 0; y < dh; ++y) {
    const size_t sy = static_cast<size_t>(int64_t{y} * sh / dh);
    const uint8_t* s = src + sy * Row(sw);
    uint8_t* d = dst + static_cast<size_t>(y) * Row(dw);
    for (int32_t x = 0; x < dw; ++x) CopyPixel(d + static_cast<size_t>(x) * 3, s + static_cast<size_t>(int64_t{x} * sw / dw) * 3);
  }
}

void FillRgb24(uint8_t* dst, int32_t width, int32_t height, uint8_t blue, uint8_t green, uint8_t red) {
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i) {
    dst[3 * i] = blue;
    dst[3 * i + 1] = green;
    dst[3 * i + 2] = red;
  }
}

void BlitRgb24(uint8_t* dst, int32_t dstWidth, int32_t x, int32_t y, const uint8_t* src, int32_t width,
               int32_t height) {
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(dst + (static_cast<size_t>(y + r) * static_cast<size_t>(dstWidth) + static_cast<size_t>(x)) * 3,
                src + static_cast<size_t>(r) * Row(width), Row(width));
}

void UnpackDibRows(uint8_t* dst, const uint8_t* dib, int32_t width, int32_t height) {
  const size_t row = Row(width), stride = Stride(width);
  if (row == stride) {
    std::memcpy(dst, dib, row * static_cast<size_t>(height));
    return;
  }
  for (int32_t r = 0; r < height; ++r) std::memcpy(dst + static_cast<size_t>(r) * row, dib + static_cast<size_t>(r) * stride, row);
}

void PackDibRows(uint8_t* dib, const uint8_t* src, int32_t width, int32_t height) {
  const size_t row = Row(width), stride = Stride(width);
  if (row == stride) {
    std::memcpy(dib, src, row * static_cast<size_t>(height));
    return;
  }
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* d = dib + static_cast<size_t>(r) * stride;
    std::memcpy(d, src + static_cast<size_t>(r) * row, row);
    std::memset(d + row, 0, stride - row);
  }
}

}  // namespace pkvdconv
