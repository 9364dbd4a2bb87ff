// The shared header operations on headers made by the recorded-file fixture: the size of a
// header from its first piece in both byte orders (gaps, no frame section, two frame sections,
// no section at all), the refusals of damaged first pieces, the section lookup, the in-place
// byte-order swap and the header file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fcdl/FindSection.h"
#include "fcdl/HeaderBytes.h"
#include "fcdl/HeaderLayout.h"
#include "fcdl/SaveHeader.h"
#include "fcdl/SwapHeader.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

using jd_pkvd_fc::testing::FixtureSection;
using jd_pkvd_fc::testing::PkvdFileBuilder;

constexpr uint32_t kLimit = 39345920;

FixtureSection Section(const char* tag, size_t bytes, uint32_t gap, uint32_t version = 0x50000) {
  FixtureSection s;
  s.tag = tag;
  s.version = version;
  s.data.assign(bytes, 0x11);
  s.gap = gap;
  return s;
}

// GENP, PLAY, FRAM with gaps 3, 5 and 7.
std::vector<uint8_t> ThreeSections(bool little) {
  PkvdFileBuilder b;
  if (little) b.LittleEndian();
  b.Add(Section("GENP", 768, 3)).Add(Section("PLAY", 3328, 5)).Add(Section("FRAM", 4096, 7));
  return b.Build();
}

TEST(FcdlHeaderBytes, CountsGapsAndLengthsUpToTheFirstFrameSection) {
  struct Case {
    const char* name;
    std::vector<FixtureSection> sections;
    uint64_t expected;  // after H
  };
  const std::vector<Case> cases = {
      {"three sections", {Section("GENP", 768, 3), Section("PLAY", 3328, 5), Section("FRAM", 4096, 7)},
       3 + 768 + 5 + 3328 + 7},
      {"no frame section", {Section("GENP", 768, 0), Section("PLAY", 3328, 2)}, 768 + 2 + 3328},
      {"two frame sections", {Section("GENP", 100, 0), Section("FRAM", 64, 4), Section("FRAM", 64, 0)},
       100 + 4},
      {"no section", {}, 0},
  };
  for (bool little : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (little ? " little-endian" : " big-endian"));
      PkvdFileBuilder b;
      if (little) b.LittleEndian();
      for (const auto& s : c.sections) b.Add(s);
      const std::vector<uint8_t> file = b.Build();
      const uint32_t H = FileU32(file.data(), kHeaderLengthOffset);
      const HeaderSize size = HeaderBytes(file.data(), file.size(), kLimit);
      EXPECT_EQ(size.fault, HeaderFault::None);
      EXPECT_EQ(size.bytes, H + c.expected);
      EXPECT_EQ(size.sections, c.sections.size());
      // Only the header area is needed to know the size.
      EXPECT_EQ(HeaderBytes(file.data(), H, kLimit).bytes, H + c.expected);
    }
}

TEST(FcdlHeaderBytes, RefusesDamagedFirstPiecesWithoutReadingPastThem) {
  const std::vector<uint8_t> good = ThreeSections(false);
  const uint32_t H = FileU32(good.data(), kHeaderLengthOffset);
  auto with = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> b(good.begin(), good.begin() + H);
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> piece;
    uint32_t limit;
    HeaderFault fault;
  };
  const std::vector<Case> cases = {
      {"empty", {}, kLimit, HeaderFault::TooShort},
      {"47 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 47), kLimit, HeaderFault::TooShort},
      {"directory cut", std::vector<uint8_t>(good.begin(), good.begin() + DirectoryBytes(3) - 1), kLimit,
       HeaderFault::DirectoryMissing},
      {"huge section count", with(kSectionCountOffset, 0xFFFFFFFFu), kLimit, HeaderFault::DirectoryMissing},
      {"header length inside the directory", with(kHeaderLengthOffset, 60), kLimit,
       HeaderFault::BadHeaderLength},
      {"section longer than the limit", with(kDirectoryOffset + 8, 0xFFFFFFF0u), kLimit, HeaderFault::TooLarge},
      {"gap beyond the limit", with(kDirectoryOffset + 16 + 4, 0xFFFFFFFFu), kLimit, HeaderFault::TooLarge},
      {"small limit", std::vector<uint8_t>(good.begin(), good.begin() + H), H, HeaderFault::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The piece is copied to a buffer of exactly its size, so a read past it would be seen by
    // the address sanitizer.
    std::vector<uint8_t> exact(c.piece);
    const HeaderSize size = HeaderBytes(exact.empty() ? nullptr : exact.data(), exact.size(), c.limit);
    EXPECT_EQ(size.fault, c.fault);
    EXPECT_EQ(size.bytes, 0u);
    EXPECT_STRNE(HeaderFaultText(size.fault), "");
  }
}

TEST(FcdlSwapHeader, ConvertsABigEndianHeaderBothWaysAndLeavesTheRestAlone) {
  std::vector<uint8_t> file = ThreeSections(false);
  // A value at 28 that reads differently in either order.
  file[28] = 1, file[29] = 2, file[30] = 3, file[31] = 4;
  file[36] = 0, file[37] = 1;  // header word at 36 = 1 (big-endian)
  const uint32_t H = FileU32(file.data(), kHeaderLengthOffset);
  std::vector<uint8_t> header(file.begin(), file.begin() + H);
  const std::vector<uint8_t> original = header;

  ASSERT_TRUE(SwapHeader(header.data(), header.size(), 3));
  EXPECT_EQ(HostU32(header.data(), kHeaderLengthOffset), H);
  EXPECT_EQ(HostU32(header.data(), kSectionCountOffset), 3u);
  EXPECT_EQ(HostU16(header.data(), 36), 1u);
  EXPECT_EQ(HostU32(header.data(), kDirectoryOffset + 16 + 4), 5u);      // PLAY's gap
  EXPECT_EQ(HostU32(header.data(), kDirectoryOffset + 16 + 8), 3328u);   // PLAY's length
  EXPECT_EQ(HostU32(header.data(), VersionOffset(3, 1)), 0x50000u);
  EXPECT_EQ(std::memcmp(header.data() + 20, "MMMM", 4), 0);
  EXPECT_EQ(std::memcmp(header.data() + 28, original.data() + 28, 4), 0);
  EXPECT_EQ(std::memcmp(header.data() + kDirectoryOffset + 16, "PLAY", 4), 0);
  // The trailer entry keeps its bytes.
  EXPECT_EQ(std::memcmp(header.data() + 96, original.data() + 96, 16), 0);

  ASSERT_TRUE(SwapHeader(header.data(), header.size(), 3));
  EXPECT_EQ(header, original);

  // Host order already, or too short for the directory: nothing changes.
  std::vector<uint8_t> little = ThreeSections(true);
  const std::vector<uint8_t> littleCopy = little;
  EXPECT_FALSE(SwapHeader(little.data(), little.size(), 3));
  EXPECT_EQ(little, littleCopy);
  EXPECT_FALSE(SwapHeader(header.data(), DirectoryBytes(3) - 1, 3));
  EXPECT_EQ(header, original);
}

TEST(FcdlFindSection, FindsTheFirstEntryOfATag) {
  SectionDirectory directory = {{TagOf("GENP"), 0, 768, 0, 1, 256},
                                {TagOf(" LUT"), 0, 8256, 0, 2, 1024},
                                {TagOf(" LUT"), 0, 8256, 0, 3, 9280}};
  EXPECT_EQ(FindSection(directory, " LUT")->version, 2u);
  EXPECT_EQ(FindSection(directory, "GENP")->start, 256u);
  EXPECT_EQ(FindSection(directory, "PLAY"), directory.end());
  EXPECT_EQ(FindSection(SectionDirectory{}, "GENP"), SectionDirectory::const_iterator{});
}

TEST(FcdlSaveHeader, WritesTheBytesOrRaisesTheFileError) {
  jd_pkvd_fc::testing::TempDir dir;
  const std::vector<uint8_t> file = ThreeSections(false);
  const std::string path = dir.File("scene.pkh");
  SaveHeader(path, file.data(), 1024);
  EXPECT_EQ(jd_pkvd_fc::testing::ReadFile(path), std::vector<uint8_t>(file.begin(), file.begin() + 1024));

  const std::string missing = dir.File("no-such-folder/scene.pkh");
  try {
    SaveHeader(missing, file.data(), 1024);
    FAIL() << "no exception";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.message, "Pkvd Header Save Failed ! " + missing);
    EXPECT_EQ(e.osError, ENOENT);
    EXPECT_EQ(e.code, ENOENT);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    SaveHeader(std::string(out) + "/wk-header.pkh", file.data(), FileU32(file.data(), 16) + 3 + 768 + 5 + 3328 + 7);
  }
}

}  // namespace
}  // namespace fcdl
