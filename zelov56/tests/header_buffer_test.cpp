// The recording header buffer and its WK section readers: fixture recordings in both byte orders
// and both play layouts, with and without " LUT" and PLY0, fed in random pieces, give the
// section objects the recorded-file reader gives for the same file; the piece that runs past the
// header is split there; special directories (no section, no frame section, two frame sections);
// damaged headers are refused with a clear error; Reset reuses the block, grows it for a larger
// header and refreshes the objects; the header file keeps the recording's byte order.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "zelov56/FcDL/WkPkvdHedBuf.h"
#include "zelov56/tests/WkHeaderFixture.h"

namespace zelov56 {
namespace {

using jd_pkvd_fc::testing::FixtureSection;
using jd_pkvd_fc::testing::PkvdFileBuilder;
using testing::WkFileOptions;
using testing::WkTestFile;

std::vector<uint8_t> Bytes(std::span<const uint8_t> s) { return {s.begin(), s.end()}; }

// Equal byte runs, or the first offset where they differ.
::testing::AssertionResult SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  const auto m = std::mismatch(a.begin(), a.end(), b.begin());
  if (m.first == a.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first difference at byte " << (m.first - a.begin()) << ": "
                                       << int(*m.first) << " and " << int(*m.second);
}

// Feeds the file in pieces: the first holds the directory, the others are 1 byte to the whole.
// Returns the offset at which the buffer stopped taking bytes.
size_t Feed(CPkvHedBuf& buffer, const std::vector<uint8_t>& file, std::mt19937& random) {
  const uint32_t n = fcdl::FileU32(file.data(), fcdl::kSectionCountOffset);
  size_t at = 0;
  bool first = true;
  while (at < file.size() && !buffer.complete) {
    const size_t least = first ? fcdl::DirectoryBytes(n) : 1;
    const size_t size = std::uniform_int_distribution<size_t>(least, file.size() - at)(random);
    // An exact copy of the piece: reading past it would be reading past what arrived.
    const std::vector<uint8_t> piece(file.begin() + long(at), file.begin() + long(at + size));
    const size_t taken = buffer.AddData(piece.data(), piece.size());
    EXPECT_LE(taken, size);
    if (taken < size) EXPECT_TRUE(buffer.complete);
    at += taken;
    first = false;
  }
  return at;
}

void ExpectSameAsReader(const Wk1PkvHed& h, jd_pkvd_fc::JdIPKVD& reader, const WkFileOptions& o) {
  const auto* gen = h.GetWkGen();
  const auto* rgen = dynamic_cast<const jd_pkvd_fc::WkGen*>(reader.GetGen());
  ASSERT_TRUE(gen && rgen);
  EXPECT_TRUE(SameBytes(gen->GetRecord().Bytes(), rgen->GetRecord().Bytes()));
  EXPECT_EQ(gen->GetLayoutVersion(), rgen->GetLayoutVersion());

  const auto* play = h.GetWkPlay();
  const auto* rplay = dynamic_cast<const jd_pkvd_fc::WkBasePlay*>(reader.GetPlay());
  ASSERT_TRUE(play && rplay);
  EXPECT_EQ(typeid(*play), typeid(*rplay));
  EXPECT_EQ(play->GetMaxBlocks(), o.v2 ? 64 : 16);
  EXPECT_TRUE(SameBytes(play->GetRecord(), rplay->GetRecord()));
  EXPECT_EQ(play->GetDeviceType(), rplay->GetDeviceType());
  EXPECT_EQ(play->GetFirmwareWord(), rplay->GetFirmwareWord());
  EXPECT_EQ(play->GetLayoutVersion(), rplay->GetLayoutVersion());

  const auto* fsz = h.GetWkFsz();
  const auto* rfsz = dynamic_cast<const jd_pkvd_fc::WkFsz*>(reader.GetFsz());
  ASSERT_TRUE(fsz && rfsz);
  EXPECT_TRUE(SameBytes(fsz->GetRecord().Bytes(), rfsz->GetRecord().Bytes()));
  EXPECT_EQ(fsz->GetWidth(), o.width);
  EXPECT_EQ(fsz->GetFrameLength(), uint32_t(o.width * o.height));
  if (!o.little) EXPECT_EQ(fsz->GetHeadWord(), rfsz->GetHeadWord());

  std::array<int32_t, 9> matrix{}, rmatrix{};
  ASSERT_NE(h.GetDsp(), nullptr);
  h.GetDsp()->GetMatrixValues(matrix);
  reader.GetDsp()->GetMatrixValues(rmatrix);
  EXPECT_EQ(matrix, rmatrix);
  EXPECT_EQ(h.GetDsp()->GetLayoutVersion(), 0x50000u);  // the first directory entry's

  ASSERT_NE(h.GetFpn(), nullptr);
  EXPECT_EQ(h.GetFpn()->GetFpnMode(), reader.GetFpn()->GetFpnMode());
  EXPECT_EQ(h.GetFpn()->GetTableSize(), reader.GetFpn()->GetTableSize());

  ASSERT_EQ(h.GetLut() != nullptr, o.lut);
  ASSERT_EQ(reader.GetLut() != nullptr, o.lut);
  if (o.lut) {
    std::vector<uint16_t> a(4096), b(4096);
    ASSERT_TRUE(h.GetLut()->CopyTable(a.data(), 4096));
    ASSERT_TRUE(reader.GetLut()->CopyTable(b.data(), 4096));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[1], 4094);
  }
  EXPECT_EQ(h.GetPly0() != nullptr, o.ply0);
}

TEST(ZeloHeaderBuffer, PiecesOfEveryFixtureGiveTheReadersSections) {
  std::mt19937 random(47);
  jd_pkvd_fc::testing::TempDir dir;
  for (bool little : {false, true})
    for (bool v2 : {false, true})
      for (bool lut : {false, true}) {
        WkFileOptions o;
        o.little = little, o.v2 = v2, o.lut = lut, o.ply0 = v2 && lut;
        SCOPED_TRACE(std::string(little ? "little" : "big") + (v2 ? " V2" : " V1") + (lut ? " LUT" : ""));
        const std::vector<uint8_t> file = WkTestFile(o);
        const std::string path = dir.File("wk.pkv");
        jd_pkvd_fc::testing::WriteFile(path, file);
        jd_pkvd_fc::JdIPKVD reader(path, true);
        ASSERT_TRUE(reader.IsOpen());
        const uint64_t frames = reader.GetFrameDataPosition();
        for (int round = 0; round < 6; ++round) {
          Wk1PkvHed h;
          const size_t end = Feed(h, file, random);
          ASSERT_TRUE(h.complete);
          EXPECT_EQ(end, frames);  // the rest of the last piece is frame data
          EXPECT_EQ(h.expected, frames);
          ExpectSameAsReader(h, reader, o);
          // The block list of the play section: 2 blocks, BURST.
          ASSERT_NE(h.blocks, nullptr);
          EXPECT_EQ(h.blocks->GetBlockCount(), 2);
          EXPECT_EQ(h.blocks->records.size(), v2 ? 64u : 16u);
          EXPECT_EQ(h.blocks->blockAware, 1);
          EXPECT_EQ(h.blocks->GetRecFrameCount(0), 10);
          EXPECT_TRUE(h.HasTimeStamps());
        }
      }
}

TEST(ZeloHeaderBuffer, SpecialDirectories) {
  auto section = [](const char* tag, size_t bytes, uint32_t gap = 0) {
    FixtureSection s;
    s.tag = tag;
    s.version = 0x50000;
    s.data.assign(bytes, 0);
    s.gap = gap;
    return s;
  };
  const std::vector<uint8_t> gen = [] {
    jd_pkvd_fc::testing::RecordBuilder r(768);
    r.Chars(80, "wk1 ");
    return r.Build();
  }();
  const std::vector<uint8_t> play = testing::WkTestPlay({}).Build();

  // No section: complete after the header area, and the general section is missing.
  {
    const std::vector<uint8_t> file = PkvdFileBuilder().Build();
    Wk1PkvHed h;
    try {
      h.AddData(file.data(), file.size());
      FAIL() << "no exception";
    } catch (const ulvoException& e) {
      EXPECT_EQ(e.message, "failed in reading the GEN section.");
      EXPECT_EQ(e.code, 8);
    }
    EXPECT_TRUE(h.complete);
    EXPECT_EQ(h.expected, fcdl::FileU32(file.data(), 16));
    EXPECT_TRUE(h.directory.empty());
  }
  // No frame section: the header ends with the last section. Two frame sections: the first
  // counts. Sections behind the frames stay out of the header.
  for (bool twoFrames : {false, true}) {
    PkvdFileBuilder b;
    FixtureSection g = section("GENP", 0, 4);
    g.data = gen;
    FixtureSection p = section("PLAY", 0, 0);
    p.data = play;
    b.Add(g).Add(p);
    if (twoFrames) b.Add(section("FRAM", 100, 8)).Add(section("FRAM", 100)).Add(section("SEGM", 16));
    const std::vector<uint8_t> file = b.Build();
    const uint32_t H = fcdl::FileU32(file.data(), 16);
    Wk1PkvHed h;
    const size_t taken = h.AddData(file.data(), file.size());
    EXPECT_TRUE(h.complete);
    EXPECT_EQ(taken, H + 4 + 768 + play.size() + (twoFrames ? 8 : 0));
    EXPECT_EQ(h.directory.size(), twoFrames ? 5u : 2u);
    EXPECT_EQ(h.directory[0].gap, 4u);  // the directory keeps gaps
    EXPECT_EQ(h.directory[0].start, H + 4u);
    EXPECT_EQ(h.Section("GENP").data(), h.header + H + 4);
    EXPECT_EQ(h.GetFpn(), nullptr);
    EXPECT_EQ(h.GetLut(), nullptr);
  }
}

TEST(ZeloHeaderBuffer, DamagedHeadersAreRefused) {
  const std::vector<uint8_t> good = WkTestFile({});
  const uint32_t H = fcdl::FileU32(good.data(), 16);
  auto patched = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> f = good;
    for (int i = 0; i < 4; ++i) f[offset + size_t(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return f;
  };
  // GENP is entry 0, PLAY entry 1, FPNP 2, FRAM 3.
  auto entry = [](int i, int field) { return 48 + 16 * size_t(i) + size_t(field); };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t firstPiece;
    std::string message;
  } cases[] = {
      {"a piece shorter than the fixed header", good, 40, "CPkvHedBuf : header piece shorter than the fixed header"},
      {"a piece shorter than its directory", good, 100, "CPkvHedBuf : header piece shorter than its section directory"},
      {"a section count beyond the piece", patched(44, 100000), good.size(),
       "CPkvHedBuf : header piece shorter than its section directory"},
      {"a header length inside the directory", patched(16, 50), good.size(),
       "CPkvHedBuf : header length inside the section directory"},
      {"a section beyond the largest header", patched(entry(1, 8), 0x7FFFFFFF), good.size(),
       "CPkvHedBuf : header larger than the limit"},
      {"a frame gap beyond the largest header", patched(entry(3, 4), 0x7FFFFFFF), good.size(),
       "CPkvHedBuf : header larger than the limit"},
      {"the general section renamed", [&] { auto f = good; std::memcpy(f.data() + entry(0, 0), "GENX", 4); return f; }(),
       good.size(), "failed in reading the GEN section."},
      {"the play section renamed", [&] { auto f = good; std::memcpy(f.data() + entry(1, 0), "PLAX", 4); return f; }(),
       good.size(), "failed in reading the PLAY section."},
      {"sections behind the frames",
       [&] { auto f = good; std::memcpy(f.data() + entry(3, 0), "PLAY", 4); std::memcpy(f.data() + entry(1, 0), "FRAM", 4); return f; }(),
       good.size(), "CPkvHedBuf : section FPNP outside the header."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wk1PkvHed h;
    std::vector<uint8_t> piece(c.bytes.begin(), c.bytes.begin() + long(std::min(c.firstPiece, c.bytes.size())));
    try {
      size_t at = h.AddData(piece.data(), piece.size());
      while (!h.complete && at < c.bytes.size()) {
        const std::vector<uint8_t> rest(c.bytes.begin() + long(at), c.bytes.end());
        at += h.AddData(rest.data(), rest.size());
      }
      FAIL() << "accepted";
    } catch (const ulvoException& e) {
      EXPECT_EQ(e.message, c.message);
    }
  }
  (void)H;
}

TEST(ZeloHeaderBuffer, ResetReusesTheBlockGrowsItAndRefreshesTheObjects) {
  WkFileOptions small;
  WkFileOptions large;
  large.v2 = true;
  large.lut = true;
  const std::vector<uint8_t> a = WkTestFile(small), b = WkTestFile(large);
  Wk1PkvHed h;
  h.AddData(a.data(), a.size());
  ASSERT_TRUE(h.complete);
  const auto* gen = h.GetWkGen();
  const auto* fsz = h.GetWkFsz();
  const WkGnBlks* blocks = h.blocks.get();
  EXPECT_EQ(h.GetWkPlay()->GetMaxBlocks(), 16);

  h.Reset();
  EXPECT_FALSE(h.complete);
  EXPECT_EQ(h.Section("GENP").size(), 0u);
  EXPECT_TRUE(h.directory.empty());
  // A larger header (the 64-block play layout and a lookup table) after Reset.
  const size_t taken = h.AddData(b.data(), b.size());
  ASSERT_TRUE(h.complete);
  EXPECT_EQ(taken, h.expected);
  EXPECT_GT(h.expected, fcdl::FileU32(a.data(), 16) + 768u + 3328u);
  EXPECT_EQ(h.GetWkPlay()->GetMaxBlocks(), 64);  // the other layout: a new play object
  EXPECT_EQ(h.GetWkGen(), gen);                  // the others refreshed in place
  EXPECT_EQ(h.GetWkFsz(), fsz);
  EXPECT_EQ(h.blocks.get(), blocks);
  EXPECT_EQ(h.blocks->records.size(), 64u);
  EXPECT_NE(h.GetLut(), nullptr);

  // A piece after the header is complete is not taken.
  EXPECT_EQ(h.AddData(b.data(), 10), 0u);
}

TEST(ZeloHeaderBuffer, TheHeaderFileKeepsTheRecordingsByteOrder) {
  jd_pkvd_fc::testing::TempDir dir;
  for (bool little : {false, true}) {
    WkFileOptions o;
    o.little = little;
    const std::vector<uint8_t> file = WkTestFile(o);
    Wk1PkvHed h;
    const size_t taken = h.AddData(file.data(), file.size());
    const std::string path = dir.File(little ? "little.pkh" : "big.pkh");
    h.SaveHeaderFile(path);
    EXPECT_EQ(jd_pkvd_fc::testing::ReadFile(path), std::vector<uint8_t>(file.begin(), file.begin() + long(taken)));
    EXPECT_EQ(h.HeaderWord(36), 1);  // the buffer stays in host order
    EXPECT_THROW(h.SaveHeaderFile(dir.File("missing/x.pkh")), ulvoException);
    EXPECT_EQ(h.HeaderWord(36), 1);
  }
  // A header whose time-stamp word is 0 has no time stamps whatever the play section says.
  WkFileOptions none;
  none.headerWord36 = 0;
  const std::vector<uint8_t> file = WkTestFile(none);
  Wk1PkvHed h;
  h.AddData(file.data(), file.size());
  EXPECT_FALSE(h.HasTimeStamps());
}

}  // namespace
}  // namespace zelov56
