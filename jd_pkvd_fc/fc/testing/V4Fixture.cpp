#include "jd_pkvd_fc/fc/testing/V4Fixture.h"

#include <cstring>

namespace jd_pkvd_fc::testing {

V4Recording::V4Recording(const V4Options& given) : options(given) {
  if (options.frames.empty())
    options.frames = {std::vector<uint16_t>(size_t(options.width) * options.height, 300)};
  const V4Options& o = options;
  const uint32_t v = 0x40000;
  const int32_t last = static_cast<int32_t>(o.frames.size()) - 1;
  RecordBuilder gen(256);
  gen.CommonHeader("GENP", 256, "GEN ").Chars(68, o.deviceType);
  RecordBuilder play(1024);
  play.CommonHeader("PLAY", 1024, "COM ").BE16(144, static_cast<uint16_t>(o.colorKind));
  for (size_t f : {152, 160, 168}) play.S32(f, 0).S32(f + 4, last);
  play.BE32(448, 500)
      .BE16(452, static_cast<uint16_t>(o.width))
      .BE16(454, static_cast<uint16_t>(o.height))
      .BE16(460, static_cast<uint16_t>(o.width))
      .BE16(462, static_cast<uint16_t>(o.height))
      .BE32(496, static_cast<uint32_t>(o.width * o.height * 2))
      .BE16(504, 10)
      .U8(505, 2);
  PkvdFileBuilder file;
  file.Add("GENP", v, gen.Build()).Add("PLAY", v, play.Build()).Add("PLY0", v, play.Build());
  if (!o.defects.empty()) {
    RecordBuilder dfct(64 + 4 * o.defects.size());
    dfct.CommonHeader("DFCT", static_cast<uint32_t>(64 + 4 * o.defects.size()), "DFCT")
        .BE16(56, static_cast<uint16_t>(o.defects.size()))
        .BE16(62, 64);
    for (size_t i = 0; i < o.defects.size(); ++i)
      dfct.BE16(64 + 4 * i, static_cast<uint16_t>(o.defects[i].x))
          .BE16(66 + 4 * i, static_cast<uint16_t>(o.defects[i].y));
    file.Add("DFCT", v, dfct.Build());
  }
  std::vector<uint8_t> fram;
  for (const auto& f : o.frames) {
    const size_t at = fram.size();
    fram.resize(at + 2 * f.size());
    std::memcpy(fram.data() + at, f.data(), 2 * f.size());  // samples as the host holds them
  }
  file.Add("FRAM", v, std::move(fram));
  path = file.WriteTo(dir.File("v4.pkv"));
}

std::vector<uint16_t> V4Recording::Mosaic(const std::vector<std::array<uint16_t, 3>>& bars) const {
  const V4Options& o = options;
  std::vector<uint16_t> s(size_t(o.width) * o.height);
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) {
      const auto& c = bars[size_t(x) * bars.size() / size_t(o.width)];
      const int site = 2 * (y & 1) + ((x + 1) & 1);
      s[size_t(y) * o.width + x] = site == 0 ? c[0] : (site == 3 ? c[2] : c[1]);
    }
  return s;
}

}  // namespace jd_pkvd_fc::testing
