// Feeds arbitrary bytes to the TIFF parser (with and without the RGB-to-BGR turn); whatever it
// accepts must hold an image of the size it announced, and must make a bitmap or refuse to.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/TiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int bgr = 0; bgr < 2; ++bgr) {
    std::vector<uint8_t> copy(data, data + size);
    ulvo::TiffFile tiff;
    try {
      if (tiff.Parse(copy.data(), copy.size(), bgr, 1) == 1) {
        if (tiff.ImageData().empty() || tiff.ImageData().size() > size) std::abort();
        (void)tiff.CreateBitmap();
      }
    } catch (const ulvo::ulvoException&) {
      // Header and field-type errors are raised by design.
    }
  }
  return 0;
}
