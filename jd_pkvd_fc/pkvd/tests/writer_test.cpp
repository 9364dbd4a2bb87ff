#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/IPKVDW.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::TempDir;

std::vector<uint8_t> Filled(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed * 31 + i);
  return v;
}

// The complete write of a recording: sections, header with checksum, section data, frames
// padded to 256 from the file start, end fill and trailer.
TEST(IPKVDW, CompleteWriteMatchesTheFormatByteForByte) {
  TempDir dir;
  const std::string path = dir.File("w.pkv");
  const std::vector<uint8_t> gen = Filled(576, 1), fsz = Filled(400, 2), play = Filled(150, 3);
  const std::vector<uint8_t> frames0 = Filled(1000, 4), frames1 = Filled(600, 5);
  const uint32_t headerEnd = 256 + 576 + 400 + 150;
  const uint32_t frameGap = (headerEnd + 255) / 256 * 256 - headerEnd;
  {
    IPKVDW w(path);
    w.Header().m_Version = 0x10001;
    w.Header().m_CarriedWord[0] = 0x5A;
    w.Header().m_FrameInfoFlags = 0x0011;
    w.AddSection({kTagGENP, 0, 576, 0}, 0x10002, Filled(576, 9), true);
    w.AddSection({kTagFSZP, 0, 400, 0}, 0x10002, fsz, true);
    w.AddSection({kTagGENP, 0, 576, 0}, 0x10002, gen, true);  // replaces the first GENP
    w.AddSection({kTagPLAY, 0, 150, 0}, 0x10002, play, true);
    w.AddSection({kTagFRAM, frameGap, 1000, 0}, 0x10002);
    w.AddSection({kTagFRAM, 0, 600, 0}, 0x10002);  // a second FRAM is appended
    ASSERT_EQ(w.GetEntries().size(), 5u);
    EXPECT_EQ(w.FindSection(kTagFRAM), 3u);

    EXPECT_EQ(w.WriteNewHeader(0, static_cast<int16_t>(0xABCD), true), 256u);
    for (uint32_t tag : {kTagGENP, kTagFSZP, kTagPLAY}) EXPECT_GT(w.WriteSectionData(tag, true), 0u);
    EXPECT_EQ(w.WriteSectionData(kTagFRAM, true), 0u);  // frames carry no data here
    const std::vector<uint8_t> gap(frameGap, 0);
    w.WriteBytes(gap.data(), gap.size());
    w.WriteBytes(frames0.data(), frames0.size());
    w.WriteBytes(frames1.data(), frames1.size());
    const uint64_t end = w.SeekFile(0, kFromCurrent);
    const std::vector<uint8_t> fill((end + 255) / 256 * 256 - end, 0);
    w.WriteBytes(fill.data(), fill.size());
    EXPECT_EQ(w.Header().m_Length, (end + 255) / 256 * 256 + 256);
    w.WriteNewHeader(w.Header().m_Length - 256, static_cast<int16_t>(0xABCD), false);
  }

  testing::PkvdFileBuilder expected;
  expected.Version(0x10001).FixedBytes(32, {0x5A, 0x00}).FixedBytes(34, {0xAB, 0xCD});
  expected.FixedBytes(36, {0x00, 0x11});
  expected.Add("GENP", 0x10002, gen).Add("FSZP", 0x10002, fsz).Add("PLAY", 0x10002, play);
  expected.Add({.tag = "FRAM", .version = 0x10002, .data = frames0, .gap = frameGap, .crc = 0u,
                .length = {}});
  expected.Add({.tag = "FRAM", .version = 0x10002, .data = frames1, .gap = 0, .crc = 0u,
                .length = {}});
  std::vector<uint8_t> want = expected.Build();
  std::fill(want.end() - 256 + 4, want.end() - 256 + 8, 0);  // trailer written without checksum
  EXPECT_EQ(testing::ReadFile(path), want);

  IPKVD reader(path, true);
  EXPECT_EQ(reader.GetHeader().GetHeadWord(), static_cast<int16_t>(0xABCD));
  EXPECT_EQ(reader.GetSections()[3].m_offset % 256, 0u);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  EXPECT_EQ(reader.ReadSection(kTagGENP, data, version, true), 576u);
  EXPECT_EQ(data, gen);
}

TEST(IPKVDW, EmptyWriterWritesAHeaderAreaOfOneBlock) {
  TempDir dir;
  const std::string path = dir.File("e.pkv");
  {
    IPKVDW w(path);
    EXPECT_EQ(w.WriteNewHeader(0, 0, true), 256u);
    EXPECT_EQ(w.Header().m_Length, 512u);
    w.WriteNewHeader(256, 0, false);
  }
  const std::vector<uint8_t> file = testing::ReadFile(path);
  ASSERT_EQ(file.size(), 512u);
  EXPECT_EQ(std::string(file.begin() + 48, file.begin() + 52), "TRIL");
  EXPECT_EQ(LoadBE32(file.data() + 52), 0u);    // nothing to fill
  EXPECT_EQ(LoadBE32(file.data() + 56), 256u);  // m_length = H
  EXPECT_EQ(std::string(file.begin() + 64, file.begin() + 68), "VERS");
  for (size_t i = 68; i < 240; ++i) ASSERT_EQ(file[i], 0) << i;
  for (size_t i = 240; i < 256; ++i) ASSERT_EQ(file[i], 0x55) << i;
  EXPECT_EQ(LoadBE64(file.data() + 8), 512u);
  // The stored checksum is the register least significant byte first.
  const uint32_t reg = testing::ReferenceCrcRegister({file.data() + 8, 248});
  EXPECT_EQ(LoadLE32(file.data() + 4), reg);
}

TEST(IPKVDW, FailuresToOpenAndMissingTags) {
  TempDir dir;
  try {
    IPKVDW w(dir.Path());  // a folder cannot be created as a file
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "can't open " + dir.Path());
    EXPECT_EQ(e.osError, 0);
  }
  IPKVDW w(dir.File("x.pkv"));
  EXPECT_THROW(w.FindSection(kTagGENP), PKVDException);
  EXPECT_EQ(w.WriteSectionData(kTagGENP, true), 0u);
  EXPECT_THROW(w.AddSection({kTagGENP, 0, 10, 0}, 0, std::vector<uint8_t>(9), true),
               std::invalid_argument);
}

TEST(IPKVDW, FileBeingReadIsNotTruncatedByAWriter) {
  TempDir dir;
  const std::string path = dir.File("shared.pkv");
  const std::vector<uint8_t> bytes = testing::PkvdFileBuilder().Add("GENP", 1, Filled(8, 1)).Build();
  testing::WriteFile(path, bytes);
  IPKVD reader(path, true);
  IPKVD secondReader(path, true);  // readers share
  EXPECT_THROW(IPKVDW writer(path), ulvo::ulvoException);
  EXPECT_EQ(testing::ReadFile(path), bytes);
}

}  // namespace
}  // namespace jd_pkvd_fc

namespace jd_pkvd_fc {
namespace {

TEST(IPKVDW, TrailerEntryCountsTheEndFill) {
  const struct { std::vector<uint32_t> lengths; uint32_t fill; uint64_t length; } cases[] = {
      {{256}, 0, 768}, {{255}, 1, 768}, {{100, 156}, 0, 768}, {{1}, 255, 768}, {{257}, 255, 1024}};
  testing::TempDir dir;
  for (const auto& c : cases) {
    IPKVDW w(dir.File("t.pkv"));
    for (uint32_t len : c.lengths) w.AddSection({kTagFRAM, 0, len, 0}, 0x10002);
    w.WriteNewHeader(0, 0, false);
    const std::vector<uint8_t> area = testing::ReadFile(dir.File("t.pkv"));
    const size_t trailer = 48 + 16 * c.lengths.size();
    EXPECT_EQ(LoadBE32(area.data() + trailer + 4), c.fill) << c.lengths[0];
    EXPECT_EQ(w.Header().m_Length, c.length) << c.lengths[0];
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
