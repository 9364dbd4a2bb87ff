// Bitmap objects and the set of live ones.

#include "platform/gdi/Bitmap.h"

#include <algorithm>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace platform::gdi {
namespace {

std::mutex& liveMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const void*>& live() {
  static std::unordered_set<const void*> set;
  return set;
}

}  // namespace

Bitmap::Bitmap(Dib dib) : dib_(std::move(dib)) {
  std::lock_guard lock(liveMutex());
  live().insert(this);
}

Bitmap::~Bitmap() {
  if (observer_) observer_->bitmapDestroyed(this);
  std::lock_guard lock(liveMutex());
  live().erase(this);
}

bool Bitmap::isBitmap(const void* handle) {
  if (!handle) return false;
  std::lock_guard lock(liveMutex());
  return live().count(handle) != 0;
}

BITMAP Bitmap::object() const {
  BITMAP b;
  b.bmWidth = dib_.width();
  b.bmHeight = dib_.height();
  b.bmWidthBytes = static_cast<int32_t>(dib_.stride());
  b.bmBitsPixel = static_cast<uint16_t>(dib_.bitCount());
  b.bmBits = const_cast<uint8_t*>(dib_.bits());
  return b;
}

BitmapPtr CreateDIBSection(const BITMAPINFOHEADER& header, const RGBQUAD* colors, void** bits) {
  if (bits) *bits = nullptr;
  if (!isUsableHeader(header)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(Dib::fromHeader(header, colors, nullptr));
  if (bits) *bits = bitmap->bits();
  return bitmap;
}

BitmapPtr CreateCompatibleBitmap(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  try {
    return std::make_unique<Bitmap>(Dib(width, height, 32));
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
}

bool GetObject(const void* handle, BITMAP& out) {
  if (!Bitmap::isBitmap(handle)) return false;
  out = static_cast<const Bitmap*>(handle)->object();
  return true;
}

namespace {

bool sameSize(const Bitmap& bitmap, const BITMAPINFOHEADER& h) {
  int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  return h.biWidth == bitmap.width() && height == bitmap.height();
}

// Picture row (from the top) of buffer line `line` of a layout starting at scan line `start`.
int pictureRow(bool bottomUp, int height, uint32_t start, uint32_t line) {
  uint32_t scan = start + line;
  return bottomUp ? height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
}

}  // namespace

int GetDIBits(Bitmap* bitmap, uint32_t startScan, uint32_t scanLines, void* bits,
              BITMAPINFO* info, uint32_t usage) {
  if (!Bitmap::isBitmap(bitmap) || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  const Dib& src = bitmap->dib();
  if (h.biBitCount == 0) h.biBitCount = static_cast<uint16_t>(src.bitCount());
  if (!sameSize(*bitmap, h) || (h.biBitCount != 24 && h.biBitCount != 32 && h.biBitCount != src.bitCount()))
    return 0;
  h.biSize = kInfoHeaderSize;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  const size_t stride = static_cast<size_t>(dibStride(h.biWidth, h.biBitCount));
  h.biSizeImage = static_cast<uint32_t>(stride * static_cast<size_t>(src.height()));
  if (!bits) return src.height();
  if (startScan >= static_cast<uint32_t>(src.height())) return 0;
  scanLines = std::min<uint32_t>(scanLines, static_cast<uint32_t>(src.height()) - startScan);
  if (bitmap->observer()) bitmap->observer()->bitmapRead(bitmap);

  const bool same = h.biBitCount == src.bitCount();
  if (same && src.bitCount() <= 8) {
    h.biClrUsed = src.header().biClrUsed;
    std::memcpy(info->bmiColors, src.palette().data(), src.palette().size() * sizeof(RGBQUAD));
  }
  auto* out = static_cast<uint8_t*>(bits);
  const bool bottomUp = h.biHeight > 0;
  const int outBytes = h.biBitCount / 8;
  for (uint32_t line = 0; line < scanLines; ++line) {
    const int y = pictureRow(bottomUp, src.height(), startScan, line);
    uint8_t* dst = out + static_cast<size_t>(line) * stride;
    const uint8_t* row = src.scanLine(y);
    if (same) {
      std::memcpy(dst, row, src.stride());
      continue;
    }
    std::memset(dst, 0, stride);
    if (src.bitCount() == 24 || src.bitCount() == 32) {
      const int inBytes = src.bitCount() / 8;
      for (int x = 0; x < src.width(); ++x)
        std::memcpy(dst + x * outBytes, row + x * inBytes, 3);
    } else {
      for (int x = 0; x < src.width(); ++x) {
        COLORREF c = src.pixel(x, y);
        dst[x * outBytes] = GetBValue(c);
        dst[x * outBytes + 1] = GetGValue(c);
        dst[x * outBytes + 2] = GetRValue(c);
      }
    }
  }
  return static_cast<int>(scanLines);
}

int SetDIBits(Bitmap* bitmap, uint32_t startScan, uint32_t scanLines, const void* bits,
              const BITMAPINFO* info, uint32_t usage) {
  if (!Bitmap::isBitmap(bitmap) || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  Dib& dst = bitmap->dib();
  if (!isUsableHeader(h) || !sameSize(*bitmap, h)) return 0;
  if (startScan >= static_cast<uint32_t>(dst.height())) return 0;
  scanLines = std::min<uint32_t>(scanLines, static_cast<uint32_t>(dst.height()) - startScan);
  const size_t stride = static_cast<size_t>(dibStride(h.biWidth, h.biBitCount));
  const bool bottomUp = h.biHeight > 0;
  const auto* in = static_cast<const uint8_t*>(bits);
  // The source lines are read through a one-row Dib of the source's depth and table.
  BITMAPINFOHEADER rowHeader = h;
  rowHeader.biHeight = 1;
  Dib row = Dib::fromHeader(rowHeader, info->bmiColors, nullptr);
  for (uint32_t line = 0; line < scanLines; ++line) {
    const int y = pictureRow(bottomUp, dst.height(), startScan, line);
    const uint8_t* src = in + static_cast<size_t>(line) * stride;
    if (h.biBitCount == dst.bitCount() && (dst.bitCount() > 8 || row.palette() == dst.palette())) {
      std::memcpy(dst.scanLine(y), src, dst.stride());
      continue;
    }
    std::memcpy(row.bits(), src, stride);
    for (int x = 0; x < dst.width(); ++x) dst.setPixel(x, y, row.pixel(x, 0));
  }
  if (bitmap->observer()) bitmap->observer()->bitmapWritten(bitmap);
  return static_cast<int>(scanLines);
}

}  // namespace platform::gdi
