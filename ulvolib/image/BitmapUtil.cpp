// Bitmap helpers: size, DIB sections and rotation by right angles.

#include "ulvolib/image/BitmapUtil.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace ulvo {

using platform::gdi::Bitmap;
using platform::gdi::BitmapPtr;
using platform::gdi::Dib;

bool GetBitmapSize(const void* bitmap, int& width, int& height) {
  platform::gdi::BITMAP info;
  if (bitmap == reinterpret_cast<const void*>(intptr_t{-1})) return false;
  if (!platform::gdi::GetObject(bitmap, info)) return false;
  width = info.bmWidth;
  height = info.bmHeight;
  return true;
}

BitmapPtr CreateDibSection(platform::gdi::DC*, int width, int height, int bitsPerPixel, void** bits) {
  if (bits) *bits = nullptr;
  if (width < 1 || height < 1 || !platform::gdi::isSupportedBitCount(bitsPerPixel)) return nullptr;
  try {
    auto bitmap = std::make_unique<Bitmap>(Dib(width, height, bitsPerPixel));
    if (bits) *bits = bitmap->bits();
    return bitmap;
  } catch (const std::invalid_argument&) {
    return nullptr;  // too large
  }
}

BitmapPtr CreateBitmapFromDib(platform::gdi::DC*, const platform::gdi::BITMAPINFO* header,
                              const void* pixels, void** bits) {
  if (bits) *bits = nullptr;
  if (!header || !pixels || !platform::gdi::isUsableHeader(header->bmiHeader)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(
      Dib::fromHeader(header->bmiHeader, header->bmiColors, pixels));
  if (bits) *bits = bitmap->bits();
  return bitmap;
}

BitmapPtr CreateDIBitmapFromPackedDib(platform::gdi::DC* dc, const uint8_t* packed, size_t size,
                                      void** bits) {
  namespace gdi = platform::gdi;
  if (bits) *bits = nullptr;
  if (!packed || size < gdi::kInfoHeaderSize) return nullptr;
  const gdi::BITMAPINFOHEADER header = gdi::decodeInfoHeader(packed);
  if (header.biSize != gdi::kInfoHeaderSize || !gdi::isUsableHeader(header)) return nullptr;
  const size_t table = gdi::colorTableEntries(header) * sizeof(gdi::RGBQUAD);
  const int64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  const uint64_t pixels = gdi::dibStride(header.biWidth, header.biBitCount) * static_cast<uint64_t>(rows);
  if (table > size - gdi::kInfoHeaderSize || pixels > size - gdi::kInfoHeaderSize - table) return nullptr;
  // The header and its table as one record (the table follows the header in memory).
  std::vector<uint8_t> info(gdi::kInfoHeaderSize + table);
  std::memcpy(info.data(), packed, info.size());
  return CreateBitmapFromDib(dc, reinterpret_cast<const gdi::BITMAPINFO*>(info.data()), packed + info.size(),
                             bits);
}

BitmapPtr RotateBitmap(platform::gdi::DC*, BitmapPtr bitmap, int angle) {
  if (!bitmap || (angle != 90 && angle != 180 && angle != 270)) return bitmap;
  const Dib& original = bitmap->dib();
  // The pixels as 3-byte values in bottom-up rows.
  Dib converted;
  const bool usable = original.bitCount() == 24 && original.isBottomUp();
  if (!usable) converted = original.convertTo(24);
  const Dib& src = usable ? original : converted;

  const int w = src.width(), h = src.height();
  const int outWidth = angle == 180 ? w : h;
  const int outHeight = angle == 180 ? h : w;
  Dib out(outWidth, outHeight, 24);
  out.setResolution(src.header().biXPelsPerMeter, src.header().biYPelsPerMeter);
  const size_t srcStride = src.stride(), dstStride = out.stride();
  const uint8_t* in = src.bits();
  uint8_t* dst = out.bits();
  // Row y and column x count in memory order (row 0 is the bottom row), in both bitmaps.
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = in + static_cast<size_t>(y) * srcStride;
    for (int x = 0; x < w; ++x) {
      int toRow, toColumn;
      if (angle == 90) toRow = w - 1 - x, toColumn = y;
      else if (angle == 270) toRow = x, toColumn = h - 1 - y;
      else toRow = h - 1 - y, toColumn = w - 1 - x;
      std::memcpy(dst + static_cast<size_t>(toRow) * dstStride + static_cast<size_t>(toColumn) * 3,
                  row + static_cast<size_t>(x) * 3, 3);
    }
  }
  return std::make_unique<Bitmap>(std::move(out));  // the source goes with `bitmap`
}

}  // namespace ulvo
