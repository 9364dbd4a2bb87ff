#include "lkb/ui/MediaSource.h"

#include <QImageReader>

#include "lkb/core/SequenceList.h"
#include "platform/gdi/Bitmap.h"
#include "ulvolib/image/TiffFile.h"

namespace lkb {

bool TSequentialImages::buildList(const std::filesystem::path& file) {
  try {
    files_ = buildSequenceList(file);
  } catch (const std::exception& e) {
    error_ = e.what();
    files_.clear();
    return false;
  }
  current_ = 0;
  return !files_.empty();
}

bool TSequentialImages::readFrame(int index, QImage& frame) {
  if (!valid(index)) return false;
  QImage image;
  if (!loadImage(name(index), image) || image.isNull()) return false;
  frame = image.convertToFormat(QImage::Format_RGB888);
  current_ = index;
  return true;
}

std::string TSequentialImages::frameName(int index) const {
  return valid(index) ? name(index).filename().string() : std::string();
}

namespace {
bool readWith(const std::filesystem::path& file, const char* format, QImage& frame) {
  QImageReader reader(QString::fromStdString(file.string()), format);
  reader.setDecideFormatFromContent(false);
  return reader.read(&frame);  // the first image of a file with several
}
}  // namespace

bool TBmpImages::loadImage(const std::filesystem::path& f, QImage& out) {
  return readWith(f, "bmp", out);
}
bool TJpgImages::loadImage(const std::filesystem::path& f, QImage& out) {
  return readWith(f, "jpeg", out);
}
// The image library's TIFF reader: the first image of the file, as 24-bit colour.
bool TTiffImages::loadImage(const std::filesystem::path& f, QImage& out) {
  try {
    ulvo::TiffFile tiff;
    if (!tiff.Read(f.string(), 1)) return false;  // samples in the bitmap's BGR order
    const platform::gdi::BitmapPtr bitmap = tiff.CreateBitmap();
    if (!bitmap || bitmap->dib().empty()) return false;
    platform::gdi::Dib converted;
    const platform::gdi::Dib* dib = &bitmap->dib();
    if (dib->bitCount() != 24) {
      converted = dib->convertTo(24);
      dib = &converted;
    }
    QImage image(dib->width(), dib->height(), QImage::Format_RGB888);
    for (int y = 0; y < dib->height(); ++y) {
      const uint8_t* src = dib->scanLine(y);
      uchar* dst = image.scanLine(y);
      for (int x = 0; x < dib->width(); ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
    }
    out = std::move(image);
    return true;
  } catch (...) {  // the library's own errors included
    return false;
  }
}

std::unique_ptr<TSequentialImages> makeSequence(MediaKind kind) {
  switch (kind) {
    case MediaKind::Bmp: return std::make_unique<TBmpImages>();
    case MediaKind::Jpeg: return std::make_unique<TJpgImages>();
    case MediaKind::Tiff: return std::make_unique<TTiffImages>();
    default: return nullptr;
  }
}

}  // namespace lkb
