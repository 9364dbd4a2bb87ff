#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/DeviceCodes.h"

using namespace jd_pkvd_fc;

namespace {

// A DM-file built in memory: big-endian numbers, blocks placed at chosen offsets.
struct Bytes {
  std::vector<uint8_t> b;
  explicit Bytes(size_t n = 0) : b(n, 0) {}
  void u16(size_t at, uint16_t v) {
    grow(at + 2);
    b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v);
  }
  void u32(size_t at, uint32_t v) {
    grow(at + 4);
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
  }
  void text(size_t at, const char* s) {
    grow(at + std::strlen(s));
    std::memcpy(&b[at], s, std::strlen(s));
  }
  void byte(size_t at, uint8_t v) {
    grow(at + 1);
    b[at] = v;
  }
  void grow(size_t n) {
    if (b.size() < n) b.resize(n, 0);
  }
};

struct ViScene {
  const char* code = "Vi  ";
  int32_t first = 5, last = 6;
  uint16_t shutter = 3, width4 = 4, height = 3;  // width in groups of 4 pixels
  uint16_t noiseW = 4, noiseH = 2;
};

// Writes a vi-family scene at `at`; returns its length. Frame n is filled with n.
size_t putViScene(Bytes& f, size_t at, const ViScene& s) {
  const uint32_t L1 = 1960, L2 = 1632, L3 = 32 + s.noiseW * s.noiseH, L4 = 800;
  f.u32(at + 6, L1), f.u32(at + 10, L2), f.u32(at + 14, L3), f.u32(at + 18, L4);
  const size_t g = at + 514, p = g + L1, n = p + L2, z = n + L3, fr = z + L4;
  f.text(g + 104, s.code);
  f.byte(g + 137, 'K');  // low byte of the word at 136
  f.byte(g + 128, 114);
  f.u32(p + 188, uint32_t(s.first)), f.u32(p + 192, uint32_t(s.last));
  const uint8_t date[6] = {114, 3, 7, 9, 8, 5};
  for (int i = 0; i < 6; ++i) f.byte(p + 196 + i, date[i]);
  f.u32(p + 204, 1234);
  f.u16(p + 1440, s.shutter), f.u16(p + 1446, 250);
  f.u16(n + 14, s.noiseW), f.u16(n + 16, s.noiseH);
  for (int i = 0; i < s.noiseW * s.noiseH; ++i) f.byte(n + 32 + i, uint8_t(0xA0 + i));
  f.u16(z + 6, 500);
  f.u16(z + 68, 10), f.u16(z + 70, 20), f.u16(z + 72, uint16_t(10 + s.width4)),
      f.u16(z + 74, uint16_t(20 + s.height));
  f.u32(z + 140, 1000), f.u32(z + 144, 2000), f.u32(z + 148, 4000);
  const size_t frameSize = size_t(s.width4) * 4 * s.height;
  for (int32_t k = s.first; k <= s.last; ++k)
    for (size_t i = 0; i < frameSize; ++i) f.byte(fr + (k - s.first) * frameSize + i, uint8_t(k * 7 + i));
  return fr + (s.last - s.first + 1) * frameSize - at;
}

// A V2s (kind '2') or V3 (kind '3') scene at `at`.
size_t putV2Scene(Bytes& f, size_t at, char kind, uint16_t rate, uint16_t mode) {
  const size_t h = kind == '3' ? 514 : 510;
  const uint32_t L1 = 1960, L2 = 736, L3 = 1472, L4 = 64, L5 = 64;
  f.byte(at + 1, uint8_t(kind));
  f.u32(at + 6, L1), f.u32(at + 10, L2), f.u32(at + 14, L3), f.u32(at + 18, L4), f.u32(at + 22, L5);
  const size_t g = at + h, r = g + L1, m = r + L2, g0 = m + L3;
  f.text(g + 104, kind == '3' ? "v3  " : "V2  ");
  f.byte(g + 137, 'Z');
  f.u32(r + 188, 0), f.u32(r + 192, 99);
  f.byte(r + 196, 99), f.byte(r + 197, 12), f.byte(r + 198, 31);
  f.u32(r + 204, 77);
  f.u16(r + 616, 0xFFFF), f.u16(r + 634, 0), f.u16(r + 722, 2), f.u16(r + 728, 1);
  f.u32(r + 700, 64), f.u32(r + 704, 64);
  f.u16(m + 0, mode), f.u16(m + 2, rate);
  f.u16(g0 + 18, 1);
  f.u16(g0 + 32, 0x0005);  // bits 0 and 2
  f.u16(g0 + 46, 0x8000);  // bit 127
  f.grow(g0 + L4 + L5);
  return g0 + L4 + L5 - at;
}

struct Entry {
  const char* code;
  size_t position;
};

Bytes makeFile(const std::vector<Entry>& entries, size_t base) {
  Bytes f(32 + 64 * entries.size());
  f.u32(12, uint32_t(base));
  f.u32(24, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    f.text(32 + 64 * i, entries[i].code);
    f.u32(32 + 64 * i + 16, uint32_t(entries[i].position));
  }
  return f;
}

class Magazine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "dm-XXXXXX").string();
    dir_ = mkdtemp(templ.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const Bytes& f, const char* name = "scene.dm") {
    const auto path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.b.data()), f.b.size());
    return path;
  }
  // Five scenes: vi, vir2, V2s (any code with "2" second), V3 at rate 500 mode 2, unknown.
  Bytes fiveScenes() {
    const size_t base = 1000;  // the first scene's file offset; positions are relative to entry 0
    Bytes f = makeFile({{"Vi  ", 100}, {"vir2", 100 + 20000}, {"x2yz", 100 + 40000},
                        {"v3  ", 100 + 50000}, {"abcd", 100 + 60000}},
                       base);
    putViScene(f, base, ViScene{});
    ViScene z;
    z.code = "vir2";
    putViScene(f, base + 20000, z);
    putV2Scene(f, base + 40000, '2', 1000, 1);
    putV2Scene(f, base + 50000, '3', 500, 2);
    return f;
  }
  std::filesystem::path dir_;
};

TEST(DeviceCodes, Table) {
  EXPECT_EQ(TranslateDeviceCode("Vi  "), "vi  ");
  EXPECT_EQ(TranslateDeviceCode("vir2"), "ZR2 ");
  EXPECT_EQ(TranslateDeviceCode("ebra"), "Qo  ");
  EXPECT_EQ(TranslateDeviceCode("V2  "), "v2s ");
  EXPECT_EQ(TranslateDeviceCode("vi "), "");
  EXPECT_EQ(TranslateDeviceCode("xyzw"), "");
}

TEST_F(Magazine, OpensListsAndLoadsEveryKind) {
  DataMagazine dm(write(fiveScenes()));
  EXPECT_FALSE(dm.IsViScene(0));  // nothing open yet
  ASSERT_EQ(dm.Open(), 1);
  ASSERT_EQ(dm.m_nSceneCount, 5);
  EXPECT_TRUE(dm.IsViScene(0));
  EXPECT_TRUE(dm.IsVir2Scene(1));
  EXPECT_FALSE(dm.IsViScene(1));  // vir2 translates to another canonical code
  EXPECT_TRUE(dm.IsV2sScene(2));
  EXPECT_TRUE(dm.IsV3Scene(3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dm.LoadScene(i), 0) << i;
  EXPECT_EQ(dm.LoadScene(4), DataMagazine::kNoKind);
  EXPECT_EQ(dm.GetScene(4), nullptr);
  EXPECT_THROW(dm.GetScene(5), std::invalid_argument);

  EXPECT_EQ(dm.GetSceneList(),
            "5/"
            "vi   K 1234 500 14/03/07 09:08:05 5 6/"
            "ZR2  K 1234 500 14/03/07 09:08:05 5 6/"
            "v2s  Z 77 1000 99/12/31 00:00:00 0 99/"
            "v3   Z 77 500 99/12/31 00:00:00 0 99/"
            "??? -1 -1 0 00/00/00 00:00:00 0 -1/");

  auto* v3 = dynamic_cast<V3Object*>(dm.GetScene(3));
  ASSERT_NE(v3, nullptr);
  EXPECT_EQ(v3->GetRateText(), "500S");
  EXPECT_EQ(v3->GetColourText(), "HOLD");
  EXPECT_EQ(v3->GetShutterText(), "OPEN");
  EXPECT_EQ(v3->GetGainText(), "HIGH");
  EXPECT_EQ(v3->GetFilterText(), "NORM");
  EXPECT_EQ(v3->GetModeText(), "M ");
  EXPECT_EQ(v3->m_GroupMap[0], 1);
  EXPECT_EQ(v3->m_GroupMap[1], 0);
  EXPECT_EQ(v3->m_GroupMap[2], 2);
  EXPECT_EQ(v3->m_GroupMap[127], 3);
  auto* v2 = dynamic_cast<V2sObject*>(dm.GetScene(2));
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(v2->GetRateText(), " 1000");
  EXPECT_STREQ(v2->GetRuntimeClassName(), "V2sObject");
  EXPECT_STREQ(v3->GetRuntimeClassName(), "V2sObject");
}

TEST_F(Magazine, WrongKindByteMarksSceneInvalid) {
  const size_t base = 200;
  Bytes f = makeFile({{"v3  ", 0}}, base);
  putV2Scene(f, base, '3', 1000, 1);
  f.byte(base + 514 + 105, '2');  // the general block says V2s
  DataMagazine dm(write(f));
  ASSERT_EQ(dm.Open(), 1);
  EXPECT_EQ(dm.LoadScene(0), 0);
  auto* scene = dynamic_cast<V3Object*>(dm.GetScene(0));
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->m_bInvalid);
  EXPECT_TRUE(scene->m_pRecording.empty());
  EXPECT_EQ(dm.GetSceneList(), "1/??? -1 -1 0 00/00/00 00:00:00 0 -1/");
}

TEST_F(Magazine, ViFramesNoiseAndBlockOrder) {
  // Frames of 65536 bytes: one piece of 65535 and a remainder of 1.
  const size_t base = 96;
  ViScene s;
  s.width4 = 64, s.height = 256, s.first = 2, s.last = 3, s.shutter = 11;
  Bytes f = makeFile({{"vi  ", 0}}, base);
  putViScene(f, base, s);
  DataMagazine dm(write(f));
  ASSERT_EQ(dm.Open(), 1);
  ViObject* scene = nullptr;
  ASSERT_EQ(dm.LoadScene(0), 0);
  scene = dm.GetViScene(0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->m_nWidth, 256);
  EXPECT_EQ(scene->m_nHeight, 256);
  EXPECT_EQ(scene->m_nFrameSize, 65536);
  EXPECT_EQ(scene->GetShutterText(), "ER=0B  ");
  ASSERT_EQ(dm.ReadViFrame(0, 3, scene), 0);
  ASSERT_TRUE(scene->m_pFrame);
  ASSERT_EQ(scene->m_pFrame->GetSize(), 65536u);
  EXPECT_EQ(scene->m_pFrame->GetData()[0], uint8_t(21));
  EXPECT_EQ(scene->m_pFrame->GetData()[65535], uint8_t(21 + 65535));
  // A frame past the end of the file: the previous image is released.
  EXPECT_EQ(dm.ReadViFrame(0, 4, scene), DataMagazine::kReadError);
  EXPECT_FALSE(scene->m_pFrame);

  ASSERT_EQ(dm.ReadNoise(0, scene), 0);
  ASSERT_TRUE(scene->m_pNoise);
  EXPECT_EQ(scene->m_pNoise->GetWidth(), 4);
  EXPECT_EQ(scene->m_pNoise->GetBitsPerPixel(), 16);
  EXPECT_EQ(scene->m_pNoise->GetData()[7], 0xA7);

  // Blocks are held in host order; swapping gives the stored order back and undoes itself.
  const auto play = scene->m_pPlay;
  dm.SwapSceneBlocks(scene);
  EXPECT_EQ(scene->m_pPlay[191], 2);  // first frame 2, big-endian
  dm.SwapSceneBlocks(scene);
  EXPECT_EQ(scene->m_pPlay, play);
}

TEST_F(Magazine, DefaultFrameAndShutterTexts) {
  struct Case {
    int32_t first, last, want;
  } cases[] = {{5, 9, 5}, {-20, -3, -3}, {-4, 6, 0}};
  for (auto c : cases) {
    ViObject vi;
    Block play(ViObject::kPlaySize, 0);
    std::memcpy(&play[188], &c.first, 4);
    std::memcpy(&play[192], &c.last, 4);
    vi.SetPlay(play);
    EXPECT_EQ(vi.m_nDefaultFrame, c.want) << c.first << ".." << c.last;
  }
  ViObject vi;
  Block play(ViObject::kPlaySize, 0), size(ViObject::kFrameSizeSize, 0);
  const uint32_t rate = 250;
  std::memcpy(&size[144], &rate, 4);
  vi.SetFrameSize(size);
  const std::pair<uint16_t, const char*> texts[] = {
      {0, "NONE   "}, {7, "START  "}, {9, "1/250  "}, {10, "1/0    "}, {255, "ER=FF  "}};
  for (auto [code, text] : texts) {
    std::memcpy(&play[1440], &code, 2);
    vi.SetPlay(play);
    EXPECT_EQ(vi.GetShutterText(), text) << code;
  }
  Zr2Object zr2;
  uint16_t code = 500;
  std::memcpy(&play[1446], &code, 2);
  zr2.SetPlay(play);
  EXPECT_EQ(zr2.GetShutterText(), "1/500  ");
}

TEST_F(Magazine, RefusesBadFiles) {
  Bytes none = makeFile({}, 0);
  Bytes huge = makeFile({{"vi  ", 0}}, 0);
  huge.u32(24, 0x10000000);  // far more entries than the file holds
  Bytes shortHeader(20);
  for (const auto* f : {&none, &huge, &shortHeader}) {
    DataMagazine dm(write(*f));
    EXPECT_EQ(dm.Open(), 0);
    EXPECT_TRUE(dm.m_bError);
    EXPECT_EQ(dm.m_nSceneCount, 0);
  }
  DataMagazine missing((dir_ / "missing.dm").string());
  EXPECT_EQ(missing.Open(), 0);

  // A scene whose blocks run past the end of the file fails with the read error.
  Bytes cut = makeFile({{"vi  ", 0}}, 96);
  cut.grow(96 + 600);
  DataMagazine dm(write(cut));
  ASSERT_EQ(dm.Open(), 1);
  EXPECT_EQ(dm.LoadScene(0), DataMagazine::kReadError);
  EXPECT_TRUE(dm.GetScene(0)->m_bInvalid);
}

struct DriveLog {
  std::vector<std::string> calls;
};

class FakeDrive : public RemovableDrive {
 public:
  FakeDrive(Type type, bool takesLock, DriveLog& log) : type_(type), takes_(takesLock), log_(log) {}
  Type GetDriveType(const std::string&) override { return type_; }
  bool SetMediaRemoval(const std::string&, bool prevent) override {
    log_.calls.push_back(prevent ? "prevent" : "allow");
    return takes_;
  }
  bool LockVolume(const std::string&) override { return false; }
  bool DismountVolume(const std::string&) override { return false; }

 private:
  Type type_;
  bool takes_;
  DriveLog& log_;
};

TEST_F(Magazine, DriveLockOnlyReleasesWhatItTook) {
  const auto path = write(fiveScenes());
  struct Case {
    RemovableDrive::Type type;
    bool takesLock;
    std::vector<std::string> calls;
  } cases[] = {
      {RemovableDrive::Type::Removable, true, {"prevent", "allow"}},
      {RemovableDrive::Type::Removable, false, {"prevent"}},
      {RemovableDrive::Type::Fixed, true, {}},
  };
  for (const auto& c : cases) {
    DriveLog log;
    {
      DataMagazine dm(path, std::make_unique<FakeDrive>(c.type, c.takesLock, log));
      ASSERT_EQ(dm.Open(), 1);
    }
    EXPECT_EQ(log.calls, c.calls);
  }
}

}  // namespace
