#pragma once
// Picture files as bitmaps: BMP, JPEG, TIFF, PNG and GIF files, told apart by their first
// bytes. What the programs stamp on frames (the superimpose picture of displays and
// conversions) or show beside a camera image comes through here, and so does the scaling of
// the superimpose picture to its chosen width and its grey form for monochrome output.

#include <string>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

// Largest picture file read (the whole file is read into memory first).
inline constexpr size_t kMaxPictureFileBytes = size_t{256} << 20;

// The picture as a bitmap of its own depth (8-bit grey, 24 or 32 bits); null when the file is
// missing, too large, of another kind or damaged, or its picture is larger than a bitmap may be.
platform::gdi::BitmapPtr LoadPictureFile(const std::string& path);

// Largest side of a scaled picture.
inline constexpr int kMaxPictureSide = 32767;

// The height of a width x height picture drawn targetWidth wide: the ratio computed in single
// precision, the product truncated toward zero. The height itself for a width below 1.
int ScaledPictureHeight(int width, int height, int targetWidth);

// A copy of the picture at width x height, stretched with half-tones; the source stays. Null
// for a side below 1 or above kMaxPictureSide.
platform::gdi::BitmapPtr ScalePicture(platform::gdi::Bitmap& source, int width, int height);

// A 24-bit copy of the picture in grey (Y = (19595 R + 38470 G + 7471 B) >> 16 in all three
// bytes, the filler bytes of each row 0); the source stays. Null when it cannot be made.
platform::gdi::BitmapPtr GreyPicture(platform::gdi::Bitmap& source);

}  // namespace pelmora
