// Feeds arbitrary bytes down the live path: the first byte picks where the live header ends and
// the second the size of the picture's pieces; the header is read as the live channel reads it
// and, when taken, the rest goes piece by piece into a converter of that size, turned and
// stretched by the last two bytes. A taken size always fits a live buffer, and a picture comes
// out only once every pixel has been converted, with the size the turn gives it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/image/YcConverter.h"
#include "zeloax3/YC/LiveHeader.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t headerSize = std::min<size_t>(size - 4, static_cast<size_t>(data[0]) * 2 + 8);
  const size_t piece = static_cast<size_t>(data[1]) * 4 + 4;
  const int16_t degrees = static_cast<int16_t>((data[size - 2] % 5) * 90);  // 360: no turn
  const bool stretch = data[size - 1] & 1;
  std::vector<uint8_t> header(data + 2, data + 2 + headerSize);
  int32_t width = 0, height = 0;
  const auto result = zeloax3::ReadLiveHeader(header.data(), header.size(), width, height);
  if (result != zeloax3::LiveHeaderResult::kOk) {
    Check(width == 0 && height == 0);
    return 0;
  }
  Check(width >= 2 && width % 2 == 0 && height >= 1);
  Check(uint64_t(width) * uint64_t(height) * 2 <= zeloax3::kLiveBufferBytes);
  // Keep a run short: pictures beyond 64 K pixels are only checked for their size.
  if (uint64_t(width) * uint64_t(height) > 65536) return 0;
  ulvo::YcConverter converter(0);
  converter.SetWidth(width);
  converter.SetHeight(height);
  converter.SetRotation(degrees);
  converter.SetStretch(stretch);
  if (!converter.AllocBuffers(false)) return 0;
  const uint8_t* words = data + 2 + headerSize;
  const size_t available = size - 4 - headerSize;
  for (size_t at = 0; at < available; at += piece) {
    const size_t n = std::min(piece, available - at);
    platform::gdi::BitmapPtr bitmap = converter.AddData(words + at, n, true).bitmap;
    if (!bitmap) continue;
    Check(converter.ConvertedPixels() == uint64_t(width) * uint64_t(height));
    const int32_t h = stretch ? static_cast<int32_t>(int64_t{8} * height / 5) : height;
    const bool turned = degrees == 90 || degrees == 270;
    Check(bitmap->width() == (turned ? h : width));
    Check(bitmap->height() == (turned ? width : h));
  }
  return 0;
}
