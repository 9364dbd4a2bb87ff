#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::TempDir;

std::vector<uint8_t> Filled(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

PkvdFileBuilder JdFile() {
  PkvdFileBuilder b;
  b.Add("GENP", 0x10002, Filled(576, 1))
      .Add("FSZP", 0x10002, Filled(400, 2))
      .Add("DSPP", 0x10002, Filled(80, 3))
      .Add("PLAY", 0x10002, Filled(300, 4));
  return b;
}

struct Failure {
  int code;
  std::string text;
  bool isPkvdException;
};

Failure OpenFailure(const std::string& path, bool check) {
  try {
    IPKVD reader(path, check);
  } catch (const PKVDException& e) {
    return {e.code, e.message, true};
  } catch (const ulvo::ulvoException& e) {
    return {e.code, e.message, false};
  }
  return {0, "opened", false};
}

TEST(IPKVDRead, OpensAFileAndBuildsItsTable) {
  TempDir dir;
  const std::string path = dir.File("a.pkv");
  testing::WriteFile(path, JdFile().Build());
  IPKVD reader(path, true);
  EXPECT_EQ(reader.GetHeader().m_HeadLength, 256u);
  ASSERT_EQ(reader.GetSections().size(), 4u);
  EXPECT_EQ(reader.GetSections()[0].m_offset, 256u);
  EXPECT_EQ(reader.GetSections()[1].m_offset, 256u + 576);
  EXPECT_EQ(reader.GetSections()[3].m_Version, 0x10002u);

  std::vector<uint8_t> data;
  uint32_t version = 0;
  EXPECT_EQ(reader.ReadSection(kTagFSZP, data, version, true), 400u);
  EXPECT_EQ(data, Filled(400, 2));
  EXPECT_EQ(version, 0x10002u);

  std::vector<uint8_t> own(80);
  EXPECT_EQ(reader.ReadSection(kTagDSPP, std::span<uint8_t>(own), version, true), 80u);
  EXPECT_EQ(own, Filled(80, 3));
}

TEST(IPKVDRead, NineSectionsMoveEverySectionOneBlockFurther) {
  TempDir dir;
  for (const int n : {8, 9}) {
    PkvdFileBuilder b;
    for (int i = 0; i < n; ++i) b.Add(i == 0 ? "GENP" : "FRAM", 0x10002, Filled(16, uint8_t(i)));
    const std::string path = dir.File("n" + std::to_string(n));
    testing::WriteFile(path, b.Build());
    IPKVD reader(path, true);
    EXPECT_EQ(reader.GetHeader().m_HeadLength, n == 8 ? 256u : 512u);
    EXPECT_EQ(reader.GetSections()[0].m_offset, n == 8 ? 256u : 512u);
    EXPECT_EQ(reader.GetSections()[n - 1].m_offset, (n == 8 ? 256u : 512u) + 16u * (n - 1));
  }
}

TEST(IPKVDRead, EmptyTableAndLittleEndianFiles) {
  TempDir dir;
  testing::WriteFile(dir.File("empty"), PkvdFileBuilder().Build());
  IPKVD empty(dir.File("empty"), true);
  EXPECT_TRUE(empty.GetSections().empty());
  EXPECT_EQ(empty.GetLength(), 512u);

  testing::WriteFile(dir.File("le"), JdFile().LittleEndian().Build());
  IPKVD le(dir.File("le"), true);
  EXPECT_FALSE(le.GetHeader().IsBigEndian());
  ASSERT_EQ(le.GetSections().size(), 4u);
  EXPECT_EQ(le.GetSections()[2].m_length, 80u);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  EXPECT_EQ(le.ReadSection(kTagPLAY, data, version, true), 300u);
  EXPECT_EQ(version, 0x10002u);
}

TEST(IPKVDRead, CorruptFilesGiveTheirCodesAndTexts) {
  const std::vector<uint8_t> good = JdFile().Build();
  auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto patched = [&](size_t offset, uint8_t value) {
    std::vector<uint8_t> v = good;
    v[offset] = value;
    return v;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool check;
    Failure expected;
  } cases[] = {
      {"empty file", {}, true, {3, "Headder readed length != sizeof(PKVDHeadder)", true}},
      {"47 bytes", truncated(47), true, {3, "Headder readed length != sizeof(PKVDHeadder)", true}},
      {"bad tag", patched(0, 'X'), true, {5, "PKVD Headder TAG error.", true}},
      {"header checksum", patched(200, 0xEE), true, {4, "Headder CRC Error ", false}},
      {"header shorter than H", truncated(200), true, {3, "PKVD read error ", false}},
      {"H too small for the table",
       JdFile().StoredHeadLength(64).Build(), false, {3, "PKVD read error ", false}},
      {"H beyond the file",
       JdFile().StoredHeadLength(0x7FFFFF00).Build(), false, {3, "PKVD read error ", false}},
      {"huge section count",
       JdFile().StoredSectionCount(0xFFFFFFFF).Build(), false, {3, "PKVD read error ", false}},
      {"checking off ignores a bad checksum", patched(200, 0xEE), false, {0, "opened", false}},
      {"stored checksum 0 is never checked",
       JdFile().HeaderCrc(0).FixedBytes(28, {9, 9, 9, 9}).Build(), true, {0, "opened", false}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File("corrupt");
    testing::WriteFile(path, c.bytes);
    const Failure f = OpenFailure(path, c.check);
    EXPECT_EQ(f.code, c.expected.code) << c.name;
    EXPECT_EQ(f.text, c.expected.text) << c.name;
    EXPECT_EQ(f.isPkvdException, c.expected.isPkvdException) << c.name;
  }
}

TEST(IPKVDRead, MissingFileReportsPathAndSystemError) {
  TempDir dir;
  const std::string path = dir.File("absent.pkv");
  try {
    IPKVD reader(path, true);
    FAIL() << "opened a missing file";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "can't open " + path);
    EXPECT_EQ(e.osError, ENOENT);
    EXPECT_STREQ(e.file, "PKVD");
  }
}

TEST(IPKVDRead, SectionFailures) {
  TempDir dir;
  const std::string path = dir.File("s.pkv");
  // DSPP's stored checksum is wrong; PLAY claims more bytes than the file holds.
  PkvdFileBuilder b;
  b.Add("GENP", 0x10002, Filled(64, 1));
  b.Add({.tag = "DSPP", .version = 0x10002, .data = Filled(80, 3), .gap = 0, .crc = 0x12345678u, .length = {}});
  b.Add({.tag = "PLAY", .version = 0x10002, .data = Filled(32, 4), .gap = 0, .crc = {}, .length = 0x7FFF0000u});
  testing::WriteFile(path, b.Build());
  IPKVD reader(path, true);

  std::vector<uint8_t> data = {1, 2, 3};
  uint32_t version = 77;
  EXPECT_EQ(reader.ReadSection(kTagFTIM, data, version, true), 0u);
  EXPECT_EQ(data.size(), 3u);  // untouched
  EXPECT_EQ(version, 77u);
  try {
    reader.FindSection(kTagFTIM);
    FAIL();
  } catch (const PKVDException& e) {
    EXPECT_EQ(e.code, 6);
    EXPECT_EQ(e.message, "not found tag.");
  }

  try {
    reader.ReadSection(kTagDSPP, data, version, true);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 4);
    // The tag's bytes as one little-endian word: 'P' 'P' 'S' 'D'.
    EXPECT_EQ(e.message, "50505344 Section data CRC Error.");
    EXPECT_TRUE(data.empty());
  }
  EXPECT_EQ(reader.ReadSection(kTagDSPP, data, version, false), 80u);  // not checked

  for (bool own : {false, true}) {
    try {
      std::vector<uint8_t> buffer(own ? 64 : 0);
      if (own)
        reader.ReadSection(kTagPLAY, std::span<uint8_t>(buffer), version, true);
      else
        reader.ReadSection(kTagPLAY, buffer, version, true);
      FAIL() << "read a section that runs past the end of the file";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 8);
      EXPECT_EQ(e.message, "failed in reading the section data");
    }
  }

  std::vector<uint8_t> shortBuffer(79);
  try {
    reader.ReadSection(kTagDSPP, std::span<uint8_t>(shortBuffer), version, false);
    FAIL() << "filled a buffer shorter than the section";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 8);
  }
}

TEST(IPKVDRead, LayoutFamilies) {
  using Check = bool (IPKVD::*)() const;
  const std::vector<std::pair<const char*, Check>> tests = {
      {"3200", &IPKVD::IsLayout3200},     {"20000", &IPKVD::IsLayout20000},
      {"30000", &IPKVD::IsLayout30000},   {"30000only", &IPKVD::IsLayout30000Only},
      {"40000", &IPKVD::IsLayout40000},   {"50000", &IPKVD::IsLayout50000},
      {"50001", &IPKVD::IsLayout50001},   {"60000", &IPKVD::IsLayout60000}};
  const struct {
    std::vector<std::pair<const char*, uint32_t>> sections;
    std::vector<const char*> holds;
  } cases[] = {
      {{}, {"3200", "20000", "30000", "30000only", "40000", "50000", "50001", "60000"}},
      {{{"GENP", 0x3200}, {"FSZP", 0x3200}}, {"3200"}},
      {{{"GENP", 0x20000}, {"PLAY", 0x20000}}, {"20000"}},
      {{{"GENP", 0x30000}, {"PLAY", 0x30001}}, {"30000"}},
      {{{"GENP", 0x30000}, {"PLAY", 0x30000}}, {"30000", "30000only"}},
      {{{"GENP", 0x40000}}, {"40000"}},
      {{{"GENP", 0x50000}, {"PLAY", 0x50000}}, {"50000"}},
      {{{"GENP", 0x50000}, {"PLAY", 0x50001}, {"PLY0", 0x50001}}, {"50001"}},
      {{{"GENP", 0x50001}, {"PLAY", 0x50001}}, {}},
      {{{"GENP", 0x60000}}, {"60000"}},
      {{{"GENP", 0x10002}, {"PLAY", 0x3200}}, {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    PkvdFileBuilder b;
    for (const auto& [tag, version] : c.sections) b.Add(tag, version, Filled(8, 0));
    testing::WriteFile(dir.File("f"), b.Build());
    IPKVD reader(dir.File("f"), true);
    for (const auto& [tagName, check] : tests) {
      const std::string name = tagName;  // a plain variable: the lambda below may capture it
      const bool expected = std::find_if(c.holds.begin(), c.holds.end(), [&](const char* h) {
                              return std::string(h) == name;
                            }) != c.holds.end();
      EXPECT_EQ((reader.*check)(), expected) << name << " with " << c.sections.size() << " sections";
    }
  }
}

TEST(IPKVDRewrite, HeaderComesBackByteForByte) {
  TempDir dir;
  const std::string path = dir.File("r.pkv");
  for (const bool little : {false, true}) {
    PkvdFileBuilder builder = JdFile();
    if (little) builder.LittleEndian();  // numbers and versions stay in the file's own order
    const std::vector<uint8_t> original =
        builder
            .Version(0x10001)
            .FixedBytes(28, {0xDE, 0xAD, 0xBE, 0xEF})
            .FixedBytes(32, {0x12, 0x34})
            .FixedBytes(34, {0xFF, 0xFE})
            .FixedBytes(36, {0x00, 0x15, 0x01, 0x00, 0x00, 0x30, 0xAB, 0xCD})
            .Build();
    testing::WriteFile(path, original);
    {
      IPKVD reader(path, true, kOpenReadWrite);
      const uint64_t H = reader.GetHeader().m_HeadLength;
      EXPECT_EQ(reader.GetHeader().GetHeadWord(), -2);
      EXPECT_EQ(reader.GetHeader().m_FrameInfoFlags, little ? 0x1500 : 0x0015);
      EXPECT_EQ(reader.WriteHeader(0, true), H);
      EXPECT_EQ(reader.WriteHeader(reader.GetLength() - H, false), H);
    }
    const std::vector<uint8_t> rewritten = testing::ReadFile(path);
    ASSERT_EQ(rewritten.size(), original.size());
    // Front copy identical, checksum included; the trailer copy differs only in its checksum.
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.begin() + 256),
              std::vector<uint8_t>(original.begin(), original.begin() + 256));
    std::vector<uint8_t> trailer(rewritten.end() - 256, rewritten.end());
    EXPECT_EQ(LoadBE32(trailer.data() + 4), 0u);
    std::copy(original.begin() + 4, original.begin() + 8, trailer.begin() + 4);
    EXPECT_EQ(trailer, std::vector<uint8_t>(original.end() - 256, original.end()));
  }
}

TEST(IPKVDRewrite, SetSectionReplacesOrAppends) {
  TempDir dir;
  const std::string path = dir.File("r.pkv");
  testing::WriteFile(path, JdFile().Build());
  const std::vector<uint8_t> play = Filled(300, 9);
  const std::vector<uint8_t> etim = Filled(40, 5);
  {
    IPKVD reader(path, true, kOpenReadWrite);
    const uint64_t length = reader.GetLength();

    SectionTableEntry e = reader.GetSections()[3];
    e.m_CRC = 0;
    reader.SetSection(e, 0x10003, play);
    ASSERT_EQ(reader.GetSections().size(), 4u);
    EXPECT_EQ(reader.GetSections()[3].m_CRC, Crc32Mpeg2(play));
    EXPECT_EQ(reader.GetSections()[3].m_Version, 0x10003u);
    EXPECT_EQ(reader.WriteSectionData(3, play), 300u);
    EXPECT_EQ(reader.GetLength(), length);

    reader.SetSection({kTagETIM, 0, 40, 0, 0}, 0x10002, etim);
    ASSERT_EQ(reader.GetSections().size(), 5u);
    EXPECT_EQ(reader.GetSections()[4].m_offset, 256u + 576 + 400 + 80 + 300);
    EXPECT_EQ(reader.GetLength(), length + 40);
    EXPECT_EQ(reader.WriteSectionData(4, etim), 40u);
    reader.WriteHeader(0, true);
    reader.WriteHeader(reader.GetLength() - 256, false);
  }  // the file is not shared while open for changing

  IPKVD again(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  EXPECT_EQ(again.ReadSection(kTagPLAY, data, version, true), 300u);
  EXPECT_EQ(data, play);
  EXPECT_EQ(version, 0x10003u);
  EXPECT_EQ(again.ReadSection(kTagETIM, data, version, true), 40u);
  EXPECT_EQ(data, etim);
}

TEST(IPKVDRewrite, RefusesATableWhoseSectionStartsInsideTheHeader) {
  TempDir dir;
  const std::string path = dir.File("r.pkv");
  testing::WriteFile(path, JdFile().Build());
  IPKVD reader(path, true, kOpenReadWrite);
  SectionTableEntry e = reader.GetSections()[0];
  e.m_offset = 100;
  reader.SetSection(e, e.m_Version, {});
  try {
    reader.WriteHeader(0, true);
    FAIL();
  } catch (const ulvo::ulvoException& ex) {
    EXPECT_EQ(ex.code, 7);
  }
}

TEST(IPKVDDump, ListsHeaderAndSections) {
  TempDir dir;
  testing::WriteFile(dir.File("d"), JdFile().Build());
  IPKVD reader(dir.File("d"), true);
  std::ostringstream out;
  reader.Dump(out);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("PKVD Header\n    m_fccTag\tPKVD\n", 0), 0u);
  EXPECT_NE(text.find("    m_HeadLength\t100\n"), std::string::npos);
  EXPECT_NE(text.find("        m_fccTag\tFSZP\n        m_offset\t340\n"), std::string::npos);
}

}  // namespace
}  // namespace jd_pkvd_fc
