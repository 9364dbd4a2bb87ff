// Small colour and grey JPEG pictures of odd widths, as the writers make them.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "ulvolib/image/JpegCodec.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const int width = 13, height = 7;
  std::vector<uint8_t> bgr(ulvo::JpegDibStride(width, 3) * height);
  for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 29);
  ulvo::JpegBlock image;
  uint32_t length = 0;
  if (ulvo::JpegEncodeImage(bgr.data(), width, height, image, length, 85, ulvo::kJpegDctIslow) == 0)
    seeds.push_back({"colour.jpg", std::vector<uint8_t>(image.data(), image.data() + length)});
  return seeds;
}
