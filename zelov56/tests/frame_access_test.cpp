// Frame access against the camera stand-in: every output kind equals developing the same stored
// frame directly through the conversion engine (the processor engine byte for byte, the emulated
// graphics card within its converter tests' tolerance), frames split over replies and across a
// block boundary, the display rotation, the queries, and the failures: a buffer too small, a
// frames header of another recording, refusals, a reply larger than a slot, a camera that closes
// half-way or never answers, a largest frame beyond the frame buffer.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "platform/registry/registry.h"
#include "testpeers/v6cam/Recording.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;
namespace fs = std::filesystem;

// Output bytes of one frame by kind, and the engine output kind behind kinds 1 to 4.
size_t PixelBytes(int kind) { return kind == 0 || kind == 1 ? 2 : kind == 2 ? 1 : kind == 3 ? 6 : 3; }
int EngineKind(int kind) { return kind == 1 ? 4 : kind == 2 ? 3 : kind == 3 ? 6 : 5; }

// A w x h picture turned by r, as the frame access delivers it.
std::vector<uint8_t> Turned(const std::vector<uint8_t>& src, int w, int h, size_t ps, int r) {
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

double MeanRelative16(const uint8_t* a, const uint8_t* b, size_t values) {
  double sum = 0;
  for (size_t i = 0; i < values; ++i) {
    uint16_t x, y;
    std::memcpy(&x, a + 2 * i, 2);
    std::memcpy(&y, b + 2 * i, 2);
    sum += std::abs(double(x) - double(y)) / std::max<double>(x, 1);
  }
  return sum / double(values);
}

class ZeloFrameAccess : public testing::ConnectedControl {
 protected:
  ZeloFrameAccess() { sockReadTimeout = 30000; }
  void SetUp() override {
    // The engine loads Develix and the graphics probe from the registered conversion server's
    // folder (registered in the tests' private registry).
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    testing::ZeloTestEnv::Get();
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
    testing::ConnectedControl::SetUp();
    // Frame access asks for the model and firmware the control has read from the camera.
    for (int16_t id : {int16_t(1017), int16_t(1032)}) {
      int32_t seq = 0;
      ASSERT_EQ(control->Inquiry(id, "", &seq), S_OK);
      ASSERT_EQ(Status(seq), 0) << id;
    }
  }

  // Records a WK-1 recording and waits until the control knows its blocks.
  void Record(const v6cam::WkRecordingOptions& o) {
    camera->tt.RecordWk(o);
    recording = camera->tt.WkRecordingData();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (control->ThreadManager()->GetNode(0)->NoBlockInUse() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(control->ThreadManager()->GetNode(0)->NoBlockInUse());
    file = std::make_unique<jd_pkvd_fc::testing::TempDir>();
    const std::string path = file->File("wk.pkv");
    jd_pkvd_fc::testing::WriteFile(path, recording->file);
    reader = std::make_unique<jd_pkvd_fc::FcRecording>(path);
  }
  int32_t Open() {
    int32_t sts = 99;
    control->PkvdLiveStart(&sts);
    return sts;
  }
  int32_t Block(int32_t b) {
    int32_t sts = 99;
    control->SetFrameSetting(b, &sts);
    return sts;
  }
  // GetFrame* by kind; the bytes written.
  int32_t Frames(int kind, int32_t block, int64_t frame, int32_t n, std::vector<uint8_t>& out, int32_t& len) {
    int32_t sts = 99;
    len = -1;
    const int32_t size = static_cast<int32_t>(out.size());
    switch (kind) {
      case 0: control->GetFrameRawData(block, frame, n, reinterpret_cast<int16_t*>(out.data()), size, &len, &sts); break;
      case 1: control->GetFrameLuminance(block, frame, n, reinterpret_cast<int16_t*>(out.data()), size, &len, &sts); break;
      case 2: control->GetFrameLuminance8(block, frame, n, out.data(), size, &len, &sts); break;
      case 3: control->GetFrameRGB48(block, frame, n, reinterpret_cast<int16_t*>(out.data()), size, &len, &sts); break;
      case 4: control->GetFrameRGB24(block, frame, n, out.data(), size, &len, &sts); break;
      default: control->GetFrameDIB(block, frame, n, out.data(), size, &len, &sts); break;
    }
    return sts;
  }
  // The frame (block, frame) developed directly by the engine of a conversion class, as kind
  // `kind` of frame access delivers it (rotation from the recording).
  std::vector<uint8_t> Direct(jd_pkvd_fc::BaseFc& engine, int kind, int32_t block, int32_t frame, int rotation) {
    engine.SetRotate(rotation);
    if (kind == 1 || kind == 2) engine.SetChromaSel(0);
    engine.SetCurrentFrame(block, frame);
    const std::span<const uint8_t> stored = reader->ReadFrame(static_cast<int16_t>(block), frame);
    engine.SetImage(stored);
    const int w = engine.convWidth, h = engine.convHeight;
    if (kind == 5) {
      jd_pkvd_fc::BitmapInfoHeader info{};
      engine.GetBitmapInfo(info);
      std::vector<uint8_t> bits(jd_pkvd_fc::BaseFc::BitmapStride(std::abs(info.biWidth)) * size_t(std::abs(info.biHeight)));
      engine.conv(bits.data());
      return bits;
    }
    std::vector<uint8_t> plain(size_t(w) * h * PixelBytes(kind));
    if (kind == 0) {
      const int16_t* work = engine.GetWorkFrame();
      for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint16_t v = static_cast<uint16_t>(work[i] + 128);
        std::memcpy(&plain[2 * i], &v, 2);
      }
    } else {
      EXPECT_EQ(engine.conv2(EngineKind(kind), plain.data()), 0);
    }
    return Turned(plain, w, h, PixelBytes(kind), rotation);
  }

  std::shared_ptr<const v6cam::WkRecording> recording;
  std::unique_ptr<jd_pkvd_fc::testing::TempDir> file;
  std::unique_ptr<jd_pkvd_fc::FcRecording> reader;
};

TEST_F(ZeloFrameAccess, EveryKindIsTheEnginesDevelopmentAcrossBlocksAndReplies) {
  v6cam::WkRecordingOptions o;
  o.width = 64, o.height = 48, o.blockFrames = {4, 3};
  Record(o);
  int32_t sts = 99, w = 0, h = 0;
  EXPECT_EQ(control->GetMaxFrameSize(&w, &h, &sts), S_FALSE);
  EXPECT_EQ(sts, -4);  // not open
  ASSERT_EQ(Open(), 0);
  const int before = camera->data.mclRequests;
  ASSERT_EQ(control->GetMaxFrameSize(&w, &h, &sts), S_OK);
  EXPECT_EQ(sts, 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(camera->data.mclRequests, before);  // answered without a camera exchange
  std::vector<uint8_t> out(1 << 20);
  int32_t len = 0;
  EXPECT_EQ(Frames(5, 0, -5, 1, out, len), -7);  // no block prepared yet
  ASSERT_EQ(Block(0), 0);

  auto engine = reader->CreateConverter(2);
  // Frames 3 and 4 of block 0 (its last two) and frame 0 of block 1 (range 100 to 102), in
  // replies that cut frames anywhere, then in one reply.
  const int32_t first = -5 + 2;
  const std::pair<int32_t, int32_t> frames[] = {{0, first}, {0, first + 1}, {1, 100}};
  for (uint32_t chunk : {1000u, 0u}) {
    camera->data.chunkBytes = chunk;
    for (int kind : {0, 3, 4, 5, 1, 2}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " chunk " + std::to_string(chunk));
      ASSERT_EQ(Frames(kind, 0, first, 3, out, len), 0);
      // The colour kinds of the second round follow luminance reads, whose chroma selection 0
      // stays (as it stays on the engine developing directly).
      std::vector<uint8_t> expected;
      for (auto [b, f] : frames) {
        const std::vector<uint8_t> one = Direct(*engine, kind, b, f, 0);
        expected.insert(expected.end(), one.begin(), one.end());
      }
      const size_t header = kind == 5 ? 40 : 0;
      ASSERT_EQ(size_t(len), expected.size() + 3 * header);
      if (kind == 5) {
        const auto info = platform::gdi::decodeInfoHeader(out.data());
        EXPECT_EQ(info.biWidth, 64);
        EXPECT_EQ(info.biHeight, 48);
        EXPECT_EQ(info.biBitCount, 24);
        const size_t one = expected.size() / 3;
        for (size_t i = 0; i < 3; ++i)
          EXPECT_TRUE(std::equal(expected.begin() + long(i * one), expected.begin() + long((i + 1) * one),
                                 out.begin() + long(i * (one + 40) + 40))) << i;
      } else {
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
      }
    }
  }
  // The raw samples are the stored pattern (12-bit codes) plus 128 (pixels whose code stays
  // inside the range the engine hands on unchanged).
  ASSERT_EQ(Frames(0, 1, 101, 1, out, len), 0);
  const int64_t k = recording->FrameIndex(1, 101);
  for (auto [x, y] : {std::pair{0, 0}, {2, 3}, {60, 40}}) {
    ASSERT_LT(v6cam::WkSample(k, x, y) * 4, 1024);
    uint16_t v;
    std::memcpy(&v, &out[2 * (size_t(y) * 64 + x)], 2);
    EXPECT_EQ(v, v6cam::WkSample(k, x, y) * 4 + 128) << x << "," << y;
  }

  // Queries.
  int32_t cw = 0, ch = 0, type = -1;
  ASSERT_EQ(control->GetCurentFrameSize(1, 101, &cw, &ch, &sts), S_OK);
  EXPECT_EQ(sts, 0);
  EXPECT_EQ(cw, 64);
  EXPECT_EQ(ch, 48);
  ASSERT_EQ(control->GetStraddlingFrameType(1, 101, &type, &sts), S_OK);
  EXPECT_EQ(type, 1);
  camera->data.mclQueryRefuseCode = 5;
  EXPECT_EQ(control->GetStraddlingFrameType(1, 100, &type, &sts), S_FALSE);
  EXPECT_EQ(sts, -12);  // camera code 5
  EXPECT_EQ(type, 1);   // unchanged
  camera->data.mclQueryRefuseCode = 0;

  // A buffer for two of three frames: nothing written.
  std::vector<uint8_t> small(2 * 64 * 48 * 3);
  std::fill(small.begin(), small.end(), 0xAB);
  EXPECT_EQ(Frames(4, 0, first, 3, small, len), -13);
  EXPECT_EQ(len, 0);

  ASSERT_EQ(control->PkvdLiveStop(&sts), S_OK);
  EXPECT_EQ(sts, 0);
  EXPECT_FALSE(control->ThreadManager()->FrameAccessOpen());
  EXPECT_EQ(Frames(4, 0, first, 1, out, len), -4);
}

TEST_F(ZeloFrameAccess, RotationNinetyDeliversTheFrameTurnedAndTheBitmapSaysSo) {
  v6cam::WkRecordingOptions o;
  o.width = 1280, o.height = 1024, o.blockFrames = {2}, o.rotation = 90;
  Record(o);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Block(0), 0);
  auto engine = reader->CreateConverter(2);
  std::vector<uint8_t> out(40 + 1280 * 1024 * 6);
  int32_t len = 0;
  ASSERT_EQ(Frames(5, 0, -4, 1, out, len), 0);
  const auto info = platform::gdi::decodeInfoHeader(out.data());
  EXPECT_EQ(info.biWidth, 1024);
  EXPECT_EQ(info.biHeight, 1280);
  EXPECT_EQ(info.biSizeImage, 1280u * 1024u * 3u);
  EXPECT_EQ(len, 40 + 1280 * 1024 * 3);
  const std::vector<uint8_t> bits = Direct(*engine, 5, 0, -4, 90);
  EXPECT_TRUE(std::equal(bits.begin(), bits.end(), out.begin() + 40));
  if (const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(dir);
    platform::gdi::Dib dib;
    ASSERT_TRUE(platform::gdi::Dib::fromPacked(out.data(), size_t(len), dib));
    EXPECT_EQ(platform::gdi::writeBmpFile(std::string(dir) + "/mcl-frame.bmp", dib), platform::gdi::BmpStatus::Ok);
  }
  // 16-bit luminance: 1024 values a row, 1280 rows.
  ASSERT_EQ(Frames(1, 0, -4, 1, out, len), 0);
  EXPECT_EQ(len, 1280 * 1024 * 2);
  const std::vector<uint8_t> luminance = Direct(*engine, 1, 0, -4, 90);
  EXPECT_TRUE(std::equal(luminance.begin(), luminance.end(), out.begin()));
}

// The header ahead of the frames in either byte order and play layout, with and without a
// lookup table, from a camera that cuts its replies anywhere.
TEST_F(ZeloFrameAccess, EveryHeaderFormDevelopsAsTheRecordedFile) {
  struct Case {
    bool bigEndian, playV2, lut;
  };
  const Case cases[] = {{true, false, false}, {false, false, true}, {true, true, true}, {false, true, false}};
  camera->data.chunkBytes = 777;
  std::vector<uint8_t> out(2 * (40 + 64 * 48 * 3));
  int32_t len = 0;
  bool open = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bigEndian) + std::to_string(c.playV2) + std::to_string(c.lut));
    v6cam::WkRecordingOptions o;
    o.width = 64, o.height = 48, o.blockFrames = {2, 2};
    o.bigEndian = c.bigEndian, o.playV2 = c.playV2, o.lut = c.lut;
    Record(o);
    if (!open) {
      ASSERT_EQ(Open(), 0);
      open = true;
    }
    ASSERT_EQ(Block(1), 0);
    ASSERT_EQ(Frames(5, 1, 100, 2, out, len), 0);
    ASSERT_EQ(len, 2 * (40 + 64 * 48 * 3));
    auto engine = reader->CreateConverter(2);
    for (int32_t i = 0; i < 2; ++i) {
      const std::vector<uint8_t> bits = Direct(*engine, 5, 1, 100 + i, 0);
      EXPECT_TRUE(std::equal(bits.begin(), bits.end(), out.begin() + (40 + long(bits.size())) * i + 40)) << i;
    }
  }
}

TEST_F(ZeloFrameAccess, OnTheEmulatedCard) {
  ASSERT_EQ(control->put_FcType(4), S_OK);
  ASSERT_EQ(control->FcSettings().FcType, 4);
  v6cam::WkRecordingOptions o;
  o.width = 64, o.height = 48, o.blockFrames = {3}, o.fpnTable = true, o.rotation = 270;
  Record(o);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Block(0), 0);
  auto library = reader->CreateConverter(2);
  std::vector<uint8_t> out(64 * 48 * 6 * 2, 0xCD);
  int32_t len = 0;
  // 16-bit outputs within the converter tests' tolerance of the library engine, turned the same.
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Frames(kind, 0, -4, 2, out, len), 0);
    std::vector<uint8_t> expected = Direct(*library, kind, 0, -4, 270);
    const std::vector<uint8_t> second = Direct(*library, kind, 0, -3, 270);
    expected.insert(expected.end(), second.begin(), second.end());
    ASSERT_EQ(size_t(len), expected.size());
    EXPECT_LT(MeanRelative16(expected.data(), out.data(), expected.size() / 2), 0.03);
  }
  // The card develops no 8-bit outputs: refused, nothing written.
  for (int kind : {2, 4}) {
    std::fill(out.begin(), out.end(), 0xCD);
    EXPECT_EQ(Frames(kind, 0, -4, 1, out, len), -15) << kind;
    EXPECT_EQ(len, 0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xCD; })) << kind;
  }
  ASSERT_EQ(Frames(5, 0, -4, 1, out, len), 0);
  const auto info = platform::gdi::decodeInfoHeader(out.data());
  EXPECT_EQ(info.biWidth, 48);
  EXPECT_EQ(info.biHeight, 64);
}

TEST_F(ZeloFrameAccess, FaultsEndTheCallWithTheirStatus) {
  v6cam::WkRecordingOptions o;
  o.width = 1280, o.height = 1024, o.blockFrames = {10};
  Record(o);
  std::vector<uint8_t> out(size_t(1280) * 1024 * 3 * 10);
  int32_t len = 0, sts = 0;

  // Refusals and an empty acceptance of the block.
  ASSERT_EQ(Open(), 0);
  camera->data.mclRefuseCode = 3;
  EXPECT_EQ(Block(0), -8);
  camera->data.mclRefuseCode = 0;
  camera->data.mclEmpty = true;
  EXPECT_EQ(Block(0), -14);
  camera->data.mclEmpty = false;
  ASSERT_EQ(Block(0), 0);

  // Frames of another recording than the prepared block: -7 until a block is prepared again.
  v6cam::WkRecordingOptions other = o;
  other.width = 640, other.height = 480;
  camera->tt.RecordWk(other);
  EXPECT_EQ(Frames(4, 0, -5, 1, out, len), -7);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(Frames(4, 0, -5, 1, out, len), -7);
  ASSERT_EQ(Block(0), 0);
  EXPECT_EQ(Frames(4, 0, -5, 1, out, len), 0);
  EXPECT_EQ(len, 640 * 480 * 3);
  camera->tt.RecordWk(o);
  ASSERT_EQ(Block(0), 0);

  // A reply larger than a slot: the call fails, frame access closes, a new open works.
  camera->data.mclWholeReplies = true;
  EXPECT_EQ(Frames(4, 0, -5, 8, out, len), -16);
  EXPECT_EQ(len, 0);
  camera->data.mclWholeReplies = false;
  EXPECT_FALSE(control->ThreadManager()->FrameAccessOpen());
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Block(0), 0);
  EXPECT_EQ(Frames(4, 0, -5, 2, out, len), 0);

  // The camera closes half-way through the frames.
  camera->data.closeAfter = 3000000;
  const size_t beforeClose = log.Size();
  EXPECT_EQ(Frames(4, 0, -5, 3, out, len), -16);
  EXPECT_GE(log.WaitFor("DrpError(", beforeClose), 0);  // the lost link is reported
  camera->data.closeAfter = -1;
  EXPECT_FALSE(control->ThreadManager()->FrameAccessOpen());
  EXPECT_EQ(Frames(4, 0, -5, 1, out, len), -4);

  // A camera that does not answer: the call ends after the command time-out and closes.
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Block(0), 0);
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Frames(4, 0, -5, 1, out, len), -16);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(control->ThreadManager()->FrameAccessOpen());
  // The close that ends the waiting exchange is no failure of the link.
  EXPECT_LT(log.WaitFor("DrpError(", mark, std::chrono::milliseconds(1000)), 0);
  camera->faults.silent = false;

  // A largest frame beyond the frame buffer (2624 x 1928) is refused at the open.
  camera->data.mclMaxWidth = 4096;
  camera->data.mclMaxHeight = 1928;
  EXPECT_EQ(Open(), -6);
  EXPECT_FALSE(control->ThreadManager()->FrameAccessOpen());
  camera->data.mclMaxWidth = 0;
  camera->data.mclMaxHeight = 0;
  EXPECT_EQ(Open(), 0);
  // The requests name the camera head.
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1805, "3", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  control->PkvdLiveStop(&sts);
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(camera->data.lastMclHead, 3);
}

}  // namespace
}  // namespace zelov56
