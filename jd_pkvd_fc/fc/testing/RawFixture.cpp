#include "jd_pkvd_fc/fc/testing/RawFixture.h"

namespace jd_pkvd_fc::testing {

RawRecording::RawRecording(const RawOptions& given) : options(given) {
  if (options.frames.empty())
    options.frames = {std::vector<uint8_t>(size_t(options.width) * options.height, 100)};
  const RawOptions& o = options;
  const uint32_t frameBytes = static_cast<uint32_t>(o.width * o.height);
  RecordBuilder header(256);
  header.Chars(0, "veyRAWIM")
      .Chars(8, "MMMM")
      .Chars(20, o.deviceType)
      .BE32(24, 256)
      .BE32(28, o.firstFrame)
      .BE32(32, static_cast<uint32_t>(o.frames.size()))
      .BE32(36, static_cast<uint32_t>(o.width))
      .BE32(40, static_cast<uint32_t>(o.height))
      .BE32(44, frameBytes)
      .U8(49, o.monochrome ? 1 : 0);
  std::vector<uint8_t> bytes = header.Build();
  for (const auto& f : o.frames) bytes.insert(bytes.end(), f.begin(), f.end());
  path = dir.File("raw.raw");
  WriteFile(path, bytes);
}

std::vector<uint8_t> RawRecording::Mosaic(const std::vector<std::array<uint8_t, 3>>& bars) const {
  const RawOptions& o = options;
  std::vector<uint8_t> s(size_t(o.width) * o.height);
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) {
      const auto& c = bars[size_t(x) * bars.size() / size_t(o.width)];
      const int site = 2 * (y & 1) + ((x + 1) & 1);  // column phase 1, row phase 0
      s[size_t(y) * o.width + x] = o.monochrome ? c[1] : (site == 0 ? c[0] : (site == 3 ? c[2] : c[1]));
    }
  return s;
}

}  // namespace jd_pkvd_fc::testing
