#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/magazine/MediaWriter.h"
#include "jd_pkvd_fc/magazine/testing/MagazineFixture.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

using testing::TempDir;

using testing::FrameByte;
using testing::kFirst;
using testing::kFrameBytes;
using testing::kLast;
using testing::kNoiseH;
using testing::kNoiseW;
using testing::MagazineFile;

struct Written {
  TempDir dir;
  std::string magazine = dir.File("scene.dm");
  std::string target = dir.File("out.pkv");
};

std::vector<uint8_t> Section(JdIPKVD& reader, const char (&tag)[5]) {
  const size_t i = reader.FindSection(Fcc(tag));
  std::vector<uint8_t> bytes(reader.GetSections()[i].m_length);
  EXPECT_EQ(reader.ReadSectionData(i, bytes), bytes.size());
  return bytes;
}

TEST(WriteFromMedia, SceneRangeReopensWithItsFramesAndSections) {
  for (const char* code : {"Vi  ", "vir2"}) {
    SCOPED_TRACE(code);
    Written w;
    testing::WriteFile(w.magazine, MagazineFile(code));
    DataMagazine medium(w.magazine);
    ASSERT_EQ(medium.Open(), 1);
    try {
      JdIPKVDW writer(w.target);
      WriteFromMedia(writer, medium, 0, 4, 6);
    } catch (const ulvo::ulvoException& e) {
      FAIL() << e.code << " " << e.message << " line " << e.line;
    }
    // The medium's blocks are back in host order.
    ViObject* scene = medium.GetViScene(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->m_nFirstFrame, kFirst);
    uint16_t word;
    std::memcpy(&word, scene->m_pGeneral.data() + 114, 2);
    EXPECT_EQ(word, 0x1234);

    JdIPKVD reader(w.target, true);  // checksums checked
    EXPECT_EQ(reader.GetFamily(), JdIPKVD::Family::Vi);
    // The medium's device word carries over, so the file opens with the scene's own objects.
    EXPECT_EQ(reader.GetGen()->GetDrpType(), std::string(code) == "vir2" ? "ZR2 " : "vi  ");
    EXPECT_EQ(reader.GetFrameBytes(), kFrameBytes);
    EXPECT_EQ(reader.GetPlay()->GetFirstFrame(0), 4);
    EXPECT_EQ(reader.GetPlay()->GetLastFrame(0), 6);
    for (int32_t f = 4; f <= 6; ++f) {
      const uint8_t* frame = reader.ReadFrameRaw(0, f);
      for (size_t i = 0; i < kFrameBytes; ++i) ASSERT_EQ(frame[i], FrameByte(f, i)) << f << " " << i;
    }
    // Sections: common header and the scene's bytes as stored; PLY0 uncut.
    const auto gen = Section(reader, "GENP");
    ASSERT_EQ(gen.size(), 2016u);
    EXPECT_EQ(std::memcmp(gen.data(), "CmnH", 4), 0);
    EXPECT_EQ(LoadBE32(gen.data() + 8), 2008u);
    EXPECT_EQ(std::memcmp(gen.data() + 16, "GENP", 4), 0);
    EXPECT_EQ(std::memcmp(gen.data() + 44, "BIN ", 4), 0);
    EXPECT_EQ(LoadBE16(gen.data() + 48 + 114), 0x1234);
    const auto ply0 = Section(reader, "PLY0");
    EXPECT_EQ(ply0.size(), 1680u);
    EXPECT_EQ(LoadBE32(ply0.data() + 48 + 188), uint32_t(kFirst));
    EXPECT_EQ(LoadBE32(ply0.data() + 48 + 192), uint32_t(kLast));
    EXPECT_EQ(LoadBE32(ply0.data() + 28), 1632u);
    const auto fsz = Section(reader, "FSZP");
    EXPECT_EQ(fsz.size(), 1680u);
    EXPECT_EQ(fsz, Section(reader, "FSZ0"));
    EXPECT_EQ(LoadBE16(fsz.data() + 116), 10);
    const auto fpn = Section(reader, "FPNP");
    ASSERT_EQ(fpn.size(), 80u + kNoiseW * kNoiseH);
    EXPECT_EQ(LoadBE16(fpn.data() + 62), kNoiseW);
    EXPECT_EQ(LoadBE16(fpn.data() + 64), kNoiseH);
    EXPECT_EQ(fpn[80], 0xA0);
    EXPECT_EQ(fpn.back(), 0xA0 + kNoiseW * kNoiseH - 1);
    // The trailer follows the last frame directly.
    EXPECT_EQ(std::filesystem::file_size(w.target),
              reader.GetFrameDataPosition() + 3 * kFrameBytes + reader.GetHeader().m_HeadLength);
  }
}

TEST(WriteFromMedia, FailuresLeaveNoFileBehind) {
  struct Case {
    const char* code;
    int32_t first, last;
    bool truncate;
    int code_;
  } cases[] = {
      {"Vi  ", 2, 5, false, 215},   // before the recorded range
      {"Vi  ", 7, 9, false, 215},   // after it
      {"abcd", 3, 4, false, 100},   // no vi scene
      {"Vi  ", 3, 8, true, -1},     // the medium ends inside the last frame
      {"Vi  ", 6, 5, false, -2},    // reversed range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    Written w;
    std::vector<uint8_t> file = MagazineFile(c.code);
    if (c.truncate) file.resize(file.size() - 5);
    testing::WriteFile(w.magazine, file);
    testing::WriteFile(w.target, std::vector<uint8_t>{1, 2, 3});  // an older file of that name
    DataMagazine medium(w.magazine);
    ASSERT_EQ(medium.Open(), 1);
    int got = 0;
    try {
      JdIPKVDW writer(w.target);
      WriteFromMedia(writer, medium, 0, c.first, c.last);
    } catch (const ulvo::ulvoException& e) {
      got = e.code;
    } catch (const ulvoWfile::XWrite&) {
      got = -1;
    } catch (...) {
      got = -2;
    }
    EXPECT_EQ(got, c.code_);
    // Only the magazine and the untouched older file remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.dir.Path()),
                            std::filesystem::directory_iterator{}),
              2);
    EXPECT_EQ(testing::ReadFile(w.target), (std::vector<uint8_t>{1, 2, 3}));
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
