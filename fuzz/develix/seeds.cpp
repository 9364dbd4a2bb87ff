// Frames of 16 x 8 samples for several devices, interpolation and binning types, output
// forms and extras, with a textured mosaic. Small frames keep the fuzzer fast: every input
// develops its frame five times, and most of the corpus keeps the seeds' frame size.

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const uint8_t w = 16, h = 8;
  // Harness device choices 12, 1, 15 and 4: codes 1, 3, 7 and 9.
  for (const uint8_t device : {12, 1, 15, 4}) {
    for (const uint8_t interpolation : {0, 1, 2}) {
      for (const uint8_t binning : {0, 1}) {
        const uint8_t extras = interpolation == 1 ? 0x1F : 0x00;
        Seed s{"dev" + std::to_string(device) + "-i" + std::to_string(interpolation) + "-b" + std::to_string(binning),
               {device, w - 1, h - 1, device == 15 ? uint8_t{12} : uint8_t{10}, interpolation, binning,
                static_cast<uint8_t>(binning ? 3 : 0), 0, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, w - 1, h - 1, extras}};
        if (extras & 1) {  // two defects
          s.bytes.push_back(1);
          for (int i = 0; i < 16 + 8; ++i) s.bytes.push_back(i < 16 ? 0 : static_cast<uint8_t>(3 + i));
        }
        if (extras & 2)
          for (int i = 0; i < 512; ++i) s.bytes.push_back(static_cast<uint8_t>(i));
        if (extras & 4)
          for (int i = 0; i < 788; ++i) s.bytes.push_back(static_cast<uint8_t>(i * 3));
        if (extras & 8)
          for (int i = 0; i < 1024; ++i) s.bytes.push_back(static_cast<uint8_t>(i >> 2)), s.bytes.push_back(static_cast<uint8_t>(i >> 10));
        if (extras & 16)
          for (const uint8_t m : {32, 0, 0, 0, 32, 0, 0, 0, 32}) s.bytes.push_back(m);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const uint16_t v = static_cast<uint16_t>((x * 61 + y * 37 + ((x ^ y) & 1) * 200) % 1024);
            s.bytes.push_back(static_cast<uint8_t>(v)), s.bytes.push_back(static_cast<uint8_t>(v >> 8));
          }
        seeds.push_back(std::move(s));
      }
    }
  }
  return seeds;
}
