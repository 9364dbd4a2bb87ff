// Fingerprints of the processor converters that share the processor pipeline (QV, WK, raw, pen
// camera, Vi) under many settings: the developed bitmap and every buffer the converter leaves
// for later calls (demosaic and filtered planes, white-balance samples, luminance and
// colour-difference planes, the luminance rows), so that speed work cannot move a single value.
// The values were taken from the plain per-pixel form of the pipeline.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/tests/Fingerprint.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/testing/RawFixture.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A textured frame of w x h samples up to `top`: ramps, blocks, a column pattern, noise and a few
// saturated and black samples.
template <typename T>
std::vector<T> Texture(int w, int h, int top) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-top / 25, top / 25), pick(0, 150);
  std::vector<T> s(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = pick(rng);
      int v = top / 7 + (x * top / 2) / w + ((x / 5 + y / 7) % 3) * (top / 11) + ((x + y) & 1 ? top / 17 : -top / 34) +
              noise(rng);
      if (p == 0) v = top;
      if (p == 1) v = 0;
      s[size_t(y) * w + x] = static_cast<T>(std::clamp(v, 0, top));
    }
  return s;
}

// A converter on its recording with the recording's one frame.
struct Subject {
  std::shared_ptr<void> keep;
  std::unique_ptr<BaseFc> fc;
  std::span<const uint8_t> frame;
};

template <class Recording, class File>
Subject Open(std::shared_ptr<Recording> rec, int frameIndex) {
  auto file = std::make_shared<File>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(1);
  if constexpr (std::is_same_v<File, FcRawRecording>)
    s.frame = file->ReadFrame(frameIndex);
  else
    s.frame = file->ReadFrame(0, frameIndex);
  s.keep = std::make_shared<std::pair<std::shared_ptr<Recording>, std::shared_ptr<File>>>(rec, file);
  return s;
}

Subject QvWk(bool wk) {
  QvWkOptions o;
  o.wk = wk;
  o.deviceType = wk ? "wk1 " : "qv2 ";
  o.obColumns = wk ? 32 : 0;
  o.width = kWidth + o.obColumns;
  o.height = kHeight;
  o.bits = wk ? 10 : 12;
  o.frames = {Texture<uint16_t>(o.width, o.height, wk ? 1023 : 4095)};
  return Open<QvWkRecording, FcRecording>(std::make_shared<QvWkRecording>(o), 0);
}

Subject Raw() {
  RawOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.frames = {Texture<uint8_t>(kWidth, kHeight, 255)};
  return Open<RawRecording, FcRawRecording>(std::make_shared<RawRecording>(o), 1);
}

// The pen camera always shows 240 rows.
Subject Pen() {
  JdFixtureOptions o;
  o.deviceType = "jdp5";
  o.layout = 0x10000;
  o.width = kWidth;
  o.height = 240;
  o.sensorWidth = kWidth + 8;
  o.sensorHeight = o.height + 4;
  o.frames = {Texture<uint16_t>(o.width, o.height, 1023)};
  return Open<JdRecording, FcRecording>(std::make_shared<JdRecording>(o), 0);
}

Subject Vi() {
  ViOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.frames = {Texture<uint8_t>(kWidth, kHeight, 255)};
  return Open<ViRecording, FcRecording>(std::make_shared<ViRecording>(o), 0);
}

struct Family {
  const char* name;
  std::function<Subject()> open;
};

const Family kFamilies[] = {{"QV", [] { return QvWk(false); }},
                            {"WK", [] { return QvWk(true); }},
                            {"raw", Raw},
                            {"pen camera", Pen},
                            {"Vi", Vi}};

struct Setting {
  const char* name;
  std::function<void(BaseFc&)> set;
};

const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"defaults", [](BaseFc&) {}},
      {"low-pass, enhanced", [](BaseFc& c) {
         c.SetEnableLPF(1);
         c.SetEnh(13);
       }},
      {"turned 90, low-pass", [](BaseFc& c) {
         c.SetEnableLPF(1);
         c.SetRotate(90);
       }},
      {"turned 180, enhanced", [](BaseFc& c) {
         c.SetRotate(180);
         c.SetEnh(4);
       }},
      {"turned 270", [](BaseFc& c) { c.SetRotate(270); }},
      {"gamma and knee", [](BaseFc& c) {
         c.SetGamma(4);
         c.SetKnee(1);
       }},
      {"picture settings", SetPictureSettings},
      {"tuning values", [](BaseFc& c) { SetTuningValues(c, -2); }},
      {"input gains without denominator", [](BaseFc& c) { c.SetInputGain(3, 1, 2, 0); }},
      {"input gains over one", [](BaseFc& c) {
         c.SetEnableLPF(1);
         c.SetInputGain(-3, 900, 5, 1);
       }},
      {"white balance gains", [](BaseFc& c) {
         c.SetWB(0);
         c.SetWBGainR(1.3);
         c.SetWBGainB(0.8);
       }},
      {"automatic white balance", [](BaseFc& c) { c.awbCollect = true; }},
      {"rectangle turned 90", [](BaseFc& c) {
         c.SetConvOffs(4, 2);
         c.SetConvSize(40, 30);
         c.SetRotate(90);
       }},
  };
  return settings;
}

// Expected fingerprints: a row per family, a column per setting.
const uint64_t kExpected[5][13] = {
    {0x121859b7173ec4b2ull, 0xe47a8b0c5901c7ebull, 0x370f5f1d98f7b232ull, 0xf46e93b1cb8f7781ull,
     0xb7aba8b1cd51318aull, 0x129f7db21d6dc34bull, 0x479429c48f1dd82full, 0xb7742ea2a2b9518ull,
     0x121859b7173ec4b2ull, 0x2057e76b5c62eb55ull, 0xf54e3b3481645c6aull, 0x121859b7173ec4b2ull,
     0x53fddda9d689fcb2ull},
    {0x24d02de2c5387f95ull, 0xb3f28e3459c0d38full, 0xfb52680686c7d195ull, 0xa8bbc1a138a9ff52ull,
     0x2d1eac5f6ae46985ull, 0xcddbf1ab99ea60faull, 0x87884c173a7f1caeull, 0x1969140dea6a714eull,
     0x24d02de2c5387f95ull, 0xe6748766fc946164ull, 0x9b64d5ff3e161f58ull, 0x24d02de2c5387f95ull,
     0xff96ae5f20810cc0ull},
    {0xbda7758e7e3b2049ull, 0xc1d187c8b43efb5full, 0xd0a21ea687a61bdull, 0xabafce15c7b4a64full,
     0xc101e94274c3b7c5ull, 0xd6647a6a22f901bbull, 0xb35499f31dfb0baeull, 0xe1def5d31a025310ull,
     0xbda7758e7e3b2049ull, 0xfcb79759ef224700ull, 0x7aeed9dc218d1000ull, 0xbda7758e7e3b2049ull,
     0x9c0691b837c132a9ull},
    {0xfdcbeddc1742a934ull, 0x53d02f6acf8cd63dull, 0xbbd9eef6ce196c2cull, 0xe7b27863fdb8a2abull,
     0x781db46fb6ac3da4ull, 0x9d88c42997147775ull, 0xbc91a8703c60ca42ull, 0xb7053c06c8d289ddull,
     0xfdcbeddc1742a934ull, 0xe50e27040c05f33cull, 0x9a598a7fa13c8c19ull, 0xfdcbeddc1742a934ull,
     0x6ee342070a5c8673ull},
    {0xa038d701382bfe8cull, 0x979b38168141cd1bull, 0xc39685404462c7d8ull, 0x8a9d5be585a0db58ull,
     0x93a5a40de751dfe8ull, 0x82c38b50b1845d14ull, 0xbb29fe86e3cfbf31ull, 0x86a212f748358612ull,
     0xa038d701382bfe8cull, 0x9113532277ffa419ull, 0x9ed7ae26ab4aad55ull, 0xa038d701382bfe8cull,
     0xbd899daf8b2584adull},
};

uint64_t Develop(const Family& family, const Setting& setting) {
  Subject s = family.open();
  setting.set(*s.fc);
  s.fc->ApplyColorParams();
  BitmapInfoHeader header;
  s.fc->GetBitmapInfo(header);
  const size_t bytes = size_t(BaseFc::BitmapStride(std::abs(header.biWidth))) * std::abs(header.biHeight);
  uint64_t h = kFnvStart;
  // Two developments: the second starts from the buffers the first one left.
  for (int k = 0; k < 2; ++k) {
    std::vector<uint8_t> bits(2 * bytes + 64, 0xA5);
    s.fc->SetCurrentFrame(0, 0);
    s.fc->SetImage(s.frame);
    s.fc->conv(bits.data());
    h = Fnv(bits, h);
  }
  return FnvOfBuffers(*s.fc, h);
}

TEST(PipelineFingerprint, EveryFamilyAndSettingKeepsItsOutput) {
  RegistryScope registry{false};
  ASSERT_EQ(Settings().size(), std::size(kExpected[0]));
  for (size_t f = 0; f < std::size(kFamilies); ++f)
    for (size_t k = 0; k < Settings().size(); ++k) {
      SCOPED_TRACE(std::string(kFamilies[f].name) + ", " + Settings()[k].name);
      uint64_t got = 0;
      try {
        got = Develop(kFamilies[f], Settings()[k]);
      } catch (const ulvo::ulvoException& e) {
        ADD_FAILURE() << e.message;
      }
      EXPECT_EQ(got, kExpected[f][k]) << std::hex << "0x" << got << "ull";
    }
}

}  // namespace
