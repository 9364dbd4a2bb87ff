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

  for (size_t i = 0; i + 2 < bytes; i += 3) std::swap(frame.pixels[i], frame.pixels[i + 2]);

  gdi::Dib dib;
  try {
    dib = gdi::Dib::fromHeader(header, nullptr, nullptr);
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
  // The frame's rows are packed; the bitmap's are padded to four bytes.
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(dib.scanLine(y), frame.pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  return std::make_unique<gdi::Bitmap>(std::move(dib));
}

}  // namespace pelmora
