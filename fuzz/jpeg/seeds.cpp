// Coded frames as the suite writes them: one baseline image and a two-field frame.

#include <cstdint>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "ulvolib/image/JpegCodec.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const int w = 32, h = 16;
  std::vector<uint8_t> bits(ulvo::JpegDibStride(w, 3) * h);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  std::vector<Seed> seeds;
  ulvo::JpegBlock image;
  uint32_t length = 0;
  if (ulvo::JpegEncodeImage(bits.data(), w, h, image, length, 80, ulvo::kJpegDctIslow) == 0)
    seeds.push_back({"frame.jpg", {image.begin(), image.begin() + length}});
  if (ulvo::JpegEncodeFields(bits.data(), w, h, image, length, 60, ulvo::kJpegDctIfast, 0) == 0)
    seeds.push_back({"fields.jpg", {image.begin(), image.begin() + length}});
  return seeds;
}
