#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfoDecode.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc {
namespace {

using namespace testing;  // record builders
using testing::EmptyFpnRecord;
using testing::FixtureSection;
using testing::NumberedFrames;
using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;
using testing::WkGenRecord;
using testing::WkPlayRecord;

constexpr uint32_t kFrame = kFamilyFrameBytes;

// Frame k of the file's frame data holds NumberedFrames' pattern for k.
std::vector<uint8_t> Expected(int k) { return NumberedFrames(1, kFrame, k); }

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n = kFrame) { return {p, p + n}; }

PkvdFileBuilder JdFile(std::vector<std::pair<int32_t, int32_t>> blocks, int frames,
                       bool withFsz = true) {
  PkvdFileBuilder f;
  f.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, GnPlay(1648, blocks));
  if (withFsz) f.Add("FSZP", 0x10000, GnFsz());
  f.Add("FPNP", 0x10000, EmptyFpnRecord()).Add("DSPP", 0x10000, GnDspRecord());
  f.Add("FRAM", 0x10000, NumberedFrames(frames, kFrame));
  return f;
}

PkvdFileBuilder WkFile(bool v2, const WkPlayRecord& play, int frames) {
  const uint32_t pv = v2 ? 0x50001 : 0x50000;
  PkvdFileBuilder f;
  f.Add("GENP", 0x50000, WkGenRecord()).Add("PLAY", pv, play.Build());
  f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(frames, play.Build().size() ? kFrame : 0));
  return f;
}

// ---- every family opens and reads the right frames ----

struct FamilyCase {
  const char* name;
  std::function<PkvdFileBuilder()> build;
  JdIPKVD::Family family;
  // (block, frame) → index of the frame in the file's frame data.
  std::vector<std::tuple<int16_t, int32_t, int>> reads;
};

std::vector<FamilyCase> FamilyCases() {
  std::vector<FamilyCase> cases;
  cases.push_back({"JD", [] { return JdFile({{0, 3}, {-2, 2}}, 9); }, JdIPKVD::Family::Jd,
                   {{0, 0, 0}, {0, 3, 3}, {1, -2, 4}, {1, 2, 8}}});
  cases.push_back({"F2",
                   [] {
                     PkvdFileBuilder f;
                     f.Add("GENP", 0x20000, GnGen(640, "qva0")).Add("PLAY", 0x20000, GnPlay(1712, {{5, 9}}));
                     f.Add("FSZP", 0x20000, GnFsz()).Add("FRAM", 0x20000, NumberedFrames(5, kFrame));
                     return f;
                   },
                   JdIPKVD::Family::F2, {{0, 5, 0}, {0, 9, 4}}});
  cases.push_back({"QV",
                   [] {
                     PkvdFileBuilder f;
                     f.Add("GENP", 0x30001, GnGen(512, "qv2 ")).Add("PLAY", 0x30001, QvPlayRecord({{0, 1}, {10, 12}}));
                     f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(5, kFrame));
                     return f;
                   },
                   JdIPKVD::Family::Qv, {{0, 1, 1}, {1, 10, 2}, {1, 12, 4}}});
  cases.push_back({"WK1",
                   [] {
                     WkPlayRecord p(false);
                     p.Blocks(2).Block(0, -2, 1).Block(1, 0, 2).Frame(1000, 8, 8, kFrame, 7);
                     return WkFile(false, p, 7);
                   },
                   JdIPKVD::Family::Wk, {{0, -2, 0}, {0, 1, 3}, {1, 0, 4}, {1, 2, 6}}});
  cases.push_back({"WK2",
                   [] {
                     WkPlayRecord p(true);
                     p.Blocks(3).Block(0, 0, 1).BlockRanges(1, 0, -1, 0, -1, 0, -1).Block(2, 5, 6);
                     p.Frame(1000, 8, 8, kFrame, 4);
                     return WkFile(true, p, 4);
                   },
                   JdIPKVD::Family::Wk, {{0, 0, 0}, {0, 1, 1}, {2, 5, 2}, {2, 6, 3}}});
  cases.push_back({"v4",
                   [] {
                     PkvdFileBuilder f;
                     f.Add("GENP", 0x40000, GnGen(256, "")).Add("PLAY", 0x40000, V4PlayRecord(-1, 2));
                     f.Add("PLY0", 0x40000, V4PlayRecord(-1, 2)).Add("FRAM", 0x40000, NumberedFrames(4, kFrame));
                     return f;
                   },
                   JdIPKVD::Family::V4, {{0, -1, 0}, {0, 2, 3}}});
  cases.push_back({"vi",
                   [] {
                     PkvdFileBuilder f;
                     f.Add("GENP", 0x3200, ViGenRecord("Vi  ")).Add("PLAY", 0x3200, ViPlayRecord(0, 2));
                     f.Add("FSZP", 0x3200, ViFszRecord()).Add("FPNP", 0x3200, ViFpnRecord());
                     f.Add("FRAM", 0x3200, NumberedFrames(3, kFrame));
                     return f;
                   },
                   JdIPKVD::Family::Vi, {{0, 0, 0}, {0, 2, 2}}});
  return cases;
}

TEST(JdIPKVD, EveryFamilyReadsItsFramesByBlockAndFrame) {
  TempDir dir;
  for (const FamilyCase& c : FamilyCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.build().WriteTo(dir.File(std::string(c.name) + ".pkv"));
    JdIPKVD reader(path, true);
    EXPECT_EQ(reader.GetFamily(), c.family);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetFrameBytes(), kFrame);
    for (auto [block, frame, index] : c.reads) {
      EXPECT_EQ(Bytes(reader.ReadFrame(block, frame)), Expected(index)) << block << "/" << frame;
      EXPECT_EQ(reader.GetCurrentBlock(), block);
      EXPECT_EQ(reader.GetCurrentFrame(), frame);
    }
    EXPECT_EQ(reader.GetFrameInfo(0, std::get<1>(c.reads.front())), nullptr);
  }
}

TEST(JdIPKVD, FamilyDefaultsAndWkSections) {
  TempDir dir;
  const auto cases = FamilyCases();
  JdIPKVD jd(cases[0].build().WriteTo(dir.File("jd.pkv")), true);
  ASSERT_NE(jd.GetDefect(), nullptr);  // an empty defect object
  EXPECT_EQ(jd.GetDefect()->GetDefectCount(), 0u);
  EXPECT_EQ(jd.GetETime(), nullptr);
  JdIPKVD f2(cases[1].build().WriteTo(dir.File("f2.pkv")), true);
  EXPECT_NE(f2.GetFpn(), nullptr);
  EXPECT_NE(f2.GetDsp(), nullptr);
  JdIPKVD wk(cases[4].build().WriteTo(dir.File("wk.pkv")), true);
  auto* play = dynamic_cast<WkPlayV2*>(wk.GetPlay());
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetTimeRounding(), 2);  // 8 time digits
  EXPECT_NE(dynamic_cast<WkFpn*>(wk.GetFpn()), nullptr);
  EXPECT_EQ(wk.GetLut(), nullptr);
  EXPECT_EQ(wk.GetFsz()->GetWidth(), 8);
  EXPECT_EQ(wk.GetBlockIndex().size(), 3u);
  EXPECT_EQ(wk.GetBlockIndex()[2].position - wk.GetBlockIndex()[0].position, 2u * kFrame);
  // An empty block cannot be read; a frame outside the play range is refused.
  for (auto [b, f] : {std::pair<int16_t, int32_t>{1, 0}, {0, 2}, {2, 4}, {5, 0}}) {
    try {
      wk.ReadFrame(b, f);
      ADD_FAILURE() << b << "/" << f;
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 3);
    }
  }
}

TEST(JdIPKVD, RefusedAndMixedLayouts) {
  TempDir dir;
  PkvdFileBuilder refused;
  refused.Add("GENP", 0x60000, GnGen(576, "xxxx")).Add("FRAM", 0x60000, NumberedFrames(1, kFrame));
  try {
    JdIPKVD r(refused.WriteTo(dir.File("refused.pkv")), true);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 206);
    EXPECT_EQ(e.message, "yq7t PKVD not support device type.");
  }
  // 0x60000 mixed with other versions opens as a JD file.
  PkvdFileBuilder mixed = JdFile({{0, 0}}, 1);
  mixed.Add("XTRA", 0x60000, {1, 2, 3, 4});
  JdIPKVD r(mixed.WriteTo(dir.File("mixed.pkv")), true);
  EXPECT_EQ(r.GetFamily(), JdIPKVD::Family::Jd);
}

TEST(JdIPKVD, BrokenFilesFailTheOpen) {
  TempDir dir;
  // A required section missing.
  try {
    JdIPKVD r(JdFile({{0, 0}}, 1, false).WriteTo(dir.File("nofsz.pkv")), true);
    FAIL();
  } catch (const PKVDException& e) {
    EXPECT_EQ(e.code, kErrNotFound);
  }
  // No frame section.
  PkvdFileBuilder noFrames;
  noFrames.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, GnPlay(1648, {{0, 0}}));
  noFrames.Add("FSZP", 0x10000, GnFsz()).Add("FPNP", 0x10000, EmptyFpnRecord());
  noFrames.Add("DSPP", 0x10000, GnDspRecord());
  try {
    JdIPKVD r(noFrames.WriteTo(dir.File("noframes.pkv")), true);
    FAIL();
  } catch (const PKVDException& e) {
    EXPECT_EQ(e.code, kErrNotFound);
    EXPECT_EQ(e.message, "not found tag.");
  }
  // A section whose checksum does not match.
  PkvdFileBuilder bad;
  FixtureSection gen{"GENP", 0x10000, GnGen(576, "jdq5"), 0, 0x12345678u, std::nullopt};
  bad.Add(gen).Add("PLAY", 0x10000, GnPlay(1648, {{0, 0}})).Add("FSZP", 0x10000, GnFsz());
  bad.Add("FRAM", 0x10000, NumberedFrames(1, kFrame));
  try {
    JdIPKVD r(bad.WriteTo(dir.File("crc.pkv")), true);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, kErrCrc);
  }
  // A frame length beyond the whole file: no buffer is sized by it.
  PkvdFileBuilder huge;
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "FSZ ").BE32(96, 0xC0000000u);
  huge.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, GnPlay(1648, {{0, 0}}));
  huge.Add("FSZP", 0x10000, fsz.Build()).Add("FPNP", 0x10000, EmptyFpnRecord());
  huge.Add("DSPP", 0x10000, GnDspRecord()).Add("FRAM", 0x10000, NumberedFrames(1, kFrame));
  try {
    JdIPKVD r(huge.WriteTo(dir.File("huge.pkv")), true);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 3);
  }
  // A reversed play range.
  try {
    JdIPKVD r(JdFile({{5, 2}}, 1).WriteTo(dir.File("reversed.pkv")), true);
    FAIL();
  } catch (const Range<long>::illegal&) {
  }
}

// Writes the file and cuts it after `frames` whole frames of frame data.
std::string CutFile(const PkvdFileBuilder& f, const std::string& path, int frames) {
  f.WriteTo(path);
  JdIPKVD probe(path, false);
  const uint64_t end = probe.GetFrameDataPosition() + uint64_t{kFrame} * static_cast<uint64_t>(frames);
  std::filesystem::resize_file(path, end);
  return path;
}

TEST(JdIPKVD, ShortFilesKeepTheFramesTheyHold) {
  TempDir dir;
  const PkvdFileBuilder f = JdFile({{0, 3}, {0, 3}, {0, 3}}, 12);
  {
    JdIPKVD r(CutFile(f, dir.File("ten.pkv"), 10), false);
    EXPECT_EQ(r.GetPlay()->GetPlayRange(0), Range<long>(0, 3));
    EXPECT_EQ(r.GetPlay()->GetPlayRange(1), Range<long>(0, 3));
    EXPECT_EQ(r.GetPlay()->GetPlayRange(2), Range<long>(0, 1));
    EXPECT_EQ(Bytes(r.ReadFrame(2, 1)), Expected(9));
    EXPECT_THROW(r.ReadFrame(2, 2), ulvo::ulvoException);
  }
  {
    JdIPKVD r(CutFile(f, dir.File("three.pkv"), 3), false);
    EXPECT_EQ(r.GetPlay()->GetPlayRange(0), Range<long>(0, 2));
    EXPECT_TRUE(r.GetPlay()->GetPlayRange(1).IsEmpty());
    EXPECT_TRUE(r.GetPlay()->GetPlayRange(2).IsEmpty());
    EXPECT_EQ(Bytes(r.ReadFrame(0, 2)), Expected(2));
    EXPECT_THROW(r.ReadFrame(1, 0), ulvo::ulvoException);
  }
  {
    JdIPKVD r(CutFile(JdFile({{0, 3}}, 4), dir.File("none.pkv"), 0), false);
    EXPECT_TRUE(r.GetPlay()->GetPlayRange(0).IsEmpty());
  }
}

// The frame sections' checksums with checking on: a flipped byte anywhere in the frames refuses
// the open (the data are read in pieces, so one far into a large section counts too); checking
// off opens it, and a file cut inside its frames, whose checksum cannot be taken, opens with
// the frames it holds.
TEST(JdIPKVD, FrameSectionChecksumRefusesDamagedFramesWhenCheckingIsOn) {
  TempDir dir;
  constexpr int kFrames = 70000;  // 4.5 MB of frame data
  const PkvdFileBuilder f = JdFile({{0, kFrames - 1}}, kFrames);
  const std::string path = f.WriteTo(dir.File("frames.pkv"));
  uint64_t frames = 0;
  {
    JdIPKVD whole(path, true);
    frames = whole.GetFrameDataPosition();
    EXPECT_EQ(Bytes(whole.ReadFrame(0, kFrames - 1)), Expected(kFrames - 1));
  }
  for (uint64_t at : {uint64_t{0}, uint64_t{kFrame} * (kFrames - 1) + 5}) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> bytes = testing::ReadFile(path);
    bytes[frames + at] ^= 0x10;
    const std::string damaged = dir.File("damaged.pkv");
    testing::WriteFile(damaged, bytes);
    try {
      JdIPKVD r(damaged, true);
      ADD_FAILURE() << "opened";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, kErrCrc);
      EXPECT_EQ(e.message, "4d415246 Section data CRC Error.");  // "FRAM"
    }
    JdIPKVD unchecked(damaged, false);
    EXPECT_TRUE(unchecked.IsOpen());
    // Frames left to the caller: the file opens, and the caller's check of its frame section
    // finds the damage, unless it was stopped before.
    JdIPKVD byCaller(damaged, true, kOpenRead, JdIPKVD::FrameCheck::kByCaller);
    EXPECT_TRUE(byCaller.IsOpen());
    const size_t section = byCaller.FindSection(kTagFRAM);
    const std::atomic<bool> stopped{true}, going{false};
    EXPECT_FALSE(byCaller.CheckSectionData(section, stopped));
    try {
      byCaller.CheckSectionData(section, going);
      ADD_FAILURE() << "checked whole";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, kErrCrc);
    }
  }
  {
    JdIPKVD whole(path, true, kOpenRead, JdIPKVD::FrameCheck::kByCaller);
    const std::atomic<bool> going{false};
    EXPECT_TRUE(whole.CheckSectionData(whole.FindSection(kTagFRAM), going));
  }
  JdIPKVD cut(CutFile(f, dir.File("cut.pkv"), 10), true);
  EXPECT_EQ(cut.GetPlay()->GetPlayRange(0), Range<long>(0, 9));
}

TEST(JdIPKVD, WkFrameInformationFromPixels) {
  TempDir dir;
  WkPlayRecord p(false);
  const uint32_t bytes = 320 * 8;
  p.Blocks(1).Block(0, 0, 1).Frame(1000, 320, 8, bytes, 2);
  p.Rec().U8(p.Cond() + 95, 1);
  PkvdFileBuilder f;
  f.Version(0x10001).FixedBytes(36, {0x00, 0x01});
  std::vector<uint8_t> frames = NumberedFrames(2, bytes);
  f.Add("GENP", 0x50000, WkGenRecord()).Add("PLAY", 0x50000, p.Build());
  f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, frames);
  JdIPKVD r(f.WriteTo(dir.File("wkinfo.pkv")), true);
  ASSERT_EQ(r.HasFrameInfo(), 1);
  EXPECT_EQ(r.GetFrameInfoSize(), 36);
  const uint8_t* info = r.GetFrameInfo(0, 1);
  ASSERT_NE(info, nullptr);
  uint8_t expected[36];
  ASSERT_EQ(DecodeWkFrameInfo({frames.data() + bytes, bytes}, 320, 8, 8, false, false, 0, expected), 36u);
  EXPECT_EQ(Bytes(info, 36), Bytes(expected, 36));
  // Outside the play range: null unless a copy was handed in.
  EXPECT_EQ(r.GetFrameInfo(0, 5), nullptr);
  std::vector<uint8_t> copy(36, 0xAB);
  EXPECT_EQ(r.SetFrameInfo(0, 5, 35, copy.data()), 0);
  EXPECT_EQ(r.SetFrameInfo(0, 5, 36, copy.data()), 1);
  EXPECT_EQ(r.SetFrameInfo(0, 5, 36, expected), 0);  // the first copy stays
  EXPECT_TRUE(r.HasFrameInfoCopy(0, 5));
  info = r.GetFrameInfo(0, 5);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Bytes(info, 36), copy);
}

}  // namespace
}  // namespace jd_pkvd_fc

namespace jd_pkvd_fc {
namespace {

PkvdFileBuilder QvFile(std::vector<uint8_t> play, int frames, uint32_t firmware = 0x00010000) {
  std::vector<uint8_t> gen = GnGen(512, "qv2 ");
  gen[64] = static_cast<uint8_t>(firmware >> 24);
  gen[65] = static_cast<uint8_t>(firmware >> 16);
  gen[66] = static_cast<uint8_t>(firmware >> 8);
  gen[67] = static_cast<uint8_t>(firmware);
  PkvdFileBuilder f;
  f.Add("GENP", 0x30001, gen).Add("PLAY", 0x30001, std::move(play));
  f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(frames, kFrame));
  return f;
}

TEST(JdIPKVD, KHedBlocksCarryAMarginFrame) {
  TempDir dir;
  std::vector<uint8_t> play = QvPlayRecord({{0, 2}, {0, 2}});
  play[162] = 6000 >> 8;  // model number 6000: a K-HED head
  play[163] = 6000 & 0xFF;
  JdIPKVD r(QvFile(play, 8, 0x00013C00).WriteTo(dir.File("khed.pkv")), true);
  ASSERT_TRUE(r.IsKHed());
  EXPECT_EQ(r.GetFrameBufferSize(), 2 * kFrame);
  EXPECT_EQ(r.GetFsz()->GetImageOffset(), kFrame);
  EXPECT_EQ(r.GetBlockIndex()[1].position - r.GetBlockIndex()[0].position, 4u * kFrame);
  // The last frame of a block comes with the block's margin frame.
  const uint8_t* p = r.ReadFrame(0, 2);
  EXPECT_EQ(Bytes(p), Expected(2));
  EXPECT_EQ(Bytes(p + kFrame), Expected(3));
  EXPECT_EQ(Bytes(r.ReadFrame(1, 0)), Expected(4));
  EXPECT_THROW(r.ReadFrame(0, 3), ulvo::ulvoException);
  EXPECT_EQ(Bytes(r.ReadFrameRaw(0, 3)), Expected(3));
  // An older recorder has no margin frames.
  JdIPKVD old(QvFile(play, 6, 0x00013B00).WriteTo(dir.File("old.pkv")), true);
  EXPECT_FALSE(old.IsKHed());
  EXPECT_EQ(Bytes(old.ReadFrame(1, 0)), Expected(3));
}

TEST(JdIPKVD, QvFrameInformationAtTheEndOfTheFrame) {
  TempDir dir;
  PkvdFileBuilder f = QvFile(QvPlayRecord({{0, 2}}), 3);
  f.Version(0x10001).FixedBytes(36, {0x00, 0x05});
  JdIPKVD r(f.WriteTo(dir.File("qvinfo.pkv")), true);
  ASSERT_EQ(r.HasFrameInfo(), 1);
  EXPECT_EQ(r.GetFrameInfoBytes(), kFrame);  // 64 pixels of 8 bits
  const uint8_t* info = r.GetFrameInfo(0, 1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Bytes(info), Expected(1));
  EXPECT_EQ(r.GetFrameImage(0, 2), r.ReadFrame(0, 2));  // the image starts at the buffer
  EXPECT_EQ(r.GetFrameInfo(0, 7), nullptr);
  // A JD file never has frame information.
  JdIPKVD jd(JdFile({{0, 0}}, 1).WriteTo(dir.File("jd.pkv")), true);
  EXPECT_EQ(jd.GetFrameInfo(0, 0), nullptr);
}

}  // namespace
}  // namespace jd_pkvd_fc
