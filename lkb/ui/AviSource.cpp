#include "lkb/ui/AviSource.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/com/activation.h"
#include "reelscope/IAVIFilter.h"

namespace lkb {

namespace com = platform::com;

namespace {
constexpr int kBitmapHeaderBytes = 40;
}

TveyAVI::TveyAVI() { create(); }
TveyAVI::~TveyAVI() {
  if (filter_ && !fileName_.empty()) filter_->Close();
}

void TveyAVI::create() {
  filter_.reset();
  try {
    com::createInstance(reelscope::kVersionIndependentProgId, filter_);
  } catch (...) {
    filter_.reset();
  }
}

bool TveyAVI::open(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  if (!fileName_.empty()) {
    if (filter_) filter_->Close();
    fileName_.clear();
    create();
  }
  if (!filter_) return false;
  try {
    if (com::failed(filter_->put_SoftMJPEG(1)) || com::failed(filter_->Open(file))) return false;
    int32_t w = 0, h = 0, rate = 0, count = 0;
    if (com::failed(filter_->GetImageSize(&w, &h)) || com::failed(filter_->GetFrameRate(&rate)) ||
        com::failed(filter_->GetFrameCount(&count)) || w <= 0 || h <= 0 || count < 0)
      return false;
    width_ = w;
    height_ = h;
    frameRate_ = rate;
    frameCount_ = count;
  } catch (...) {
    return false;
  }
  fileName_ = file;
  return true;
}

bool TveyAVI::rangeTest(int index) const {
  if (!filter_ || fileName_.empty()) return false;
  int32_t begin = 0, end = 0;
  if (com::failed(filter_->GetRange(0, &begin, &end))) return false;
  return begin <= index && index < end;
}

bool TveyAVI::readFrame(int index, QImage& frame) {
  if (!rangeTest(index)) return false;
  try {
    int32_t n = 0;
    if (com::failed(filter_->GetBitmapSize(index, &n)) || n <= kBitmapHeaderBytes) return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(n), 0);
    int32_t capacity = n;
    if (com::failed(filter_->GetBitmap(index, buffer.data(), &capacity))) return false;
    const long b = std::lround(static_cast<double>(n) / width_ / height_);
    // Rows of b bytes per pixel follow the header without padding, bottom-up; the buffer must
    // hold them all.
    const size_t row = static_cast<size_t>(width_) * static_cast<size_t>(b);
    if (b < 3 || kBitmapHeaderBytes + row * height_ > buffer.size()) return false;
    QImage out(width_, height_, QImage::Format_RGB888);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* src = buffer.data() + kBitmapHeaderBytes + row * (height_ - 1 - y);
      uchar* dst = out.scanLine(y);
      for (int x = 0; x < width_; ++x, src += b, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
    }
    frame = std::move(out);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace lkb
