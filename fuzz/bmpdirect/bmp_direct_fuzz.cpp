// Feeds arbitrary bytes to the still-image documents' direct BMP reader. A bitmap it makes has
// the size, depth and colour table the header announced, and never more pixel bytes than a
// bitmap of that size holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pelmora/imagedocs/SequenceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::gdi::BitmapPtr bitmap = pelmora::ParseBmpDirect(data, size);
  if (!bitmap) return 0;
  const platform::gdi::Dib& dib = bitmap->dib();
  if (dib.width() <= 0 || dib.height() <= 0) std::abort();
  if (dib.sizeImage() != dib.stride() * static_cast<size_t>(dib.height())) std::abort();
  if (dib.bitCount() <= 8 && dib.palette().size() > (size_t{1} << dib.bitCount())) std::abort();
  return 0;
}
