#include "pelmora/appimages/SuperimposeImage.h"

#include <atomic>

#include "common/superimpose/PictureFile.h"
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
  builtFromImage_ = false;
  RebuildLocked();
  return true;
}

void CSuperimposeImage::RebuildLocked() {
  if (!image_) return;
  // The bitmaps depend only on the picture and the size it is scaled to: made from this picture
  // for the size the options give now, they are the ones a rebuild would make (the documents
  // ask for them with every frame they draw).
  int width = image_->width();
  int height = image_->height();
  GetSuperimposeTargetSize(width, height);
  const auto madeAt = [&](const pg::BitmapPtr& b) { return b && b->width() == width && b->height() == height; };
  if (builtFromImage_ && madeAt(colour_) && madeAt(grey_)) return;
  colour_ = ScaleSuperimposeBitmap(*image_);
  grey_ = MakeGreyBitmap(ScaleSuperimposeBitmap(*image_));
  builtFromImage_ = true;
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
  builtFromImage_ = false;  // the next ask makes both from the picture again
}

void CSuperimposeImage::SetGreyBitmap(pg::BitmapPtr bitmap) {
  std::lock_guard guard(lock_);
  grey_ = std::move(bitmap);
  builtFromImage_ = false;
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
  height = ScaledPictureHeight(width, height, target);
  width = target;
}

pg::BitmapPtr CSuperimposeImage::ScaleSuperimposeBitmap(pg::Bitmap& source) const {
  int width = source.width();
  int height = source.height();
  GetSuperimposeTargetSize(width, height);
  return ScalePicture(source, width, height);
}

pg::BitmapPtr CSuperimposeImage::MakeGreyBitmap(pg::BitmapPtr source) {
  if (!source) return nullptr;
  return GreyPicture(*source);  // the source goes with this scope
}

}  // namespace pelmora
