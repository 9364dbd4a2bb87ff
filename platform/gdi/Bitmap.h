#pragma once
// Bitmap objects: what a bitmap handle refers to. A Bitmap owns a Dib; whoever holds the
// BitmapPtr owns the bitmap, and deleting it is deleting the object. A raw Bitmap* plays the
// part of a handle; isBitmap tells whether a handle value names a live bitmap, so that a value
// that came through an integer field is checked before it is used.

#include <cstdint>
#include <memory>

#include "platform/gdi/Dib.h"

namespace platform::gdi {

class Bitmap;

// A device context with the bitmap selected: told before the bitmap's pixels are read or
// written from outside the context, and when the bitmap goes away.
class BitmapObserver {
 public:
  virtual void bitmapDestroyed(Bitmap* bitmap) = 0;
  // Everything drawn must be in the bitmap's pixels now.
  virtual void bitmapRead(Bitmap* bitmap) = 0;
  // The pixels were changed from outside; drawing goes on from them.
  virtual void bitmapWritten(Bitmap* bitmap) = 0;

 protected:
  ~BitmapObserver() = default;
};

// What GetObject reports of a bitmap.
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 1;
  uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};

class Bitmap {
 public:
  explicit Bitmap(Dib dib);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  Dib& dib() { return dib_; }
  const Dib& dib() const { return dib_; }
  int32_t width() const { return dib_.width(); }
  int32_t height() const { return dib_.height(); }
  int bitCount() const { return dib_.bitCount(); }
  // The pixel memory (the DIB section's bits); stays at the same address for the bitmap's life.
  uint8_t* bits() { return dib_.bits(); }
  BITMAP object() const;

  // True when `handle` is a bitmap that exists now.
  static bool isBitmap(const void* handle);

  // Used by device contexts: at most one observer at a time.
  void setObserver(BitmapObserver* observer) { observer_ = observer; }
  BitmapObserver* observer() const { return observer_; }

 private:
  Dib dib_;
  BitmapObserver* observer_ = nullptr;
};

using BitmapPtr = std::unique_ptr<Bitmap>;
using HBITMAP = Bitmap*;

// A DIB section of the header's size, depth and row order, with `colors` as its colour table
// (colorTableEntries(header) entries; null for none) and zeroed pixels. Null when the header is
// unusable (see isUsableHeader). `bits`, when given, receives the pixel pointer (null on failure).
BitmapPtr CreateDIBSection(const BITMAPINFOHEADER& header, const RGBQUAD* colors, void** bits);
// A bitmap for drawing of the given size: 32 bits, bottom-up. Null for a size below 1.
BitmapPtr CreateCompatibleBitmap(int width, int height);
// Fills `out` for a live bitmap; false for null, for any other value, or for a handle that is
// no bitmap.
bool GetObject(const void* handle, BITMAP& out);

// Copies scan lines of the bitmap into `bits`, laid out as info->bmiHeader says: its width and
// absolute height must be the bitmap's, its bit count 24, 32 or the bitmap's own (which also
// fills the colour table after the header); a negative height asks for top-down rows. Scan
// line 0 is the bottom row for a bottom-up layout and the top row for a top-down one; the
// lines land at the start of `bits`. With `bits` null only the header is completed (bit
// count when 0, image size) and the height returned. Returns the lines copied, 0 on failure.
int GetDIBits(Bitmap* bitmap, uint32_t startScan, uint32_t scanLines, void* bits,
              BITMAPINFO* info, uint32_t usage);
// The reverse: copies scan lines laid out as info->bmiHeader says (any depth a Dib holds,
// with its colour table after the header) into the bitmap, converting the depth. The width
// and absolute height must be the bitmap's. Returns the lines copied, 0 on failure.
int SetDIBits(Bitmap* bitmap, uint32_t startScan, uint32_t scanLines, const void* bits,
              const BITMAPINFO* info, uint32_t usage);

}  // namespace platform::gdi
