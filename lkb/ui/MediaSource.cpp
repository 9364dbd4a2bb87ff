#include "lkb/ui/MediaSource.h"

#include <QImageReader>

#include "lkb/core/SequenceList.h"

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
bool TTiffImages::loadImage(const std::filesystem::path& f, QImage& out) {
  return readWith(f, "tiff", out);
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
