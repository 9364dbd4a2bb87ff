// Feeds arbitrary bytes to the BMP file and packed-DIB readers; whatever they accept must hold
// together (sizes consistent with the header) and survive a write and a second read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/BmpFile.h"

using namespace platform::gdi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Dib dib;
  if (parseBmp(data, size, dib) == BmpStatus::Ok) {
    if (dib.sizeImage() != dib.stride() * static_cast<size_t>(dib.height())) std::abort();
    std::vector<uint8_t> again = encodeBmp(dib);
    Dib back;
    if (parseBmp(again.data(), again.size(), back) != BmpStatus::Ok) std::abort();
  }
  Dib packed;
  if (Dib::fromPacked(data, size, packed)) {
    std::vector<uint8_t> bytes = packed.toPacked();
    Dib back;
    if (!Dib::fromPacked(bytes.data(), bytes.size(), back)) std::abort();
  }
  return 0;
}
