#pragma once
// Live images of the camera servers arrive as packed device-independent bitmaps (header,
// colour table, pixels). The bar shows them as pictures: these helpers turn one into a QImage
// and a QImage into a drawing bitmap a document keeps.

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Bitmap.h"

namespace pelmora::cambar {

// The picture of a packed bitmap of at most `capacity` bytes (0: trust the header's own image
// size, which the controller checked against its buffer). Null for a header that does not
// check out (size, width, height, depth other than 8, 24 or 32 bits, or rows beyond the image
// size).
QImage LivePictureFromDib(const uint8_t* dib, size_t capacity = 0);
// A 32-bit drawing bitmap with the picture's pixels; null for a null picture.
platform::gdi::BitmapPtr BitmapFromPicture(const QImage& picture);

}  // namespace pelmora::cambar
