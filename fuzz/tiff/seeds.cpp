// TIFF files as the suite writes them: 8-bit grey, 24-bit colour, 16-bit grey and 48-bit
// colour images.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "ulvolib/image/VeyTiffFile.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const auto& [samples, bits] : {std::pair{1, 8}, {3, 24}, {1, 16}, {3, 48}}) {
    std::vector<uint8_t> image(6 * 4 * 6);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 11);
    ulvo::VeyTiffFile tiff;
    const std::string name = std::to_string(bits) + "-bit.tif";
    const std::string path = fuzz::TempFolder() + "/seed-" + name;
    if (tiff.WriteImage(6, 4, samples, bits, image.data()) && tiff.Save(path) == 1)
      seeds.push_back({name, fuzz::FileBytes(path)});
  }
  return seeds;
}
