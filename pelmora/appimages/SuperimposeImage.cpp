#include "pelmora/appimages/SuperimposeImage.h"

#include <atomic>

#include "pelmora/appimages/PictureFile.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

namespace pg = platform::gdi;

namespace {

std::atomic<CSuperimposeImage*> g_image{nullptr};

pg::BitmapPtr CopyBitmap(const pg::Bitmap* bitmap) {
  if (!bitmap) return nullptr;
  return std::make_unique<pg::Bitmap>(pg::Dib(bitmap->dib()));
}

}  // namespace

CSuperimposeImage* TheSuperimposeImage() { return g_image.load(); }
void SetTheSuperimposeImage(CSuperimposeImage* image) { g_image.store(image); }

CSuperimposeImage::CSuperimposeImage(const ConversionSettings& settings) : settings_(settings) {}

CSuperimposeImage::~CSuperimposeImage() {
  CSuperimposeImage* self = this;
  g_image.compare_exchange_strong(self, nullptr);
}

int CSuperimposeImage::LoadSuperimposeImage(const std::string& path, bool report) {
  Load(path, report);
  return 0;
}

bool CSuperimposeImage::LoadQuietly(const std::string& path) { return Load(path, false); }

bool CSuperimposeImage::Load(const std::string& path, bool report) {
  pg::BitmapPtr loaded = LoadPictureFile(path);
  if (!loaded) {
    if (report && onLoadFailure) onLoadFailure();
    return false;
  }
  std::lock_guard guard(lock_);
  image_ = std::move(loaded);
  colour_.reset();
  grey_.reset();
  RebuildLocked();
  return true;
}

void CSuperimposeImage::RebuildLocked() {
  if (!image_) return;
  colour_ = ScaleSuperimposeBitmap(*image_);
  grey_ = MakeGreyBitmap(ScaleSuperimposeBitmap(*image_));
}

pg::HBITMAP CSuperimposeImage::GetSuperimposeBitmap(bool grey) {
  std::lock_guard guard(lock_);
  RebuildLocked();
  return grey ? grey_.get() : colour_.get();
}

pg::BitmapPtr CSuperimposeImage::CopySuperimposeBitmap(bool grey) {
  std::lock_guard guard(lock_);
  RebuildLocked();
  return CopyBitmap(grey ? grey_.get() : colour_.get());
}

pg::HBITMAP CSuperimposeImage::GetImageBitmap() const {
  std::lock_guard guard(lock_);
  return image_.get();
}

bool CSuperimposeImage::HasImage() const {
  std::lock_guard guard(lock_);
  return image_ != nullptr;
}

void CSuperimposeImage::SetColourBitmap(pg::BitmapPtr bitmap) {
  std::lock_guard guard(lock_);
  colour_ = std::move(bitmap);
}

void CSuperimposeImage::SetGreyBitmap(pg::BitmapPtr bitmap) {
  std::lock_guard guard(lock_);
  grey_ = std::move(bitmap);
}

void CSuperimposeImage::GetSuperimposeTargetSize(int& width, int& height) const {
  int target = 0;
  switch (settings_.spiImgSize) {
    case 0: target = settings_.spiImgSWidth; break;
    case 1: target = settings_.spiImgMWidth; break;
    case 2: target = settings_.spiImgLWidth; break;
    default: return;
  }
  if (width <= 0) return;
  const float ratio = static_cast<float>(static_cast<double>(target) / width);
  height = static_cast<int>(static_cast<double>(height) * ratio);
  width = target;
}

pg::BitmapPtr CSuperimposeImage::ScaleSuperimposeBitmap(pg::Bitmap& source) const {
  int width = source.width();
  int height = source.height();
  GetSuperimposeTargetSize(width, height);
  pg::BitmapPtr scaled = pg::CreateCompatibleBitmap(width, height);
  if (!scaled) return nullptr;
  pg::DC from;
  pg::DC to;
  pg::Bitmap* oldFrom = from.SelectObject(&source);
  pg::Bitmap* oldTo = to.SelectObject(scaled.get());
  to.SetStretchBltMode(pg::HALFTONE);
  to.StretchBlt(0, 0, width, height, &from, 0, 0, source.width(), source.height(), pg::SRCCOPY);
  to.Flush();
  to.SelectObject(oldTo);
  from.SelectObject(oldFrom);
  return scaled;
}

pg::BitmapPtr CSuperimposeImage::MakeGreyBitmap(pg::BitmapPtr source) {
  if (!source) return nullptr;
  const int width = source->width();
  const int height = source->height();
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
  if (pg::GetDIBits(source.get(), 0, static_cast<uint32_t>(height), bits, &info, pg::DIB_RGB_COLORS) == 0) {
    return nullptr;
  }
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
  return grey;  // the source goes with this scope
}

}  // namespace pelmora
