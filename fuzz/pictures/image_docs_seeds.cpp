// Small frame files of the still-image sequences: BMP of three depths, a colour and a grey
// JPEG, and an uncompressed TIFF.

#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace gdi = platform::gdi;
  std::vector<Seed> seeds;
  gdi::Dib colour(10, 6, 24);
  for (size_t i = 0; i < colour.sizeImage(); ++i) colour.bits()[i] = static_cast<uint8_t>(i * 11);
  seeds.push_back({"frame-24.bmp", gdi::encodeBmp(colour)});
  seeds.push_back({"frame-8.bmp", gdi::encodeBmp(gdi::Dib(7, 5, 8))});
  seeds.push_back({"frame-4-topdown.bmp", gdi::encodeBmp(gdi::Dib(6, -4, 4))});
  ulvo::JpegBlock jpeg;
  uint32_t length = 0;
  if (ulvo::JpegEncodeImage(colour.bits(), colour.width(), colour.height(), jpeg, length, 90, 0) == 0)
    seeds.push_back({"frame.jpg", std::vector<uint8_t>(jpeg.data(), jpeg.data() + length)});
  const std::string tiffPath = fuzz::TempFolder() + "/seed-frame.tif";
  ulvo::VeyTiffFile tiff;
  if (tiff.WriteDib(colour.header(), colour.bits()) && tiff.Save(tiffPath) == 1)
    seeds.push_back({"frame.tif", fuzz::FileBytes(tiffPath)});
  return seeds;
}
