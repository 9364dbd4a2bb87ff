#pragma once
// The general image loader of the still-image documents: any picture file the platform's image
// readers decode, as a 24-bit bitmap.

#include <string>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CImageLoader {
 public:
  // The picture as a bottom-up 24-bit bitmap; null when no reader takes the file.
  platform::gdi::BitmapPtr Load(const std::string& path);
};

}  // namespace pelmora
