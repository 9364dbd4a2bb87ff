// The seeds of a harness that reads BMP files: small pictures of every bit depth the writer
// takes, bottom-up and top-down, with their colour tables, and one packed DIB.

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSeeds.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace gdi = platform::gdi;
  std::vector<Seed> seeds;
  for (const int bits : {1, 4, 8, 16, 24, 32}) {
    for (const int32_t height : {3, -3}) {
      gdi::Dib dib(5, height, bits);
      for (size_t i = 0; i < dib.sizeImage(); ++i) dib.bits()[i] = static_cast<uint8_t>(i * 37 + bits);
      seeds.push_back({std::to_string(bits) + (height < 0 ? "-topdown.bmp" : ".bmp"), gdi::encodeBmp(dib)});
    }
  }
  gdi::Dib packed(4, 2, 8);
  seeds.push_back({"packed-8.dib", packed.toPacked()});
  return seeds;
}
