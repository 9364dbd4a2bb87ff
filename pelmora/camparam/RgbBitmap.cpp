#include "pelmora/camparam/RgbBitmap.h"

#include <cstring>
#include <stdexcept>

namespace pelmora {

namespace gdi = platform::gdi;

gdi::BitmapPtr RgbFrameToBitmap(RgbFrame& frame) {
  const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
  const size_t bytes = rowBytes * frame.height;
  if (bytes == 0 || frame.pixels.size() < bytes) return nullptr;

  gdi::BITMAPINFOHEADER header;
  header.biWidth = frame.width;
  header.biHeight = -static_cast<int32_t>(frame.height);
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = gdi::BI_RGB;
  header.biSizeImage = static_cast<uint32_t>(((rowBytes + 3) & ~size_t{3}) * frame.height);

  gdi::Dib dib;
  try {
    dib = gdi::Dib::fromHeader(header, nullptr, nullptr);
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
  // Each packed row of the frame is written swapped into the bitmap's padded row, which then
  // goes back over the frame's row (the frame ends up in B, G, R order too).
  for (int y = 0; y < frame.height; ++y) {
    uint8_t* src = frame.pixels.data() + static_cast<size_t>(y) * rowBytes;
    uint8_t* dst = dib.scanLine(y);
    for (size_t x = 0; x < rowBytes; x += 3) {
      dst[x] = src[x + 2];
      dst[x + 1] = src[x + 1];
      dst[x + 2] = src[x];
    }
    std::memcpy(src, dst, rowBytes);
  }
  return std::make_unique<gdi::Bitmap>(std::move(dib));
}

}  // namespace pelmora
