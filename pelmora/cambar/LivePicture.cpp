#include "pelmora/cambar/LivePicture.h"

#include <cstring>
#include <limits>

namespace pelmora::cambar {
namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr int32_t kMaxLiveSide = 1 << 15;

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

QImage LivePictureFromDib(const uint8_t* dib, size_t capacity) {
  if (dib == nullptr || (capacity != 0 && capacity < kInfoHeaderBytes)) return {};
  const uint32_t headerSize = ReadU32(dib);
  int32_t width = 0, height = 0;
  uint16_t bitCount = 0;
  std::memcpy(&width, dib + 4, 4);
  std::memcpy(&height, dib + 8, 4);
  std::memcpy(&bitCount, dib + 14, 2);
  const uint32_t compression = ReadU32(dib + 16);
  const uint32_t sizeImage = ReadU32(dib + 20);
  const uint32_t colorsUsed = ReadU32(dib + 32);
  if (headerSize < kInfoHeaderBytes || compression != 0) return {};
  if (width <= 0 || width > kMaxLiveSide || height == 0 || height == std::numeric_limits<int32_t>::min())
    return {};
  const bool bottomUp = height > 0;
  const int64_t rows = bottomUp ? height : -static_cast<int64_t>(height);
  if (rows > kMaxLiveSide) return {};
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) return {};
  const uint64_t colours = bitCount == 8 ? (colorsUsed != 0 ? colorsUsed : 256u) : 0;
  if (colours > 256) return {};
  const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
  const uint64_t pixels = stride * static_cast<uint64_t>(rows);
  const uint64_t imageBytes = sizeImage != 0 ? sizeImage : pixels;
  if (pixels > imageBytes) return {};
  const uint64_t total = headerSize + colours * 4 + pixels;
  if (capacity != 0 && total > capacity) return {};

  const QImage::Format format = bitCount == 8    ? QImage::Format_Indexed8
                                : bitCount == 24 ? QImage::Format_BGR888
                                                 : QImage::Format_RGB32;
  QImage picture(width, static_cast<int>(rows), format);
  if (picture.isNull()) return {};
  const uint8_t* table = dib + headerSize;
  if (bitCount == 8) {
    QList<QRgb> palette(static_cast<qsizetype>(colours));
    for (uint64_t i = 0; i < colours; ++i) {
      const uint8_t* q = table + i * 4;  // blue, green, red, reserved
      palette[static_cast<qsizetype>(i)] = qRgb(q[2], q[1], q[0]);
    }
    picture.setColorTable(palette);
  }
  const uint8_t* bits = table + colours * 4;
  const size_t rowBytes = static_cast<size_t>(width) * (bitCount / 8);
  for (int64_t y = 0; y < rows; ++y) {
    const int64_t source = bottomUp ? rows - 1 - y : y;
    std::memcpy(picture.scanLine(static_cast<int>(y)), bits + static_cast<uint64_t>(source) * stride, rowBytes);
  }
  return picture;
}

platform::gdi::BitmapPtr BitmapFromPicture(const QImage& picture) {
  if (picture.isNull()) return nullptr;
  const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
  platform::gdi::BitmapPtr bitmap = platform::gdi::CreateCompatibleBitmap(rgb.width(), rgb.height());
  if (!bitmap || bitmap->bits() == nullptr) return nullptr;
  // The drawing bitmap is 32 bits and bottom-up.
  const size_t rowBytes = static_cast<size_t>(rgb.width()) * 4;
  const int rows = rgb.height();
  for (int y = 0; y < rows; ++y)
    std::memcpy(bitmap->bits() + static_cast<size_t>(rows - 1 - y) * rowBytes, rgb.constScanLine(y), rowBytes);
  return bitmap;
}

}  // namespace pelmora::cambar
