#pragma once
// Picture files as bitmaps: BMP, JPEG and TIFF files, told apart by their first bytes. What the
// program stamps on frames or shows beside a camera image comes through here.

#include <string>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

// Largest picture file read (the whole file is read into memory first).
inline constexpr size_t kMaxPictureFileBytes = size_t{256} << 20;

// The picture as a bitmap of its own depth (8-bit grey, 24 or 32 bits); null when the file is
// missing, too large, of another kind or damaged, or its picture is larger than a bitmap may be.
platform::gdi::BitmapPtr LoadPictureFile(const std::string& path);

}  // namespace pelmora
