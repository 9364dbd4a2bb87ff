// Fingerprints of the JD processor converter under many settings: the developed bitmap and
// every buffer the converter leaves for later calls (demosaic planes, filtered planes, the
// white-balance samples, luminance and colour-difference planes, the automatic white balance),
// over the whole frame borders included, so that speed work cannot move a single value.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/tests/Fingerprint.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

// A textured 10-bit mosaic with noise and a few saturated and black samples.
std::vector<uint16_t> Texture(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-40, 40), pick(0, 150);
  std::vector<uint16_t> s(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = pick(rng);
      int v = 150 + (x * 600) / w + ((x / 5 + y / 7) % 3) * 90 + ((x + y) & 1 ? 60 : -30) + noise(rng);
      if (p == 0) v = 1023;
      if (p == 1) v = 0;
      s[size_t(y) * w + x] = static_cast<uint16_t>(std::clamp(v, 0, 1023));
    }
  return s;
}

struct Case {
  const char* name;
  int conversionClass;
  std::function<void(JdFixtureOptions&)> options;
  std::function<void(BaseFc&)> set;
  uint64_t hash;
};

void Keep(JdFixtureOptions&) {}
void Defaults(BaseFc&) {}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"defaults", 1, Keep, Defaults, 0x5e7e208052b3c18aull},
      {"no interpolation", 0, Keep, Defaults, 0x13d42fb6ced5fdcaull},
      {"turned 90", 1, Keep, [](BaseFc& c) { c.SetRotate(90); }, 0x92bce0375b7b9366ull},
      {"turned 180", 1, Keep, [](BaseFc& c) { c.SetRotate(180); }, 0x33ac9c9f93c009d6ull},
      {"turned 270 from base 90", 1, Keep, [](BaseFc& c) { c.SetBaseRotate(90); c.SetRotate(180); }, 0x92708175a8a1acd6ull},
      {"no low-pass", 1, Keep, [](BaseFc& c) { c.SetEnableLPF(0); }, 0xbc1d27b4a24ab597ull},
      {"enhancement levels", 1, Keep, [](BaseFc& c) { c.SetEnh(6); }, 0xc970c22458bd25e3ull},
      {"enhancement strongest", 1, Keep, [](BaseFc& c) { c.SetEnh(15); }, 0xc970c22458bd25e3ull},
      {"gamma and knee", 1, Keep, [](BaseFc& c) { c.SetGamma(4); c.SetKnee(1); }, 0x9c7216fa1d855959ull},
      {"gain 12 dB", 1, Keep, [](BaseFc& c) { c.SetGain(12); }, 0xef50427a5be406a6ull},
      {"picture settings", 1, Keep, SetPictureSettings, 0x43e93bf33259d7bbull},
      {"tuning values", 1, Keep, [](BaseFc& c) { SetTuningValues(c, 2); }, 0x6108b6dccb2f5fcaull},
      {"white balance gains", 1, Keep,
       [](BaseFc& c) {
         c.SetWB(0);
         c.SetWBGainR(1.3);
         c.SetWBGainB(0.8);
       },
       0x4781d3ee2e9326f7ull},
      {"automatic white balance", 1, Keep, [](BaseFc& c) { c.awbCollect = true; }, 0x5e7e208052b3c18aull},
      {"no fixed-pattern correction", 1, Keep, [](BaseFc& c) { c.SetFpnEnabled(false); }, 0x31a2d1c2ef76c297ull},
      {"no defect correction", 1, Keep, [](BaseFc& c) { c.SetDefectMode(CDefect::kNone); }, 0xa6e2b8afdbabc2fcull},
      {"rectangle", 1, Keep,
       [](BaseFc& c) {
         c.SetConvOffs(8, 6);
         c.SetConvSize(40, 30);
       },
       0x78d52c47ee1a245aull},
      {"rectangle turned 90", 1, Keep,
       [](BaseFc& c) {
         c.SetConvOffs(4, 2);
         c.SetConvSize(48, 36);
         c.SetRotate(90);
       },
       0xe46cbf0a1aa3eebaull},
      {"monochrome", 1, [](JdFixtureOptions& o) { o.colorKind = 1; }, Defaults, 0x8635d9e1ba7e0d8dull},
      {"wide frame", 1,
       [](JdFixtureOptions& o) {
         o.width = 96;
         o.height = 20;
         o.sensorWidth = 100;
         o.sensorHeight = 24;
       },
       [](BaseFc& c) { c.SetRotate(270); }, 0x83708496d9d14c14ull},
      // Tall enough for several bands of rows at 4 threads (the last one short), so that the
      // rows the bands share at their edges are covered upright and turned.
      {"tall frame", 1,
       [](JdFixtureOptions& o) {
         o.width = 48;
         o.height = 150;
         o.sensorWidth = 56;
         o.sensorHeight = 154;
       },
       [](BaseFc& c) { c.SetEnh(6); }, 0xab8cc40e357a6845ull},
      {"tall frame turned 90", 1,
       [](JdFixtureOptions& o) {
         o.width = 40;
         o.height = 160;
         o.sensorWidth = 48;
         o.sensorHeight = 164;
       },
       [](BaseFc& c) { c.SetRotate(90); c.awbCollect = true; }, 0xa150fd43dac59987ull},
  };
  return cases;
}

uint64_t Develop(const Case& k) {
  JdFixtureOptions o;
  k.options(o);
  JdRecording rec(o);
  auto conv = rec.CreateConverter(k.conversionClass);
  k.set(*conv);
  BitmapInfoHeader header;
  conv->GetBitmapInfo(header);
  const size_t bytes = size_t(header.biWidth) * header.biHeight * 3;
  uint64_t h = kFnvStart;
  // Two frames through the same converter: the second development starts from the buffers the
  // first one left.
  for (uint32_t seed : {1u, 2u}) {
    std::vector<uint8_t> bits(bytes + 64, 0xA5);
    conv->SetImage(rec.PackFrame(Texture(o.width, o.height, seed)));
    conv->conv(bits.data());
    h = Fnv(bits, h);
  }
  return FnvOfBuffers(*conv, h);
}

TEST(JdFcFingerprint, EverySettingKeepsItsOutput) {
  RegistryScope registry{false};
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    const uint64_t got = Develop(k);
    EXPECT_EQ(got, k.hash) << std::hex << "0x" << got << "ull";
  }
}

}  // namespace
