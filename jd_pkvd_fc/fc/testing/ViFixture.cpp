#include "jd_pkvd_fc/fc/testing/ViFixture.h"

namespace jd_pkvd_fc::testing {

ViRecording::ViRecording(const ViOptions& given) : options(given) {
  if (options.frames.empty())
    options.frames = {std::vector<uint8_t>(size_t(options.width) * options.height, 80)};
  const ViOptions& o = options;
  const uint32_t v = 0x3200;
  const int32_t last = static_cast<int32_t>(o.frames.size()) - 1;
  RecordBuilder gen(2008);
  gen.CommonHeader("GENP", 2008, "GEN ").Chars(152, o.zr2 ? "vir2" : "Vi  ");
  RecordBuilder play(1680);
  play.CommonHeader("PLAY", 1680, "PLAY").S32(224, 0).S32(228, last).S32(236, 0).S32(240, last);
  // The recording block behind the 48-byte head: current preset at 686, entries from 1240.
  play.BE16(48 + 686, static_cast<uint16_t>(o.matrixPreset));
  if (o.matrixPreset >= 0 && o.matrixPreset < 8) {
    const size_t entry = 48 + 1240 + 24 * size_t(o.matrixPreset);
    for (size_t i = 0; i < 12; ++i) {
      const int c = o.coefficients[i];
      play.U8(entry + 2 * i, c < 0 ? 4 : 0).U8(entry + 2 * i + 1, static_cast<uint8_t>(4 * (c < 0 ? -c : c)));
    }
  }
  RecordBuilder fsz(848);
  fsz.CommonHeader("FSZP", 848, "FSZ ")
      .BE16(54, 30)
      .BE16(116, 0)
      .BE16(118, 0)
      .BE16(120, static_cast<uint16_t>(o.width / 4))
      .BE16(122, static_cast<uint16_t>(o.height));
  for (const auto& [at, byte] : o.playBytes) play.U8(at, byte);
  for (const auto& [at, byte] : o.fszBytes) fsz.U8(at, byte);
  RecordBuilder fpn(80 + size_t(o.width) * o.height);
  fpn.CommonHeader("FPNP", static_cast<uint32_t>(80 + o.width * o.height), "FPN4")
      .BE16(62, static_cast<uint16_t>(o.width))
      .BE16(64, static_cast<uint16_t>(o.height));
  std::vector<uint8_t> fram;
  for (const auto& f : o.frames) fram.insert(fram.end(), f.begin(), f.end());
  PkvdFileBuilder file;
  file.Add("GENP", v, gen.Build())
      .Add("PLAY", v, play.Build())
      .Add("FSZP", v, fsz.Build())
      .Add("FPNP", v, fpn.Build())
      .Add("FRAM", v, std::move(fram));
  path = file.WriteTo(dir.File("vi.pkv"));
}

}  // namespace jd_pkvd_fc::testing
