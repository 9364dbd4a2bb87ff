// The older writer's files read back through the recorded-file reader: section placement,
// checksums, header and trailer copy, descriptor replacement and the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/OldPkvdWriter.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"

namespace cif2pkvd {
namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

OldPkvdWriter::Descriptor desc(const char* tag, uint32_t padding, uint32_t length) {
  OldPkvdWriter::Descriptor d{};
  std::memcpy(d.tag, tag, 4);
  d.padding = padding;
  d.length = length;
  return d;
}

TEST(OldPkvdWriter, FiveSectionsReadBack) {
  testing::TempFolder folder("cif2pkvd-writer");
  const std::string path = folder / "out.pkv";
  struct Section {
    const char* tag;
    uint32_t length, padding;
    bool checksum;
  } sections[] = {{"GENP", 2008, 8, true}, {"PLAY", 1680, 0, true}, {"FSZP", 848, 0, true},
                  {"FPNP", 148, 12, true}, {"FRAM", 3000, 232, false}};
  const std::vector<uint8_t> padding(256, 0);
  OldPkvdWriter w;
  w.Create(path);
  for (const Section& s : sections) w.AddSection(desc(s.tag, s.padding, s.length));
  uint64_t at = 256;
  std::vector<std::vector<uint8_t>> data;
  for (const Section& s : sections) {
    data.emplace_back(s.length);
    for (size_t j = 0; j < s.length; ++j) data.back()[j] = uint8_t(j * 13 + s.tag[0]);
    w.SeekFile(int64_t(at), ulvo::kFromBegin);
    const size_t written = w.WriteSection(s.tag, data.back().data(), padding.data(), s.checksum);
    EXPECT_EQ(written, s.length + s.padding) << s.tag;
    at += written;
  }
  w.Finish();
  w.Close();
  const auto bytes = fileBytes(path);
  ASSERT_EQ(bytes.size(), 8448u);
  // Header and trailer copy differ only in the checksum at 4..7.
  for (size_t k = 0; k < 256; ++k) {
    if (k < 4 || k > 7) {
      ASSERT_EQ(bytes[k], bytes[bytes.size() - 256 + k]) << k;
    }
  }
  EXPECT_NE(std::memcmp(bytes.data() + 4, "\0\0\0\0", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 252, "\0\0\0\0", 4), 0);

  jd_pkvd_fc::IPKVD reader(path, true);
  EXPECT_EQ(reader.ReadHeader(), 256u);
  EXPECT_EQ(reader.GetLength(), 8448u);
  const auto& table = reader.GetSections();
  ASSERT_EQ(table.size(), 5u);
  uint64_t offset = 256;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(sections[i].tag);
    EXPECT_EQ(table[i].m_offset, offset);
    EXPECT_EQ(table[i].m_length, sections[i].length);
    EXPECT_EQ(table[i].m_Version, 0x3200u);
    EXPECT_EQ(table[i].m_CRC != 0, sections[i].checksum);
    std::vector<uint8_t> back;
    uint32_t version = 0;
    reader.ReadSection(jd_pkvd_fc::FccFromBytes(reinterpret_cast<const uint8_t*>(sections[i].tag)), back, version, true);
    EXPECT_EQ(back, data[i]);
    offset += sections[i].length + sections[i].padding;
  }
}

TEST(OldPkvdWriter, DescriptorsAndRefusals) {
  testing::TempFolder folder("cif2pkvd-writer");
  OldPkvdWriter w;
  w.Create(folder / "a.pkv");
  w.AddSection(desc("GENP", 0, 4));
  w.AddSection(desc("PLAY", 0, 4));
  w.AddSection(desc("GENP", 4, 8));  // replaced in its first position
  ASSERT_EQ(w.Descriptors().size(), 2u);
  EXPECT_EQ(std::memcmp(w.Descriptors()[0].tag, "GENP", 4), 0);
  EXPECT_EQ(w.Descriptors()[0].length, 8u);
  const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8}, zeros[8] = {};
  EXPECT_EQ(w.WriteSection("FRAM", data, zeros, true), 0u);
  EXPECT_EQ(w.WriteSection("GENP", nullptr, zeros, true), 0u);
  w.SeekFile(256, ulvo::kFromBegin);
  EXPECT_EQ(w.WriteSection("GENP", data, zeros, true), 12u);
  EXPECT_EQ(w.Descriptors()[0].checksum, jd_pkvd_fc::Crc32Mpeg2(data, 8));
  // The last section without padding: the trailer follows its data directly.
  EXPECT_EQ(w.WriteSection("PLAY", data, zeros, false), 4u);
  w.Finish();
  w.Close();
  EXPECT_EQ(std::filesystem::file_size(folder / "a.pkv"), 256u + 12 + 4 + 256);
  jd_pkvd_fc::IPKVD reader(folder / "a.pkv", true);
  EXPECT_EQ(reader.ReadHeader(), 256u);

  OldPkvdWriter many;
  many.Create(folder / "b.pkv");
  const char* tags[] = {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "HHHH"};
  for (const char* t : tags) many.AddSection(desc(t, 0, 1));
  EXPECT_NO_THROW(many.AddSection(desc("AAAA", 0, 2)));
  EXPECT_THROW(many.AddSection(desc("IIII", 0, 1)), jd_pkvd_fc::PKVDException);

  OldPkvdWriter bad;
  try {
    bad.Create(folder / "missing/c.pkv");
    FAIL() << "created";
  } catch (const jd_pkvd_fc::PKVDException& e) {
    EXPECT_EQ(e.line, 308);
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message.rfind("can't open ", 0), 0u);
  }
}

}  // namespace
}  // namespace cif2pkvd
