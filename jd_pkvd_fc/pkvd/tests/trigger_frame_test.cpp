#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/TriggerFrame.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::EmptyFpnRecord;
using testing::GnDspRecord;
using testing::GnFsz;
using testing::GnGen;
using testing::NumberedFrames;
using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

constexpr uint32_t kFrameBytes = testing::kFamilyFrameBytes;

// JD and F2 play records: block count at 184/186, 64-byte entries at 272 with recorded and
// current ranges and the block stamp at 32.
std::vector<uint8_t> GnPlay(size_t size, std::vector<std::pair<int32_t, int32_t>> blocks) {
  RecordBuilder r(size);
  r.CommonHeader("PLAY", static_cast<uint32_t>(size), "COM ");
  r.BE16(184, static_cast<uint16_t>(blocks.size())).BE16(186, static_cast<uint16_t>(blocks.size()));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 272 + 64 * b;
    r.BE16(o + 2, 1).S32(o + 4, blocks[b].first).S32(o + 8, blocks[b].second);
    r.S32(o + 12, blocks[b].first).S32(o + 16, blocks[b].second);
    r.Stamp(o + 32, 2026, 5, 1, 10, 20, 30, 400, 0);
  }
  return r.Build();
}

// QV play: block count bytes 168/169, 68-byte entries at 180 (recorded, current and play ranges,
// stamp at 40), frame-size record at 1536.
std::vector<uint8_t> QvPlay(std::vector<std::pair<int32_t, int32_t>> blocks) {
  RecordBuilder r(1792);
  r.CommonHeader("PLAY", 1792, "COM ").U8(168, static_cast<uint8_t>(blocks.size()));
  r.U8(169, static_cast<uint8_t>(blocks.size()));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 180 + 68 * b;
    r.BE16(o + 2, 1);
    for (size_t f : {4, 12, 20}) r.S32(o + f, blocks[b].first).S32(o + f + 4, blocks[b].second);
    r.Stamp(o + 40, 2026, 5, 1, 10, 20, 30, 400, 0);
  }
  r.BE32(1536 + 4, 1000).BE16(1536 + 8, 8).BE16(1536 + 10, 8).BE16(1536 + 16, 8).BE16(1536 + 18, 8);
  r.BE32(1536 + 52, kFrameBytes).BE16(1536 + 60, 8);
  return r.Build();
}

struct Family {
  const char* name;
  uint32_t version;
  size_t playSize;
  const char* type;
};

std::string WriteFile(const TempDir& dir, const Family& family, bool withPly0) {
  const std::string path = dir.File(std::string(family.name) + ".pkv");
  if (family.version == 0x50000 || family.version == 0x50001) {
    testing::WkPlayRecord play(family.version == 0x50001);
    play.Blocks(2).Block(0, -10, 99).Block(1, 100, 149).Frame(1000, 8, 8, kFrameBytes, 160);
    PkvdFileBuilder f;
    f.Add("GENP", 0x50000, testing::WkGenRecord()).Add("PLAY", family.version, play.Build());
    if (withPly0) f.Add("PLY0", family.version, play.Build());
    f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(160, kFrameBytes));
    return f.WriteTo(path);
  }
  if (family.version == 0x40000) {
    RecordBuilder r(1024);
    r.CommonHeader("PLAY", 1024, "COM ");
    for (size_t at : {152, 160, 168}) r.S32(at, -10).S32(at + 4, 149);
    r.Stamp(176, 2026, 5, 1, 10, 20, 30, 400, 0);
    r.BE32(448, 500).BE16(452, 8).BE16(454, 8).BE32(496, kFrameBytes).BE16(504, 8);
    PkvdFileBuilder f;
    f.Add("GENP", 0x40000, GnGen(256, "")).Add("PLAY", 0x40000, r.Build());
    if (withPly0) f.Add("PLY0", 0x40000, r.Build());
    f.Add("FRAM", 0x40000, NumberedFrames(160, kFrameBytes));
    return f.WriteTo(path);
  }
  if (family.version == 0x30001) {
    const auto play = QvPlay({{-10, 99}, {100, 149}});
    PkvdFileBuilder f;
    f.Add("GENP", family.version, GnGen(512, family.type)).Add("PLAY", family.version, play);
    if (withPly0) f.Add("PLY0", family.version, play);
    f.Add("FPNP", family.version, EmptyFpnRecord())
        .Add("FRAM", family.version, NumberedFrames(160, kFrameBytes));
    return f.WriteTo(path);
  }
  const auto play = GnPlay(family.playSize, {{-10, 99}, {100, 149}});
  PkvdFileBuilder f;
  f.Add("GENP", family.version, GnGen(family.version == 0x20000 ? 640 : 576, family.type));
  f.Add("PLAY", family.version, play);
  if (withPly0) f.Add("PLY0", family.version, play);
  f.Add("FSZP", family.version, GnFsz())
      .Add("FPNP", family.version, EmptyFpnRecord())
      .Add("DSPP", family.version, GnDspRecord())
      .Add("FRAM", family.version, NumberedFrames(160, kFrameBytes));
  return f.WriteTo(path);
}

const Family kFamilies[] = {{"jd", 0x10000, 1648, "jdq5"}, {"f2", 0x20000, 1712, "qva0"},
                             {"qv", 0x30001, 1792, "qv2 "},
                             {"wk1", 0x50000, 3328, "wkx1"},
                             {"wk2", 0x50001, 7424, "wkx1"},
                             {"v4", 0x40000, 1024, ""}};

TEST(TriggerFrame, MovesCountFromTheStoredRecordingAndPersist) {
  for (const auto& family : kFamilies) {
    TempDir dir;
    const std::string path = WriteFile(dir, family, true);
    int32_t stored = 0, movedOnce = 0;
    {
      JdIPKVD reader(path, true, kOpenReadWrite);
      stored = reader.GetPly0()->GetRecFirstFrame(0);
      ASSERT_TRUE(WriteTriggerFrame(reader, 0, 10));
      movedOnce = reader.GetPlay()->GetRecFirstFrame(0);
      EXPECT_NE(movedOnce, stored) << family.name;
      // Moving by the same amount again does not add up.
      ASSERT_TRUE(WriteTriggerFrame(reader, 0, 10));
      EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(0), movedOnce) << family.name;
      // Block 1 keeps its numbers.
      if (family.version != 0x40000) {
        EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(1), 100);
      }
    }
    {
      // The file opens with checksums checked and holds the move.
      JdIPKVD reader(path, true, kOpenReadWrite);
      EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(0), movedOnce) << family.name;
      EXPECT_EQ(reader.GetPly0()->GetRecFirstFrame(0), stored);
      // Moving by 0 restores the block as the camera stored it.
      ASSERT_TRUE(WriteTriggerFrame(reader, 0, 0));
      EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(0), stored);
      EXPECT_EQ(reader.GetPlay()->GetPlayRange(0).first, reader.GetPly0()->GetPlayRange(0).first);
    }
    JdIPKVD reader(path, true);
    EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(0), stored);
  }
}

// The reader's current frame follows the move: it names the same stored frame afterwards, and
// a further move counts from the stored recording again.
TEST(TriggerFrame, CurrentFrameFollowsTheMove) {
  for (const auto& family : kFamilies) {
    SCOPED_TRACE(family.name);
    TempDir dir;
    const std::string path = WriteFile(dir, family, true);
    JdIPKVD reader(path, true, kOpenReadWrite);
    const int32_t start = reader.GetPlay()->GetRecFirstFrame(0) + 5;
    const uint8_t* p = reader.ReadFrameRaw(0, start);
    const std::vector<uint8_t> frame(p, p + kFrameBytes);
    ASSERT_EQ(reader.GetCurrentFrame(), start);
    for (int32_t shift : {10, -4, 0}) {
      const int32_t before = reader.GetCurrentFrame();
      const int32_t oldShift = reader.GetPlay()->GetRecFirstFrame(0) - reader.GetPly0()->GetRecFirstFrame(0);
      ASSERT_TRUE(WriteTriggerFrame(reader, 0, shift));
      const int32_t newShift = reader.GetPlay()->GetRecFirstFrame(0) - reader.GetPly0()->GetRecFirstFrame(0);
      EXPECT_EQ(reader.GetCurrentFrame(), before - oldShift + newShift) << shift;
      const uint8_t* q = reader.ReadFrameRaw(0, reader.GetCurrentFrame());
      EXPECT_EQ(std::vector<uint8_t>(q, q + kFrameBytes), frame) << shift;
    }
    EXPECT_EQ(reader.GetCurrentFrame(), start);
  }
}

TEST(TriggerFrame, FileWithoutStoredPlayIsRefusedUnchanged) {
  TempDir dir;
  const std::string path = WriteFile(dir, kFamilies[0], false);
  const auto before = testing::ReadFile(path);
  {
    JdIPKVD reader(path, true, kOpenReadWrite);
    try {
      WriteTriggerFrame(reader, 0, 10);
      FAIL() << "no PLY0: refused";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 100);
      EXPECT_EQ(e.message, "");
    }
    EXPECT_EQ(reader.GetPlay()->GetRecFirstFrame(0), -10);
  }
  EXPECT_EQ(testing::ReadFile(path), before);
}

// A play section that cannot be written (a file-size limit below it, in a child process)
// raises, and neither the file nor the reader's play section changes.
TEST(TriggerFrame, FailedWriteRaisesAndChangesNothing) {
  TempDir dir;
  const std::string path = WriteFile(dir, kFamilies[0], true);
  const auto before = testing::ReadFile(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int result = 1;
    try {
      JdIPKVD reader(path, true, kOpenReadWrite);
      const int32_t first = reader.GetPlay()->GetRecFirstFrame(0);
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1, 1};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        WriteTriggerFrame(reader, 0, 10);
        result = 2;  // reported success
      } catch (const ulvo::ulvoException& e) {
        result = e.code == 7 && reader.GetPlay()->GetRecFirstFrame(0) == first ? 0 : 3;
      }
    } catch (...) {
      result = 4;
    }
    _exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing::ReadFile(path), before);
}

}  // namespace
}  // namespace jd_pkvd_fc
