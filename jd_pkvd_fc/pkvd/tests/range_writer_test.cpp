#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

using testing::FixtureSection;
using testing::PkvdFileBuilder;
using testing::TempDir;

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

SectionTableEntry Entry(const char (&tag)[5], const std::vector<uint8_t>& data, uint32_t crc,
                        uint32_t version = 0x20000) {
  return SectionTableEntry{Fcc(tag), 0, static_cast<uint32_t>(data.size()), crc, version};
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(RangeWriterPlan, FrameSectionsStayBelowFourGiB) {
  struct Case {
    uint64_t total;
    uint32_t frame;
    std::vector<uint32_t> want;
  } cases[] = {
      {5000ull * 1000000, 1000000, {4294000000u, 706000000u}},
      {3000ull * 1000000, 1000000, {3000000000u}},
      {(1ull << 32) - 1, 1, {0xFFFFFFFFu}},
      {1ull << 32, 1, {0xFFFFFFFFu, 1}},
      // Exactly two whole chunks: no empty last section.
      {2ull * 4294000000u, 1000000, {4294000000u, 4294000000u}},
      {0, 100, {0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JdIPKVDW::SplitFrameSections(c.total, c.frame), c.want) << c.total;
  try {
    JdIPKVDW::SplitFrameSections(100, 0);
    FAIL() << "a frame length of 0 is refused";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 215);
  }
}

// Sections of a source: carried ones keep their stored checksum (here a deliberately
// arbitrary value), the cut play and frame-time sections get fresh ones, the uncut play and
// frame-size bytes come back as "PLY0" and "FSZ0".
struct Source {
  std::vector<uint8_t> genp = Pattern(100, 1), fszp = Pattern(80, 2), play = Pattern(200, 3),
                       cutPlay = Pattern(200, 9), ftim = Pattern(64, 4), segm = Pattern(48, 5);
  std::vector<uint8_t> cutFtim;
  Source() {
    cutFtim = Pattern(64, 6);
    StoreBE32(cutFtim.data() + 8, 40);  // the re-encoded length
  }
};

TEST(RangeWriter, HeaderAndSectionsMatchTheLayout) {
  TempDir dir;
  const std::string path = dir.File("cut.pkv");
  Source s;
  const uint32_t frame = 100;
  const std::vector<uint8_t> frames = Pattern(3 * frame, 11);
  {
    JdIPKVDW w(path);
    w.WriteSection(Entry("GENP", s.genp, 0x12345678), s.genp);
    w.WriteSection(Entry("FSZP", s.fszp, 0x22222222), s.fszp);
    w.WriteSection(Entry("PLAY", s.play, 0x33333333), s.play, s.cutPlay);
    w.WriteSection(Entry("FTIM", s.ftim, 0x44444444), s.ftim, s.cutFtim);
    w.WriteSection(Entry("SEGM", s.segm, 0), s.segm);
    // 100 + 80 + 80 + 200 + 200 + 40 + 48 = 748 bytes of sections: first-frame gap 20.
    const uint64_t position = w.PlanFrameSections(3, frame, 0x20000, 7);
    EXPECT_EQ(position, 256u + 768u);  // eight entries: H = 256
    EXPECT_FALSE(std::filesystem::exists(path));  // not under its real name before the end
    for (uint64_t k = 0; k < 3; ++k) w.WriteFrameAt(k, frames.data() + k * frame);
    EXPECT_THROW(w.WriteFrameAt(3, frames.data()), ulvo::ulvoException);
    w.Finish(7, true);
  }
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"cut.pkv"});

  PkvdFileBuilder expected;
  expected.Add(FixtureSection{"GENP", 0x20000, s.genp, 0, 0x12345678u, {}})
      .Add(FixtureSection{"FSZP", 0x20000, s.fszp, 0, 0x22222222u, {}})
      .Add("FSZ0", 0x20000, s.fszp)
      .Add("PLAY", 0x20000, s.cutPlay)
      .Add("PLY0", 0x20000, s.play)
      .Add("FTIM", 0x20000, std::vector<uint8_t>(s.cutFtim.begin(), s.cutFtim.begin() + 40))
      .Add(FixtureSection{"SEGM", 0x20000, s.segm, 0, 0u, {}})
      .Add(FixtureSection{"FRAM", 0x20000, frames, 20, 0u, {}})
      .FixedBytes(34, {0, 7});
  std::vector<uint8_t> want = expected.Build();
  // The trailer carries no header checksum.
  const size_t trailer = want.size() - 256;
  std::fill(want.begin() + static_cast<long>(trailer) + 4, want.begin() + static_cast<long>(trailer) + 8, 0);
  const std::vector<uint8_t> got = testing::ReadFile(path);
  ASSERT_EQ(got.size(), want.size());
  size_t firstDifference = 0;
  while (firstDifference < got.size() && got[firstDifference] == want[firstDifference]) ++firstDifference;
  EXPECT_EQ(firstDifference, got.size()) << "the files differ from byte " << firstDifference;

  // The file opens with checksums checked, and the frames sit where the table says.
  IPKVD reader(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  EXPECT_EQ(reader.ReadSection(Fcc("PLY0"), data, version, true), 200u);
  EXPECT_EQ(data, s.play);
  EXPECT_EQ(reader.ReadSection(Fcc("FRAM"), data, version, false), 300u);
  EXPECT_EQ(data, frames);
}

TEST(RangeWriter, SourceCopiesReplaceTheMadeOnesAndLargeSplitsPlan) {
  TempDir dir;
  const std::string path = dir.File("copy.pkv");
  Source s;
  const std::vector<uint8_t> ownPly0 = Pattern(200, 77);
  {
    JdIPKVDW w(path);
    w.WriteSection(Entry("PLAY", s.play, 0), s.play, s.cutPlay);
    w.WriteSection(Entry("PLY0", ownPly0, 0x55555555), ownPly0);
    // 5000 frames of 1 000 000 bytes: two frame sections, planned without writing the frames.
    w.PlanFrameSections(5000, 1000000, 0x20000, 0);
    const auto& entries = w.GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].m_fccTag, Fcc("PLY0"));
    EXPECT_EQ(entries[1].m_CRC, 0x55555555u);
    EXPECT_EQ(entries[2].m_length, 4294000000u);
    EXPECT_EQ(entries[2].m_offset, 112u);  // 400 bytes of sections rounded up to 512
    EXPECT_EQ(entries[3].m_length, 706000000u);
    EXPECT_EQ(entries[3].m_offset, 0u);
    EXPECT_EQ(w.GetFrameBytesTotal(), 5000000000ull);
  }
  // Destroyed before the trailer: nothing is left in the folder.
  EXPECT_TRUE(FolderNames(dir.Path()).empty());
}

// A write that runs out of room part-way (a file-size limit in a child process) leaves the
// file that was there and no partial or temporary file.
TEST(RangeWriter, FailedWriteLeavesTheOriginal) {
  TempDir dir;
  const std::string path = dir.File("out.pkv");
  const std::vector<uint8_t> original = Pattern(300, 42);
  testing::WriteFile(path, original);
  Source s;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    int result = 1;
    try {
      JdIPKVDW w(path);
      w.WriteSection(Entry("GENP", s.genp, 0), s.genp);
      w.PlanFrameSections(10, 1000, 0x20000, 0);
      const std::vector<uint8_t> frame = Pattern(1000, 1);
      for (uint64_t k = 0; k < 10; ++k) w.WriteFrameAt(k, frame.data());
      w.Finish(0, true);
      result = 0;
    } catch (const ulvoWfile::XWrite&) {
      result = 3;
    } catch (...) {
      result = 4;
    }
    _exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(testing::ReadFile(path), original);
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"out.pkv"});
}

TEST(RangeWriter, FolderThatTakesNoFileIsRefused) {
  try {
    JdIPKVDW w("/nonexistent-folder-of-tests/x.pkv");
    FAIL() << "the writer needs its folder";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, std::string("can't open /nonexistent-folder-of-tests/x.pkv"));
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
