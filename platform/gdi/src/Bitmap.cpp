// Bitmap objects and the set of live ones.

#include "platform/gdi/Bitmap.h"

#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace platform::gdi {
namespace {

std::mutex& liveMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const void*>& live() {
  static std::unordered_set<const void*> set;
  return set;
}

}  // namespace

Bitmap::Bitmap(Dib dib) : dib_(std::move(dib)) {
  std::lock_guard lock(liveMutex());
  live().insert(this);
}

Bitmap::~Bitmap() {
  if (observer_) observer_->bitmapDestroyed(this);
  std::lock_guard lock(liveMutex());
  live().erase(this);
}

bool Bitmap::isBitmap(const void* handle) {
  if (!handle) return false;
  std::lock_guard lock(liveMutex());
  return live().count(handle) != 0;
}

BITMAP Bitmap::object() const {
  BITMAP b;
  b.bmWidth = dib_.width();
  b.bmHeight = dib_.height();
  b.bmWidthBytes = static_cast<int32_t>(dib_.stride());
  b.bmBitsPixel = static_cast<uint16_t>(dib_.bitCount());
  b.bmBits = const_cast<uint8_t*>(dib_.bits());
  return b;
}

BitmapPtr CreateDIBSection(const BITMAPINFOHEADER& header, const RGBQUAD* colors, void** bits) {
  if (bits) *bits = nullptr;
  if (!isUsableHeader(header)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(Dib::fromHeader(header, colors, nullptr));
  if (bits) *bits = bitmap->bits();
  return bitmap;
}

BitmapPtr CreateCompatibleBitmap(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  try {
    return std::make_unique<Bitmap>(Dib(width, height, 32));
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
}

bool GetObject(const void* handle, BITMAP& out) {
  if (!Bitmap::isBitmap(handle)) return false;
  out = static_cast<const Bitmap*>(handle)->object();
  return true;
}

}  // namespace platform::gdi
