// Image files of a sequence: BMP files of several depths, TIFF files of each kind the suite
// writes (one with an orientation), and JPEG files of one and two fields.

#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const int bits : {8, 24, 32}) {
    platform::gdi::Dib dib(6, 3, bits);
    for (size_t i = 0; i < dib.sizeImage(); ++i) dib.bits()[i] = static_cast<uint8_t>(i * 7);
    const std::string path = fuzz::TempFolder() + "/seed.bmp";
    platform::gdi::writeBmpFile(path, dib);
    seeds.push_back({"bmp" + std::to_string(bits) + ".bmp", fuzz::FileBytes(path)});
  }
  const struct {
    int samples, bits, orientation;
  } tiffs[] = {{1, 8, 0}, {1, 16, 0}, {3, 24, 4}, {3, 48, 0}};
  for (const auto& t : tiffs) {
    std::vector<uint8_t> data(5 * 3 * 6, 0x3C);
    ulvo::VeyTiffFile tiff;
    tiff.WriteImage(5, 3, t.samples, t.bits, data.data());
    if (t.orientation != 0) tiff.SetOrientation(static_cast<uint16_t>(t.orientation));
    const std::string path = fuzz::TempFolder() + "/seed.tif";
    tiff.Save(path);
    seeds.push_back({"tiff" + std::to_string(t.bits) + ".tif", fuzz::FileBytes(path)});
  }
  platform::gdi::Dib picture(16, 8, 24);
  for (size_t i = 0; i < picture.sizeImage(); ++i) picture.bits()[i] = static_cast<uint8_t>(i * 3);
  ulvo::JpegBlock block;
  uint32_t length = 0;
  if (ulvo::JpegEncodeImage(picture.bits(), 16, 8, block, length, 80, ulvo::kJpegDctIslow) == 0)
    seeds.push_back({"one.jpg", std::vector<uint8_t>(block.begin(), block.begin() + length)});
  if (ulvo::JpegEncodeFields(picture.bits(), 16, 8, block, length, 80, ulvo::kJpegDctIslow, 0) == 0)
    seeds.push_back({"fields.jpg", std::vector<uint8_t>(block.begin(), block.begin() + length)});
  return seeds;
}
