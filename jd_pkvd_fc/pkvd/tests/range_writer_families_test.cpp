#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using namespace testing;  // record builders
using testing::EmptyFpnRecord;
using testing::NumberedFrames;
using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

constexpr uint32_t kFrame = kFamilyFrameBytes;

struct FamilyCase {
  const char* name;
  int32_t recFirst, recLast;  // the source's one block
  int32_t first, last;        // the range written
  bool hasFsz;
  std::function<PkvdFileBuilder(int32_t, int32_t)> build;
};

std::vector<FamilyCase> Cases() {
  const int frames = 40;
  return {
      {"JD", -10, 29, -3, 12, true,
       [=](int32_t a, int32_t b) {
         PkvdFileBuilder f;
         f.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, GnPlay(1648, {{a, b}}));
         RecordBuilder dsp(80);
         dsp.CommonHeader("DSPP", 80, "DSP ");
         f.Add("FSZP", 0x10000, GnFsz()).Add("FPNP", 0x10000, EmptyFpnRecord());
         f.Add("DSPP", 0x10000, dsp.Build());
         f.Add("FRAM", 0x10000, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"F2", 5, 44, 5, 20, true,
       [=](int32_t a, int32_t b) {
         PkvdFileBuilder f;
         f.Add("GENP", 0x20000, GnGen(640, "qva0")).Add("PLAY", 0x20000, GnPlay(1712, {{a, b}}));
         f.Add("FSZP", 0x20000, GnFsz()).Add("FRAM", 0x20000, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"QV", 0, 39, 10, 39, false,
       [=](int32_t a, int32_t b) {
         PkvdFileBuilder f;
         f.Add("GENP", 0x30001, GnGen(512, "qv2 ")).Add("PLAY", 0x30001, QvPlayRecord({{a, b}}));
         f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"v4", -20, 19, -1, 2, false,
       [=](int32_t a, int32_t b) {
         PkvdFileBuilder f;
         f.Add("GENP", 0x40000, GnGen(256, "")).Add("PLAY", 0x40000, V4PlayRecord(a, b));
         f.Add("PLY0", 0x40000, V4PlayRecord(a, b));
         f.Add("FRAM", 0x40000, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"WK1", -10, 29, -4, 20, false,
       [=](int32_t a, int32_t b) {
         testing::WkPlayRecord p(false);
         p.Blocks(1).Block(0, a, b).Frame(1000, 8, 8, kFrame, frames);
         PkvdFileBuilder f;
         f.Add("GENP", 0x50000, testing::WkGenRecord()).Add("PLAY", 0x50000, p.Build());
         f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"WK2", 0, 39, 1, 38, false,
       [=](int32_t a, int32_t b) {
         testing::WkPlayRecord p(true);
         p.Blocks(1).Block(0, a, b).Frame(1000, 8, 8, kFrame, frames);
         PkvdFileBuilder f;
         f.Add("GENP", 0x50000, testing::WkGenRecord()).Add("PLAY", 0x50001, p.Build());
         f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(frames, kFrame));
         return f;
       }},
      {"vi", 0, 39, 7, 7, true,
       [=](int32_t a, int32_t b) {
         PkvdFileBuilder f;
         f.Add("GENP", 0x3200, ViGenRecord("Vi  ")).Add("PLAY", 0x3200, ViPlayRecord(a, b));
         f.Add("FSZP", 0x3200, ViFszRecord()).Add("FPNP", 0x3200, ViFpnRecord());
         f.Add("FRAM", 0x3200, NumberedFrames(frames, kFrame));
         return f;
       }},
  };
}

TEST(RangeWriterFamilies, WrittenRangeReopensWithItsFramesAndCopies) {
  for (const auto& c : Cases()) try {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string sourcePath = c.build(c.recFirst, c.recLast).WriteTo(dir.File("src.pkv"));
    const std::string cutPath = dir.File("cut.pkv");
    std::vector<uint8_t> sourcePlay;
    {
      JdIPKVD source(sourcePath, true);
      uint32_t version = 0;
      source.ReadSection(kTagPLAY, sourcePlay, version, true);
      JdIPKVDW writer(cutPath);
      writer.WriteRange(source, c.first, c.last);
    }
    JdIPKVD cut(cutPath, true);
    const Range<long> range = cut.GetPlay()->GetPlayRange(0);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
    // Every written frame reads back through the reader as the source's frame.
    for (int32_t f = c.first; f <= c.last; ++f) {
      const uint8_t* frame = cut.ReadFrameRaw(0, f);
      const auto want = NumberedFrames(1, kFrame, f - c.recFirst);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), frame)) << "frame " << f;
    }
    std::vector<uint8_t> ply0;
    uint32_t version = 0;
    EXPECT_EQ(cut.ReadSection(kTagPLY0, ply0, version, true), sourcePlay.size());
    EXPECT_EQ(ply0, sourcePlay);
    auto find = [&cut](uint32_t tag) -> const SectionTableEntry* {
      for (const auto& e : cut.GetSections())
        if (e.m_fccTag == tag) return &e;
      return nullptr;
    };
    EXPECT_EQ(find(kTagFSZ0) != nullptr, c.hasFsz);
    const SectionTableEntry* frames = find(kTagFRAM);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->m_length, uint32_t(c.last - c.first + 1) * kFrame);
    // The trailer starts at a multiple of 256.
    EXPECT_EQ((cut.GetLength() - cut.GetHeader().m_HeadLength) % 256, 0u);
  } catch (const ulvo::ulvoException& e) {
    ADD_FAILURE() << c.name << ": " << e.file << ":" << e.line << " code " << e.code << " " << e.message;
  }
}

TEST(RangeWriterFamilies, ReversedBlockRangeIsRefusedAndLeavesNoFile) {
  TempDir dir;
  const auto c = Cases()[0];
  const std::string sourcePath = c.build(c.recFirst, c.recLast).WriteTo(dir.File("src.pkv"));
  JdIPKVD source(sourcePath, true);
  {
    JdIPKVDW writer(dir.File("cut.pkv"));
    EXPECT_THROW(writer.Write(source, 1, 0, 0, 5), Range<short>::illegal);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("cut.pkv")));
}

}  // namespace
}  // namespace jd_pkvd_fc

namespace jd_pkvd_fc {
namespace {

// Two JD blocks, the range from frame 2 of block 0 to frame 5 of block 1: each block keeps
// its own frames at the places the reader's block index gives them.
TEST(RangeWriterFamilies, RangeOverTwoBlocks) {
  TempDir dir;
  RecordBuilder play(1648);
  play.CommonHeader("PLAY", 1648, "COM ").BE16(184, 2).BE16(186, 2);
  const std::pair<int32_t, int32_t> blocks[2] = {{0, 9}, {-2, 7}};
  for (size_t b = 0; b < 2; ++b) {
    const size_t o = 272 + 64 * b;
    play.BE16(o + 2, 1).S32(o + 4, blocks[b].first).S32(o + 8, blocks[b].second);
    play.S32(o + 12, blocks[b].first).S32(o + 16, blocks[b].second);
  }
  RecordBuilder dsp(80);
  dsp.CommonHeader("DSPP", 80, "DSP ");
  PkvdFileBuilder f;
  f.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, play.Build());
  f.Add("FSZP", 0x10000, GnFsz()).Add("FPNP", 0x10000, EmptyFpnRecord());
  f.Add("DSPP", 0x10000, dsp.Build()).Add("FRAM", 0x10000, NumberedFrames(20, kFrame));
  const std::string sourcePath = f.WriteTo(dir.File("src.pkv"));
  {
    JdIPKVD source(sourcePath, true);
    ASSERT_TRUE(source.GetPlay()->IsMultiBlock());
    JdIPKVDW writer(dir.File("cut.pkv"));
    writer.Write(source, 0, 2, 1, 5);
  }
  JdIPKVD cut(dir.File("cut.pkv"), true);
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(0).first, 2);
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(0).last, 9);
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(1).first, -2);
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(1).last, 5);
  // Source frame indexes: block 0 frame f at f, block 1 frame f at 10 + f + 2.
  const std::tuple<int16_t, int32_t, int> reads[] = {{0, 2, 2}, {0, 9, 9}, {1, -2, 10}, {1, 5, 17}};
  for (auto [b, frame, index] : reads) {
    const auto want = NumberedFrames(1, kFrame, index);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), cut.ReadFrameRaw(b, frame)))
        << "block " << b << " frame " << frame;
  }
}

// A QV recording of a K-HED camera head keeps one margin frame after each block, and an empty
// block still takes that frame's slot. Writing block 1 only gives a file whose block index
// places block 1 after block 0's slot: every frame, the margin frame included, reads back as
// the source's, and the file holds the slots the index expects.
TEST(RangeWriterFamilies, KHedBlocksAfterSkippedBlocksReadBackFrameForFrame) {
  TempDir dir;
  RecordBuilder gen(512);
  gen.Bytes(0, GnGen(512, "qv2 ")).BE32(64, 0x00013C00);  // recorder version with the cut margin
  RecordBuilder play(1792);
  play.Bytes(0, QvPlayRecord({{0, 9}, {0, 11}})).BE16(162, 6000);  // K-HED camera number
  // Block 0: 10 frames and its margin; block 1: 12 frames and its margin.
  PkvdFileBuilder f;
  f.Add("GENP", 0x30001, gen.Build()).Add("PLAY", 0x30001, play.Build());
  f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(11 + 13, kFrame));
  const std::string sourcePath = f.WriteTo(dir.File("khed.pkv"));
  const std::string cutPath = dir.File("cut.pkv");
  JdIPKVD source(sourcePath, true);
  ASSERT_TRUE(source.IsKHed());
  {
    JdIPKVDW writer(cutPath);
    writer.Write(source, 1, 2, 1, 10);
  }
  JdIPKVD cut(cutPath, true);
  ASSERT_TRUE(cut.IsKHed());
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(0), Range<long>(0, -1));
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(1), Range<long>(2, 10));
  for (int32_t frame = 2; frame <= 11; ++frame) {  // 11: the margin frame
    const std::vector<uint8_t> want(source.ReadFrameRaw(1, frame), source.ReadFrameRaw(1, frame) + kFrame);
    const uint8_t* got = cut.ReadFrameRaw(1, frame);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got)) << "frame " << frame;
  }
  // Block 0's slot, the nine frames and the margin frame.
  const SectionTableEntry* frames = nullptr;
  for (const auto& e : cut.GetSections())
    if (e.m_fccTag == kTagFRAM) frames = &e;
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->m_length, (1u + 9u + 1u) * kFrame);
}

// Defect pixels are cleared in the written frames only when defects were added after the
// source was read; the source file stays as it was.
TEST(RangeWriterFamilies, AddedDefectsAreClearedInTheCopyOnly) {
  TempDir dir;
  const auto c = Cases()[0];
  const std::string sourcePath = c.build(c.recFirst, c.recLast).WriteTo(dir.File("src.pkv"));
  const auto sourceBytes = testing::ReadFile(sourcePath);
  // A stand-in for the packed-pixel writer: one byte a pixel, rows of 8.
  auto clearer = [](std::span<uint8_t> frame, int x, int y) {
    const size_t at = static_cast<size_t>(y) * 8 + static_cast<size_t>(x);
    if (at >= frame.size()) return false;
    frame[at] = 0;
    return true;
  };
  for (bool added : {false, true}) {
    const std::string cutPath = dir.File(added ? "added.pkv" : "plain.pkv");
    {
      JdIPKVD source(sourcePath, true);
      ASSERT_NE(source.GetDefect(), nullptr);
      if (added) source.GetDefect()->AddDefect(Point2D<int>{3, 1, 0});
      JdIPKVDW writer(cutPath);
      writer.SetPixelClearer(clearer);
      writer.WriteRange(source, c.first, c.first + 1);
    }
    JdIPKVD cut(cutPath, true);
    const uint8_t* frame = cut.ReadFrameRaw(0, c.first);
    const auto want = NumberedFrames(1, kFrame, c.first - c.recFirst);
    EXPECT_EQ(frame[11], added ? 0 : want[11]);
    EXPECT_EQ(frame[10], want[10]);
  }
  EXPECT_EQ(testing::ReadFile(sourcePath), sourceBytes);

  // Without a pixel writer such a source is refused rather than written with the defects.
  JdIPKVD source(sourcePath, true);
  source.GetDefect()->AddDefect(Point2D<int>{1, 1, 0});
  JdIPKVDW writer(dir.File("refused.pkv"));
  EXPECT_THROW(writer.WriteRange(source, c.first, c.first), ulvo::ulvoException);
}

}  // namespace
}  // namespace jd_pkvd_fc
