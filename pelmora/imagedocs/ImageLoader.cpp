#include "pelmora/imagedocs/ImageLoader.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace pelmora {

namespace gdi = platform::gdi;

gdi::BitmapPtr CImageLoader::Load(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  const QSize size = reader.size();
  // A picture whose pixels could not fit a bitmap is not decoded at all.
  if (size.isValid() && gdi::dibStride(size.width(), 24) * static_cast<uint64_t>(size.height()) > gdi::kMaxDibBytes)
    return nullptr;
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(QImage::Format_BGR888);
  if (image.isNull() || gdi::dibStride(image.width(), 24) * static_cast<uint64_t>(image.height()) > gdi::kMaxDibBytes)
    return nullptr;
  gdi::BITMAPINFOHEADER header;
  header.biWidth = image.width();
  header.biHeight = image.height();
  header.biBitCount = 24;
  void* bits = nullptr;
  gdi::BitmapPtr bitmap = gdi::CreateDIBSection(header, nullptr, &bits);
  if (!bitmap) return nullptr;
  const size_t rowBytes = static_cast<size_t>(image.width()) * 3;
  for (int y = 0; y < image.height(); ++y) std::memcpy(bitmap->dib().scanLine(y), image.constScanLine(y), rowBytes);
  return bitmap;
}

}  // namespace pelmora
