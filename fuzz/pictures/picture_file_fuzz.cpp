// Feeds arbitrary bytes as a picture file (BMP, JPEG or TIFF, chosen by the file's first bytes as
// the loader chooses) and as an options file whose composite-picture section a camera entry
// reads. A picture that loads is no larger than the largest image; composite settings that load
// name a path and a fit.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/appimages/CompositeEntry.h"
#include "common/superimpose/PictureFile.h"
#include "platform/gdi/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string picture = fuzz::MemoryFile(data, size);
  if (picture.empty()) return 0;
  if (platform::gdi::BitmapPtr bitmap = pelmora::LoadPictureFile(picture)) {
    const platform::gdi::Dib& dib = bitmap->dib();
    if (dib.width() <= 0 || dib.height() <= 0 || dib.sizeImage() > platform::gdi::kMaxDibBytes) std::abort();
  }
  pelmora::CTormavexJdTblCmpst entry;
  if (entry.LoadSettings(picture) && entry.imagePath.size() <= 2) std::abort();
  return 0;
}
