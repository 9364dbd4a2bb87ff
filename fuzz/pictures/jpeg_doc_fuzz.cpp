// Feeds arbitrary bytes to the JPEG sequence document's own decoder (used when the general image
// loader fails). What it decodes has the rows of the size it reports and is no larger than the
// largest image.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pelmora/imagedocs/JpegDoc.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/image/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0, channels = 0, bits = 0;
  const std::vector<uint8_t> pixels = pelmora::CJpegDoc::Decomp(data, size, width, height, channels, bits);
  if (pixels.empty()) return 0;
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3) || bits != channels * 8) std::abort();
  if (pixels.size() != ulvo::JpegDibStride(width, channels) * static_cast<size_t>(height) ||
      pixels.size() > platform::gdi::kMaxDibBytes)
    std::abort();
  return 0;
}
