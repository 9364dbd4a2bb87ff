// Arbitrary bytes as a coded frame: the segment parser in each of its layouts, the field images
// built from what it found, and the decoder (header first, then the frame when it is small).

#include <cstdint>
#include <vector>

#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ulvo::CJpeg jpeg;
  for (const bool twoScans : {false, true}) {
    if (!jpeg.ParseFrame(data, size, twoScans)) continue;
    std::vector<uint8_t> out(2 * size + 2048);
    jpeg.MakeFieldImage(out.data(), out.size(), 1);
    const size_t n = jpeg.MakeTwoFieldImages(out.data(), out.size(), twoScans);
    ulvo::JpegInfo info;
    if (n > 0 && ulvo::JpegReadHeader(out.data(), n, info) == 0 && info.DibSize() <= (4u << 20)) {
      std::vector<uint8_t> bits(info.DibSize());
      ulvo::JpegDecodeToDib(out.data(), bits.data(), n, ulvo::kJpegDctIfast, bits.size());
    }
  }
  jpeg.ParseTwoImages(data, size);
  ulvo::FindSegment({data, static_cast<uint32_t>(size)}, 0xC4);
  ulvo::JpegInfo info;
  if (ulvo::JpegReadHeader(data, size, info) == 0 && info.DibSize() <= (4u << 20)) {
    std::vector<uint8_t> bits(info.DibSize());
    ulvo::JpegDecode(data, bits.data(), size, ulvo::kJpegDctIslow, bits.size());
    // A destination one byte short is refused, never overrun.
    if (!bits.empty()) ulvo::JpegDecodeImage(data, bits.data(), size, ulvo::kJpegDctFloat, bits.size() - 1);
  }
  (void)ulvo::Unstuff(data, size < 4096 ? size : 4096);
  return 0;
}
