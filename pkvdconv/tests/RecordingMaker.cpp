#include "pkvdconv/tests/RecordingMaker.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace pkvdconv::test {

using jd_pkvd_fc::testing::FixtureSection;
using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::RecordBuilder;

namespace {

// 10-bit samples packed 32 to 40 bytes, as the JD family stores them.
std::vector<uint8_t> Pack10(const std::vector<uint16_t>& s) {
  std::vector<uint8_t> out(s.size() / 32 * 40, 0);
  for (size_t g = 0; g < s.size() / 32; ++g) {
    const uint16_t* p = s.data() + 32 * g;
    uint8_t* b = out.data() + 40 * g;
    for (int k = 0; k < 8; ++k) {
      const unsigned a = p[k] & 0x3FF, c = p[8 + k] & 0x3FF, d = p[16 + k] & 0x3FF, e = p[24 + k] & 0x3FF;
      b[k] = static_cast<uint8_t>(a >> 2);
      b[8 + k] = static_cast<uint8_t>(((a & 3) << 6) | (c >> 4));
      b[16 + k] = static_cast<uint8_t>(((c & 15) << 4) | (d >> 6));
      b[24 + k] = static_cast<uint8_t>(((d & 63) << 2) | (e >> 8));
      b[32 + k] = static_cast<uint8_t>(e & 0xFF);
    }
  }
  return out;
}

// A mosaic whose red rises to the right, whose blue rises downwards and whose green moves
// with the frame.
std::vector<uint16_t> Mosaic(int w, int h, int frame) {
  std::vector<uint16_t> s(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int site = 2 * (y % 2) + (x + 1) % 2;
      const int red = 100 + 700 * x / w, blue = 100 + 700 * y / h, green = 150 + (37 * frame + 3 * x) % 500;
      const int v = site == 0 ? red : site == 3 ? blue : green;
      s[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(std::clamp(v, 0, 1023));
    }
  return s;
}

}  // namespace

std::string WriteRecording(const std::string& path, const RecordingSpec& spec) {
  const int w = spec.width, h = spec.height;
  const uint32_t frameBytes = static_cast<uint32_t>(w * h * 10 / 8);
  RecordBuilder gen(576);
  gen.CommonHeader("GENP", 576, "jd_gn_gen").BE32(64, 0x00020305).Chars(80, spec.deviceType).BE16(84, 7).BE16(86, 65);
  RecordBuilder play(1648);
  play.CommonHeader("PLAY", 1648, "jd_gn_com")
      .BE16(144, 12)
      .BE16(160, 2)
      .BE16(168, 1234)
      .BE16(184, 1)
      .BE16(186, 1)
      .BE16(1576, 2)
      .BE16(1584, 4)
      .BE32(1604, 0x00800080u)
      .BE16(1590, 3)
      .BE16(1626, 1)
      .BE32(1632, 5000)
      .Chars(1296, "batch");
  play.BE16(272 + 2, 1).S32(272 + 4, spec.first).S32(272 + 8, spec.last);
  play.S32(272 + 12, spec.first).S32(272 + 16, spec.last);
  play.Stamp(272 + 32, 2024, 3, 5, 6, 7, 8, 9, 0);
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "jd_gn_fsz")
      .BE32(48, spec.frameRate)
      .BE16(52, static_cast<uint16_t>(w))
      .BE16(54, static_cast<uint16_t>(h))
      .BE16(60, static_cast<uint16_t>(w))
      .BE16(62, static_cast<uint16_t>(h))
      .BE32(96, frameBytes)
      .BE32(100, 4);
  RecordBuilder fpn(128);
  fpn.CommonHeader("FPNP", 128, "FPN4");
  RecordBuilder dsp(80);
  dsp.CommonHeader("DSPP", 80, "jd_gn_dsp");
  std::vector<uint8_t> frames;
  frames.reserve(static_cast<size_t>(frameBytes) * static_cast<size_t>(spec.last - spec.first + 1));
  for (int32_t f = spec.first; f <= spec.last; ++f) {
    const std::vector<uint8_t> packed = Pack10(Mosaic(w, h, f - spec.first));
    frames.insert(frames.end(), packed.begin(), packed.end());
  }
  PkvdFileBuilder file;
  file.Add("GENP", 0x10000, gen.Build()).Add("PLAY", 0x10000, play.Build()).Add("FSZP", 0x10000, fsz.Build());
  if (spec.badSectionCrc) {
    FixtureSection bad;
    bad.tag = "FPNP";
    bad.version = 0x10000;
    bad.data = fpn.Build();
    bad.crc = 0x12345678u;
    file.Add(std::move(bad));
  } else {
    file.Add("FPNP", 0x10000, fpn.Build());
  }
  file.Add("DSPP", 0x10000, dsp.Build()).Add("FRAM", 0x10000, std::move(frames));
  return file.WriteTo(path);
}

void GrowFile(const std::string& path, size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::vector<char> zeros(bytes, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

std::string WriteWkRecording(const std::string& path) { return jd_pkvd_fc::server_test::WkFile().WriteTo(path); }

}  // namespace pkvdconv::test
