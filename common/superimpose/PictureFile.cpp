#include "common/superimpose/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora {

namespace pg = platform::gdi;

namespace {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<uint64_t>(size) > kMaxPictureFileBytes) return false;
  data.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), size));
}

pg::BitmapPtr FromBmp(const std::vector<uint8_t>& data) {
  pg::Dib dib;
  if (pg::parseBmp(data.data(), data.size(), dib) != pg::BmpStatus::Ok) return nullptr;
  return std::make_unique<pg::Bitmap>(std::move(dib));
}

pg::BitmapPtr FromJpeg(const std::vector<uint8_t>& data) {
  ulvo::JpegInfo info;
  if (ulvo::JpegReadHeader(data.data(), data.size(), info) != 0) return nullptr;
  const int bits = info.components == 1 ? 8 : 24;
  if (info.width <= 0 || info.height <= 0 || (info.components != 1 && info.components != 3) ||
      info.DibSize() > pg::kMaxDibBytes) {
    return nullptr;
  }
  try {
    pg::Dib dib(info.width, info.height, bits);  // bottom-up, as the decoder writes
    if (dib.sizeImage() < info.DibSize()) return nullptr;
    const ulvo::JpegDecodeResult r =
        ulvo::JpegDecodeFrame(data.data(), data.size(), dib.bits(), dib.sizeImage(), ulvo::kJpegDctIslow);
    if (r.code != 0) return nullptr;
    return std::make_unique<pg::Bitmap>(std::move(dib));
  } catch (const std::exception&) {
    return nullptr;
  }
}

pg::BitmapPtr FromTiff(std::vector<uint8_t>& data) {
  try {
    ulvo::TiffFile tiff;
    if (tiff.Parse(data.data(), data.size(), 1, 1) != 1) return nullptr;
    return tiff.CreateBitmap();
  } catch (const ulvo::ulvoException&) {
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// PNG and GIF pictures, read by the image decoder of the drawing engine once their announced
// size is known to fit a bitmap.
pg::BitmapPtr FromImageDecoder(const std::vector<uint8_t>& data) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() < 1 || size.height() < 1 ||
      pg::dibStride(size.width(), 32) * static_cast<uint64_t>(size.height()) > pg::kMaxDibBytes) {
    return nullptr;
  }
  QImage image;
  if (!reader.read(&image) || image.isNull() || image.size() != size) return nullptr;
  image = image.convertToFormat(QImage::Format_RGB888);
  try {
    pg::Dib dib(image.width(), image.height(), 24);
    for (int y = 0; y < image.height(); ++y) {
      const uchar* from = image.constScanLine(y);
      uint8_t* to = dib.scanLine(y);
      for (int x = 0; x < image.width(); ++x, from += 3, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    }
    return std::make_unique<pg::Bitmap>(std::move(dib));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

pg::BitmapPtr LoadPictureFile(const std::string& path) {
  std::vector<uint8_t> data;
  if (path.empty() || !ReadWholeFile(path, data) || data.size() < 4) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return FromBmp(data);
  if (data[0] == 0xFF && data[1] == 0xD8) return FromJpeg(data);
  if ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)) {
    return FromTiff(data);
  }
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const bool png = data.size() >= 8 && std::equal(kPng, kPng + 8, data.begin());
  const bool gif = data.size() >= 6 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8' &&
                   (data[4] == '7' || data[4] == '9') && data[5] == 'a';
  if (png || gif) return FromImageDecoder(data);
  return nullptr;
}

int ScaledPictureHeight(int width, int height, int targetWidth) {
  if (width < 1) return height;
  const float ratio = static_cast<float>(static_cast<double>(targetWidth) / width);
  return static_cast<int>(static_cast<double>(height) * ratio);
}

pg::BitmapPtr ScalePicture(pg::Bitmap& source, int width, int height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  pg::BitmapPtr scaled = pg::CreateCompatibleBitmap(width, height);
  if (!scaled) return nullptr;
  pg::DC from;
  pg::DC to;
  pg::Bitmap* oldFrom = from.SelectObject(&source);
  pg::Bitmap* oldTo = to.SelectObject(scaled.get());
  to.SetStretchBltMode(pg::HALFTONE);
  const bool drawn = to.StretchBlt(0, 0, width, height, &from, 0, 0, source.width(), source.height(), pg::SRCCOPY);
  to.Flush();
  to.SelectObject(oldTo);
  from.SelectObject(oldFrom);
  return drawn ? std::move(scaled) : nullptr;
}

pg::BitmapPtr GreyPicture(pg::Bitmap& source) {
  const int width = source.width();
  const int height = source.height();
  pg::BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = pg::BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<uint32_t>(pg::dibStride(width, 24) * static_cast<uint64_t>(height));
  void* bits = nullptr;
  pg::BitmapPtr grey = pg::CreateDIBSection(info.bmiHeader, nullptr, &bits);
  if (!grey) return nullptr;
  if (pg::GetDIBits(&source, 0, static_cast<uint32_t>(height), bits, &info, pg::DIB_RGB_COLORS) == 0) return nullptr;
  const size_t stride = pg::dibStride(width, 24);
  auto* row = static_cast<uint8_t*>(bits);
  for (int y = 0; y < height; ++y, row += stride) {
    uint8_t* p = row;
    for (int x = 0; x < width; ++x, p += 3) {
      const uint32_t luma = (p[2] * 19595u + p[1] * 38470u + p[0] * 7471u) >> 16;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(luma);
    }
    for (int i = 0; i < width % 4; ++i) p[i] = 0;
  }
  return grey;
}

}  // namespace pelmora
