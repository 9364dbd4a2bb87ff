// Frame decompressors on arbitrary input: the first eight bytes choose the coding, the geometry,
// the depth, the order word and a pixel position; the rest is the stored frame, of whatever
// length. Every operation must stay inside the buffers it is given.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/C8064QvFc.h"

using namespace jd_pkvd_fc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int kind = data[0] % 8;
  const uint16_t width = static_cast<uint16_t>(4 * (data[1] % 65));   // 0..256
  const uint16_t height = static_cast<uint16_t>(8 * (data[2] % 33));  // 0..256
  const int16_t bits = static_cast<int16_t>(data[3] % 14);
  const uint16_t order = static_cast<uint16_t>((data[4] << 8) | data[5]);
  const int x = static_cast<int8_t>(data[6]) * 2, y = static_cast<int8_t>(data[7]) * 2;
  std::vector<uint8_t> stored(data + 8, data + size);

  std::unique_ptr<C8064Fc> d;
  switch (kind) {
    case 0: d = std::make_unique<C8064Fc>(width, height); break;
    case 1: d = std::make_unique<C8064T4Fc>(width, height); break;
    case 2:
      d = std::make_unique<C8064F2Fc>(bits);
      d->SetWidth(width);
      d->SetHeight(height);
      break;
    case 3: d = std::make_unique<C8064Qv1Fc>(bits, width, height, 10 + 2 * (order & 1), order); break;
    case 4: d = std::make_unique<C8064Qv2Fc>(bits, width, height, 12, order); break;
    case 5: d = std::make_unique<C8064Qv5P1V1Fc>(bits, width, height, 10, order); break;
    case 6: d = std::make_unique<C8064Qv5B1S4Fc>(bits, width, height, 10, order); break;
    default: d = std::make_unique<C8064Wk1Fc>(bits, width, height, 10, order); break;
  }
  // A sample buffer one short of the frame half of the time.
  const size_t pixels = size_t{width} * height;
  std::vector<int16_t> samples(pixels > 0 && (order & 2) ? pixels - 1 : pixels);
  d->Decompress(samples, stored);
  d->DecompressPlain(samples, stored);
  d->GetPixel(x, y, stored);
  d->SetPixel(stored, x, y, order);
  std::vector<uint8_t> target(stored.size() / 2);
  d->CopyRect({x, y, x + 31, y + 7}, target, stored);
  std::vector<uint16_t> words(samples.size());
  d->Pack(stored, words);
  return 0;
}
