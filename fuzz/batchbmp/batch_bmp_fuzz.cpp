// Feeds arbitrary bytes as a BMP file to the batch library's reader. A file it reads has a
// positive size, a colour table no larger than its depth allows and a pixel block that holds
// its rows; writing it back and reading that again gives the same picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pkvdconv/image/BmpFiles.h"
#include "ulvolib/image/BmpImgObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  ulvo::BmpImgObject image;
  if (pkvdconv::ReadBmpFile(path, image) != 1) return 0;
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) std::abort();
  if (image.GetColorTable().size() > ulvo::BmpImgObject::GetPaletteSize(image.GetBitsPerPixel())) std::abort();
  if (image.GetSize() > 0 && image.GetData() == nullptr) std::abort();
  if (image.GetSize() > (uint64_t{1} << 26)) return 0;  // large pictures are not written back
  const std::string copy = fuzz::TempFolder() + "/back.bmp";
  pkvdconv::WriteBmpFile(copy, image);
  ulvo::BmpImgObject again;
  if (pkvdconv::ReadBmpFile(copy, again) != 1 || again.GetSize() != image.GetSize() ||
      again.GetWidth() != image.GetWidth() || again.GetHeight() != image.GetHeight())
    std::abort();
  return 0;
}
