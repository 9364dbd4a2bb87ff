#pragma once
// Bitmap helpers shared by the main program's documents, writers and controls.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/Bitmap.h"

namespace platform::gdi {
class DC;
}

namespace ulvo {

// False for a null handle, for the handle value −1 and for anything that is no live bitmap;
// otherwise fills width and height.
bool GetBitmapSize(const void* bitmap, int& width, int& height);

// A bottom-up, uncompressed, one-plane DIB section of that size and depth (8-bit and smaller
// depths get a grey colour table); `bits` receives its pixel pointer. Null (and a null pointer)
// for a size below 1 or an unsupported depth. The device context is not needed and may be null.
platform::gdi::BitmapPtr CreateDibSection(platform::gdi::DC* dc, int width, int height,
                                          int bitsPerPixel, void** bits);

// A DIB section made from `header` (followed in memory by its colour table of
// colorTableEntries entries) with the pixel rows copied from `pixels` (stride × |height|
// bytes). Null when the header is unusable or there are no pixels.
platform::gdi::BitmapPtr CreateBitmapFromDib(platform::gdi::DC* dc,
                                             const platform::gdi::BITMAPINFO* header,
                                             const void* pixels, void** bits);
inline platform::gdi::BitmapPtr CreateDIBitmapFromBits(platform::gdi::DC* dc, const platform::gdi::BITMAPINFO* header,
                                                       const void* pixels, void** bits) {
  return CreateBitmapFromDib(dc, header, pixels, bits);
}

// A DIB section from a packed DIB of `size` bytes: the 40-byte header, its colour table
// (biClrUsed entries, or 2 to the power of the bit count when that is 0 and the depth is 8 bits
// or fewer), then the pixel rows. Null when the header is unusable or the bytes hold less than
// it describes.
platform::gdi::BitmapPtr CreateDIBitmapFromPackedDib(platform::gdi::DC* dc, const uint8_t* packed,
                                                     size_t size, void** bits);

// For 90, 180 and 270: a new 24-bit bottom-up DIB section with the picture turned clockwise by
// that angle; the source bitmap is consumed (deleted). Any other angle, or no bitmap, gives the
// source back unchanged. Rows are read with their padding, so every width works.
platform::gdi::BitmapPtr RotateBitmap(platform::gdi::DC* dc, platform::gdi::BitmapPtr bitmap,
                                      int angle);

}  // namespace ulvo
