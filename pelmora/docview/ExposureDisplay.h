#pragma once
// The exposure views of a document's frames. A document that has produced the bitmap of its
// current frame passes it through ApplyExposureDisplay: in display mode 1 (over exposure) or 2
// (exposure colour) the installed converter turns it into that view. The converter hands back
// the bitmap to show: the same one converted in place, or a converted copy (the passed one is
// then released); a frame it cannot convert comes back untouched.

#include <functional>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CLuvexDoc;

using ExposureDisplayConverter =
    std::function<platform::gdi::BitmapPtr(platform::gdi::BitmapPtr bitmap, int mode)>;
// Installed by the exposure colour bar; unset: frames are shown as they are.
ExposureDisplayConverter& CurrentExposureDisplayConverter();

platform::gdi::BitmapPtr ApplyExposureDisplay(const CLuvexDoc& doc, platform::gdi::BitmapPtr bitmap);

}  // namespace pelmora
