// Frame access of the V5 server against the QV camera stand-in: the QV frame reader of the
// camera's model develops the frames of a recording whose records carry a time-stamp block
// (before or after the image) exactly as the same recording without stamps develops directly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvModelRecording.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

namespace fs = std::filesystem;

struct QvAccessCase {
  const char* device;
  const char* preset;
  uint16_t timeStampWord;
  friend void PrintTo(const QvAccessCase& c, std::ostream* os) { *os << c.preset; }
};

// A w x h picture of ps-byte pixels turned by r degrees, as frame access delivers it.
std::vector<uint8_t> QvTurned(const std::vector<uint8_t>& src, int w, int h, size_t ps, int r) {
  std::vector<uint8_t> out(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at;
      switch (r) {
        case 90: at = size_t(x) * h + (h - 1 - y); break;
        case 180: at = size_t(h - 1 - y) * w + (w - 1 - x); break;
        case 270: at = size_t(w - 1 - x) * h + y; break;
        default: at = size_t(y) * w + x; break;
      }
      std::memcpy(&out[at * ps], &src[(size_t(y) * w + x) * ps], ps);
    }
  return out;
}

class ZeloQvFrameAccess : public testing::ConnectedControlOf<CZeloV5Ctrl>,
                          public ::testing::WithParamInterface<QvAccessCase> {
 protected:
  ZeloQvFrameAccess() {
    sockReadTimeout = 30000;
    device = GetParam().device;
  }
  void SetUp() override {
    // The engine loads Develix from the registered conversion server's folder.
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    testing::ZeloTestEnv::Get();
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
    ConnectedControlOf::SetUp();
    camera->tt.SetValue("G_DEVVER", {"1.50"});  // frame access from firmware 1.41 on
    for (int16_t id : {int16_t(1017), int16_t(1032)}) {
      int32_t seq = 0;
      ASSERT_EQ(control->Inquiry(id, "", &seq), platform::com::S_OK);
      ASSERT_EQ(Status(seq), 0) << id;
    }
  }
  // Records the model's recording (with stamps) and keeps the same one without stamps.
  void Record(uint16_t timeStampWord) {
    v5cam::QvModelOptions o = v5cam::QvModelPreset(GetParam().preset);
    o.timeStampWord = timeStampWord;
    o.frames = 5;
    camera->tt.RecordBuilt(v5cam::BuildQvModelRecording(o));
    for (int16_t id : {int16_t(3035), int16_t(3015)}) {
      int32_t seq = 0;
      ASSERT_EQ(control->Inquiry(id, "", &seq), platform::com::S_OK);
      ASSERT_EQ(Status(seq), 0) << id;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (control->ThreadManager()->GetNode(0)->NoBlockInUse() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(control->ThreadManager()->GetNode(0)->NoBlockInUse());
    o.timeStampWord = 0;
    bare = v5cam::BuildQvModelRecording(o);
    dir = std::make_unique<jd_pkvd_fc::testing::TempDir>();
    const std::string path = dir->File("qv.pkv");
    jd_pkvd_fc::testing::WriteFile(path, bare->file);
    reader = std::make_unique<jd_pkvd_fc::FcRecording>(path);
  }
  int32_t Frames(int kind, int64_t frame, int32_t n, std::vector<uint8_t>& out, int32_t& len) {
    int32_t sts = 99;
    len = -1;
    const auto size = static_cast<int32_t>(out.size());
    if (kind == 2)
      control->GetFrameLuminance8(0, frame, n, out.data(), size, &len, &sts);
    else if (kind == 4)
      control->GetFrameRGB24(0, frame, n, out.data(), size, &len, &sts);
    else
      control->GetFrameDIB(0, frame, n, out.data(), size, &len, &sts);
    return sts;
  }
  // Frame f developed directly from the recording without stamps, as kind 2, 4 or 5 gives it.
  std::vector<uint8_t> Direct(jd_pkvd_fc::BaseFc& engine, int kind, int32_t f) {
    // A luminance read sets the chroma selection to 0, where it stays for the later reads.
    if (kind == 2) engine.SetChromaSel(0);
    engine.SetCurrentFrame(0, f);
    engine.SetImage(reader->ReadFrame(0, f));
    if (kind == 5) {
      jd_pkvd_fc::BitmapInfoHeader info{};
      engine.GetBitmapInfo(info);
      std::vector<uint8_t> bits(jd_pkvd_fc::BaseFc::BitmapStride(std::abs(info.biWidth)) *
                                size_t(std::abs(info.biHeight)));
      engine.conv(bits.data());
      return bits;
    }
    const size_t ps = kind == 2 ? 1 : 3;
    std::vector<uint8_t> plain(size_t(engine.convWidth) * size_t(engine.convHeight) * ps);
    EXPECT_EQ(engine.conv2(kind == 2 ? 3 : 5, plain.data()), 0);
    return QvTurned(plain, engine.convWidth, engine.convHeight, ps, (engine.baseRotate + engine.rotate) % 360);
  }

  std::shared_ptr<v6cam::WkRecording> bare;
  std::unique_ptr<jd_pkvd_fc::testing::TempDir> dir;
  std::unique_ptr<jd_pkvd_fc::FcRecording> reader;
};

TEST_P(ZeloQvFrameAccess, FramesWithStampsAreTheDirectDevelopment) {
  Record(GetParam().timeStampWord);
  int32_t sts = 99;
  control->PkvdLiveStart(&sts);
  ASSERT_EQ(sts, 0);
  control->SetFrameSetting(0, &sts);
  ASSERT_EQ(sts, 0);
  auto engine = reader->CreateConverter(2);
  std::vector<uint8_t> out(1 << 20);
  int32_t len = 0;
  for (uint32_t chunk : {700u, 0u}) {
    camera->data.chunkBytes = chunk;
    for (int kind : {5, 4, 2}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " chunk " + std::to_string(chunk));
      ASSERT_EQ(Frames(kind, 1, 3, out, len), 0);
      std::vector<uint8_t> expected;
      for (int32_t f = 1; f <= 3; ++f) {
        const std::vector<uint8_t> one = Direct(*engine, kind, f);
        if (kind == 5) {
          // The frame's bitmap header, then the engine's bitmap (sensors on their side turned).
          const size_t at = expected.size() + (f - 1) * 40;
          const auto info = platform::gdi::decodeInfoHeader(out.data() + at);
          jd_pkvd_fc::BitmapInfoHeader direct{};
          engine->GetBitmapInfo(direct);
          EXPECT_EQ(info.biWidth, std::abs(direct.biWidth));
          EXPECT_EQ(info.biHeight, std::abs(direct.biHeight));
          EXPECT_TRUE(std::equal(one.begin(), one.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 40)))
              << "frame " << f;
        }
        expected.insert(expected.end(), one.begin(), one.end());
      }
      if (kind == 5) {
        EXPECT_EQ(size_t(len), expected.size() + 3 * 40);
        continue;
      }
      ASSERT_EQ(size_t(len), expected.size());
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    }
  }
  if (const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT"); folder && std::string(GetParam().preset) == "QV8") {
    ASSERT_EQ(Frames(5, 2, 1, out, len), 0);
    fs::create_directories(folder);
    platform::gdi::Dib dib;
    ASSERT_TRUE(platform::gdi::Dib::fromPacked(out.data(), size_t(len), dib));
    EXPECT_EQ(platform::gdi::writeBmpFile(std::string(folder) + "/v5-mcl-frame.bmp", dib), platform::gdi::BmpStatus::Ok);
  }

  // A new recording, without stamps, read after a new frame setting.
  Record(0);
  control->SetFrameSetting(0, &sts);
  ASSERT_EQ(sts, 0);
  ASSERT_EQ(Frames(4, 1, 1, out, len), 0);
  auto plain = reader->CreateConverter(2);
  const std::vector<uint8_t> one = Direct(*plain, 4, 1);
  ASSERT_EQ(size_t(len), one.size());
  EXPECT_TRUE(std::equal(one.begin(), one.end(), out.begin()));
  control->PkvdLiveStop(&sts);
  EXPECT_EQ(sts, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, ZeloQvFrameAccess,
                         ::testing::Values(QvAccessCase{"qv1 ", "QV1", 1}, QvAccessCase{"qv1f", "QV1F", 4},
                                           QvAccessCase{"qv3 ", "QV3", 4}, QvAccessCase{"qv8 ", "QV8", 1}),
                         [](const auto& info) { return std::string(info.param.preset); });

}  // namespace
}  // namespace zelov56
