// A small BMP, JPEG and TIFF picture, and an options file with a camera's composite setting.

#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/appimages/CompositeEntry.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  platform::gdi::Dib dib(12, 6, 24);
  for (size_t i = 0; i < dib.sizeImage(); ++i) dib.bits()[i] = static_cast<uint8_t>(i * 13);
  seeds.push_back({"picture.bmp", platform::gdi::encodeBmp(dib)});
  seeds.push_back({"grey.bmp", platform::gdi::encodeBmp(platform::gdi::Dib(9, 5, 8))});
  ulvo::JpegBlock jpeg;
  uint32_t length = 0;
  if (ulvo::JpegEncodeImage(dib.bits(), dib.width(), dib.height(), jpeg, length, 90, 0) == 0)
    seeds.push_back({"picture.jpg", std::vector<uint8_t>(jpeg.data(), jpeg.data() + length)});
  const std::string tiffPath = fuzz::TempFolder() + "/seed-picture.tif";
  ulvo::VeyTiffFile tiff;
  if (tiff.WriteDib(dib.header(), dib.bits()) && tiff.Save(tiffPath) == 1) seeds.push_back({"picture.tif", fuzz::FileBytes(tiffPath)});
  const std::string key = pelmora::CTormavexJdTblCmpst().GetCameraKey();
  seeds.push_back(TextSeed("composite.ini", "[COMPOSITE_DISP]\n" + key + "=/pictures/overlay.bmp,Height\n"));
  return seeds;
}
