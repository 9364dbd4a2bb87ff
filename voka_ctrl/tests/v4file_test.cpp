// The version-4 recorded file byte for byte: the layout of header, sections, frames and trailer
// for the cases that move it, the fields of GENP, PLAY and DFCT, the checksums and the header's
// CRC guard; a written file opens through the recorded-file reader and gives back its corrected
// frames; the file takes its name only when complete.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "voka_ctrl/WV4Pkvd.h"
#include "voka_ctrl/tests/V4Records.h"

namespace voka_ctrl {
namespace {

namespace fs = std::filesystem;
using testing::SaveSettings;
using testing::V4Records;

std::string Hex(const uint8_t* b, size_t n) {
  std::string out;
  char two[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, i ? " %02X" : "%02X", b[i]);
    out += two;
  }
  return out;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
  std::string tag;
  uint32_t gap, length, crc;
};

Entry EntryAt(const uint8_t* header, size_t i) {
  const uint8_t* e = header + 48 + 16 * i;
  return {std::string(reinterpret_cast<const char*>(e), 4), Be32(e, 4), Be32(e, 8), Be32(e, 12)};
}

std::string Folder(const std::string& name) {
  const std::string folder = telgar::testing::TelgarTestEnv::Get().Folder("v4-" + name);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  return folder;
}

TEST(VokaV4File, LayoutOfHeaderSectionsFramesAndTrailer) {
  struct Case {
    const char* what;
    size_t defects;
    uint16_t frames;
    uint32_t dfctLength, ply0Gap, ply0Start, framGap, framesStart, trailerGap;
    uint64_t total;
  } cases[] = {
      {"no defect", 0, 10, 64, 0, 1600, 192, 2816, 128, 2969600},
      {"one defect", 1, 10, 68, 12, 1616, 176, 2816, 128, 2969600},
      {"one frame", 0, 1, 64, 0, 1600, 192, 2816, 64, 299776},
      {"120 frames", 0, 120, 64, 0, 1600, 192, 2816, 0, 35599872},
      {"128 defects", 128, 1, 576, 0, 2112, 192, 3328, 64, 300288},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V4Records r;
    std::vector<std::pair<uint16_t, uint16_t>> defects;
    for (size_t i = 0; i < c.defects; ++i) defects.emplace_back(static_cast<uint16_t>(i + 5), 5);
    r.SetDefects(defects);
    r.Fill(SaveSettings(0, static_cast<uint16_t>(c.frames - 1)));
    CPkvMakerV4 m;
    const uint16_t bits = m.Fill(r.Sources());
    EXPECT_EQ(bits, 0);
    const uint64_t total = m.Build(CPkvMakerV4::kAll, bits);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(m.FrameCount(), c.frames);
    EXPECT_EQ(m.NonFrameBytes(), c.total - uint64_t{c.frames} * 296640);

    const uint8_t* h = m.HeaderArea();
    EXPECT_EQ(Hex(h, 4), "50 4B 56 44");
    uint8_t length[8];
    PutBe64(length, 0, c.total);
    EXPECT_EQ(Hex(h + 8, 8), Hex(length, 8));
    EXPECT_EQ(Hex(h + 16, 32), "00 00 01 00 4D 4D 4D 4D 00 01 00 02 00 00 00 00 00 0A 00 05 00 00 00 00 "
                               "00 00 00 00 00 00 00 05");
    const Entry expected[] = {{"GENP", 0, 256, jd_pkvd_fc::Crc32Mpeg2(m.Genp(), 256)},
                              {"PLAY", 0, 1024, jd_pkvd_fc::Crc32Mpeg2(m.Play(), 1024)},
                              {"DFCT", 0, c.dfctLength, 0},
                              {"PLY0", c.ply0Gap, 1024, jd_pkvd_fc::Crc32Mpeg2(m.Play(), 1024)},
                              {"FRAM", c.framGap, uint32_t{c.frames} * 296640, 0},
                              {"TRIL", c.trailerGap, 256, 0}};
    for (size_t i = 0; i < 6; ++i) {
      const Entry e = EntryAt(h, i);
      EXPECT_EQ(e.tag, expected[i].tag);
      EXPECT_EQ(e.gap, expected[i].gap) << e.tag;
      EXPECT_EQ(e.length, expected[i].length) << e.tag;
      if (e.tag != "DFCT") {
        EXPECT_EQ(e.crc, expected[i].crc) << e.tag;
      }
    }
    EXPECT_NE(EntryAt(h, 2).crc, 0u);
    EXPECT_EQ(Hex(h + 144, 4), "56 45 52 53");  // "VERS"
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Hex(h + 148 + 4 * i, 4), "00 04 00 00");
    EXPECT_EQ(Be32(h, 168), 0u);
    EXPECT_EQ(std::count(h + 172, h + 240, 0), 68);
    EXPECT_EQ(std::count(h + 240, h + 256, 0x55), 16);
    const uint32_t crc = jd_pkvd_fc::Crc32Mpeg2(h + 8, 248);
    EXPECT_EQ(Be32(h, 4), crc);
    EXPECT_EQ(Be32(h, 28), 0u);
    // The frames start where the table says.
    uint64_t at = 256 + 256 + 1024 + c.dfctLength + c.ply0Gap;
    EXPECT_EQ(at, c.ply0Start);
    at += 1024 + c.framGap;
    EXPECT_EQ(at, c.framesStart);
    // The trailer is the header area itself.
    ASSERT_EQ(m.TrailerCount(), c.trailerGap ? 2u : 1u);
    EXPECT_EQ(m.TrailerBlock(m.TrailerCount() - 1).bytes, h);

    // Written, the file has that length and opens through the recorded-file reader, which
    // gives back the corrected frames (frame k was made from raw samples shifted by k).
    const std::string path = Folder("layout") + "/case.pkv";
    CWV4Pkvd w(path, r.Sources());
    ASSERT_EQ(w.WriteHead(), c.framesStart);
    auto raw = [](int k) {
      return testing::FrameRecord(360, 412, [k](int x, int y) { return (x * 131 + y * 7 + k * 977) & 0xFFFF; });
    };
    const auto black = testing::FrameRecord(360, 412, [](int x, int y) { return (x ^ y) % 40 - 8; });
    for (int k = 0; k < c.frames; ++k) ASSERT_EQ(w.WriteFrame(raw(k).data(), black.data()), 296640u);
    ASSERT_EQ(w.WriteTrailer(), c.trailerGap + 256u);
    ASSERT_TRUE(w.Commit());
    ASSERT_EQ(fs::file_size(path), c.total);
    jd_pkvd_fc::JdIPKVD reader(path, true);
    ASSERT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
    const std::vector<uint8_t> file = FileBytes(path);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 256, file.end() - 256));
    for (int k : {0, c.frames - 1}) {
      std::vector<uint8_t> expected(kSavedFrameBytes);
      ASSERT_TRUE(CorrectFrame(m.Tables(), raw(k).data(), kFrameRecordBytes, black.data(), kFrameRecordBytes,
                               expected.data()));
      const uint8_t* got = reader.ReadFrame(0, k - 60);  // the trigger is at 60
      ASSERT_NE(got, nullptr);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got)) << k;
    }
  }

  // The size alone: no lists.
  V4Records r;
  r.Fill(SaveSettings(10, 19));
  CPkvMakerV4 m;
  m.Fill(r.Sources());
  EXPECT_EQ(m.Build(CPkvMakerV4::kSizeOnly, 0), 10u * 296640);
  EXPECT_EQ(m.DataCount(), 0u);
  EXPECT_EQ(m.TrailerCount(), 0u);
  EXPECT_EQ(m.DataBlock(5).length, 0u);
}

TEST(VokaV4File, SectionFieldsByteForByte) {
  V4Records r;
  r.SetDefects({{5, 5}});
  r.Fill(SaveSettings(59, 60));
  CPkvMakerV4 m;
  m.Fill(r.Sources());
  m.Build(CPkvMakerV4::kAll, 0);
  const uint8_t* g = m.Genp();
  EXPECT_EQ(Hex(g, 48), "43 6D 6E 48 00 00 00 00 00 00 01 00 00 01 01 00 47 45 4E 50 00 05 00 01 00 00 00 20 "
                        "00 00 00 E0 47 45 4E 20 00 05 00 01 47 45 4E 20 42 49 4E 20");
  EXPECT_EQ(Hex(g + 48, 60), "00 05 00 80 00 05 01 00 00 00 00 00 00 00 00 00 00 01 00 02 76 6F 6B 61 "
                             "00 05 06 00 78 79 7A 7B FF 7C 7D 7E 00 00 00 1B 2C 3D 4E 5F 0A 00 A8 C0 "
                             "00 FF FF FF 00 00 00 00 82 0A 00 03");
  EXPECT_EQ(std::count(g + 108, g + 192, 0), 84);
  EXPECT_EQ(Hex(g + 192, 48), Hex(r.cinfo.data() + 16, 48));
  EXPECT_EQ(std::count(g + 240, g + 256, 0), 16);

  const uint8_t* p = m.Play();
  EXPECT_EQ(Hex(p, 56), "43 6D 6E 48 00 00 00 00 00 00 04 00 00 01 01 00 50 4C 41 59 00 05 00 01 00 00 00 20 "
                        "00 00 03 E0 50 4C 41 59 00 05 00 01 44 43 4F 4D 42 49 4E 20 00 05 02 70 00 05 04 00");
  EXPECT_EQ(Hex(p + 128, 4), "00 03 00 01");
  EXPECT_EQ(Hex(p + 144, 44), "00 A2 00 01 00 00 00 00 FF FF FF C4 00 00 00 3B FF FF FF FF 00 00 00 00 "
                              "FF FF FF FF 00 00 00 00 07 DC 09 05 FF 0E 1C 22 00 00 00 00");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 188), "test comment");
  EXPECT_EQ(Hex(p + 446, 2), "00 07");
  EXPECT_EQ(Hex(p + 448, 16), "00 00 03 E8 01 68 01 9C 00 00 00 00 01 68 01 9C");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 464), "1000");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 480), "360x412");
  EXPECT_EQ(Hex(p + 496, 20), "00 04 86 C0 00 00 00 78 0A 01 01 01 00 64 01 00 01 00 00 00");
  EXPECT_EQ(Hex(p + 516, 40), "00 C4 00 80 00 D4 00 00 00 70 00 80 00 FC 00 00 00 A6 00 80 00 CA 00 00 "
                              "00 DA 00 80 00 A6 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Hex(p + 556, 20), "00 00 00 00 00 00 00 00 00 40 00 40 00 A0 00 A0 00 00 00 00");
  EXPECT_EQ(Hex(p + 576, 20), "3B 9A CA 00 00 0E 7E F0 11 00 00 00 01 00 64 00 7D 00 00 00");
  EXPECT_EQ(Hex(p + 768, 16), Hex(r.raw.data() + 16, 16));
  EXPECT_EQ(Hex(p + 832, 56), Hex(r.raw.data() + 32, 56));
  EXPECT_EQ(Hex(p + 896, 64), Hex(r.setd.data() + 16, 64));
  EXPECT_EQ(std::count(p + 960, p + 1024, 0), 64);
}

// The 32-bit value v with f(v) == 0 for an affine f over GF(2), found by elimination.
std::optional<uint32_t> SolveZero(const std::function<uint32_t(uint32_t)>& f) {
  const uint32_t constant = f(0);
  uint32_t column[32];
  for (int i = 0; i < 32; ++i) column[i] = f(1u << i) ^ constant;
  // Rows: one equation per result bit, unknown bits in the low 32 bits, the right side in bit 32.
  uint64_t rows[32];
  for (int r = 0; r < 32; ++r) {
    uint64_t row = uint64_t{(constant >> r) & 1} << 32;
    for (int i = 0; i < 32; ++i) row |= uint64_t{(column[i] >> r) & 1} << i;
    rows[r] = row;
  }
  int rank = 0;
  int pivotOf[32];
  for (int i = 0; i < 32; ++i) {
    int p = rank;
    while (p < 32 && !((rows[p] >> i) & 1)) ++p;
    if (p == 32) return std::nullopt;
    std::swap(rows[p], rows[rank]);
    for (int r = 0; r < 32; ++r)
      if (r != rank && ((rows[r] >> i) & 1)) rows[r] ^= rows[rank];
    pivotOf[i] = rank++;
  }
  uint32_t v = 0;
  for (int i = 0; i < 32; ++i) v |= static_cast<uint32_t>((rows[pivotOf[i]] >> 32) & 1) << i;
  return v;
}

TEST(VokaV4File, AHeaderWhoseCrcWouldBeZeroCarriesTheGuard) {
  V4Records r;
  r.Fill(SaveSettings(0, 0));
  CPkvMakerV4 m;
  m.Fill(r.Sources());
  m.Build(CPkvMakerV4::kAll, 0);
  std::vector<uint8_t> header(m.HeaderArea(), m.HeaderArea() + 256);
  // The GENP checksum that would make the header's checksum 0 ...
  const auto genpCrc = SolveZero([&](uint32_t v) {
    std::vector<uint8_t> h = header;
    PutBe32(h.data(), 60, v);
    return jd_pkvd_fc::Crc32Mpeg2(h.data() + 8, 248);
  });
  ASSERT_TRUE(genpCrc);
  // ... and the four camera-information bytes that give GENP that checksum.
  std::vector<uint8_t> genp(m.Genp(), m.Genp() + 256);
  const auto bytes = SolveZero([&](uint32_t w) {
    PutLe32(genp.data(), 192, w);
    return jd_pkvd_fc::Crc32Mpeg2(genp.data(), 256) ^ *genpCrc;
  });
  ASSERT_TRUE(bytes);
  PutLe32(r.cinfo.data(), 16, *bytes);

  const std::string path = Folder("guard") + "/guard.pkv";
  CWV4Pkvd w(path, r.Sources());
  const uint8_t* h = w.HeaderArea();
  ASSERT_EQ(Be32(h, 60), *genpCrc);
  EXPECT_EQ(Hex(h + 28, 4), "00 00 00 01");
  EXPECT_EQ(Be32(h, 4), jd_pkvd_fc::Crc32Mpeg2(h + 8, 248));
  EXPECT_NE(Be32(h, 4), 0u);
  std::vector<uint8_t> zeroGuard(h, h + 256);
  PutBe32(zeroGuard.data(), 28, 0);
  EXPECT_EQ(jd_pkvd_fc::Crc32Mpeg2(zeroGuard.data() + 8, 248), 0u);

  ASSERT_GT(w.WriteHead(), 0u);
  ASSERT_EQ(w.WriteFrame(r.raw.data(), r.raw.data()), 296640u);
  ASSERT_GT(w.WriteTrailer(), 0u);
  ASSERT_TRUE(w.Commit());
  jd_pkvd_fc::JdIPKVD reader(path, true);
  EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
}

TEST(VokaV4File, AWrittenFileReadsBackThroughTheRecordedFileReader) {
  V4Records r;
  r.SetDefects({{5, 5}});
  r.Fill(SaveSettings(59, 60));
  const std::string folder = Folder("written");
  const std::string path = folder + "/two.pkv";
  std::vector<std::vector<uint8_t>> raws, blacks;
  for (int k = 0; k < 2; ++k) {
    raws.push_back(testing::FrameRecord(360, 412, [k](int x, int y) { return (x * 97 + y * 31 + k * 4001) & 0xFFFF; }));
    blacks.push_back(testing::FrameRecord(360, 412, [k](int x, int y) { return (x + y + k) % 64 - 8; }));
  }
  uint64_t total = 0;
  {
    CWV4Pkvd w(path, r.Sources());
    total = w.TotalLength();
    EXPECT_EQ(total, 596480u);
    EXPECT_EQ(fs::path(w.TempPath()).filename().string().rfind(".two.pkv.", 0), 0u);
    ASSERT_EQ(w.WriteHead(), 2816u);
    for (int k = 0; k < 2; ++k) ASSERT_EQ(w.WriteFrame(raws[k].data(), blacks[k].data()), 296640u);
    EXPECT_TRUE(w.AllFramesWritten());
    ASSERT_EQ(w.WriteTrailer(), 128u + 256u);
    EXPECT_FALSE(fs::exists(path));  // nothing under the requested name before the commit
    ASSERT_TRUE(w.Commit());
  }
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_EQ(file.size(), total);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  const uint8_t* f = file.data();
  EXPECT_EQ(Hex(f + 1536, 68), "43 6D 6E 48 00 00 00 00 00 00 00 44 00 01 01 00 44 46 43 54 00 04 00 01 00 00 00 20 "
                               "00 00 00 20 44 46 43 20 00 04 00 01 44 46 43 20 42 49 4E 20 00 01 00 01 00 00 00 04 "
                               "00 01 01 68 01 9C 00 40 00 05 00 06");
  EXPECT_EQ(Be32(f, 48 + 32 + 12), jd_pkvd_fc::Crc32Mpeg2(f + 1536, 68));
  EXPECT_EQ(std::count(f + 1604, f + 1616, 0), 12);
  EXPECT_TRUE(std::equal(f + 512, f + 1536, f + 1616));  // PLY0 repeats PLAY
  EXPECT_TRUE(std::equal(f, f + 256, f + total - 256));  // the trailer repeats the header
  EXPECT_EQ(std::count(f + 2640, f + 2816, 0), 176);

  jd_pkvd_fc::JdIPKVD reader(path, true);
  ASSERT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
  ASSERT_EQ(reader.GetFrameBytes(), 296640u);
  ASSERT_NE(reader.GetFsz(), nullptr);
  EXPECT_EQ(reader.GetFsz()->GetPixelBitLength(), 10);  // beside a white-balance code of 1 to 4
  CorrectionTables t;
  LoadCorrectionTables(r.setd.data() + Setd::kCalibration, 0, t);
  for (int k = 0; k < 2; ++k) {
    std::vector<uint8_t> expected(kSavedFrameBytes);
    ASSERT_TRUE(CorrectFrame(t, raws[k].data(), kFrameRecordBytes, blacks[k].data(), kFrameRecordBytes, expected.data()));
    const uint8_t* got = reader.ReadFrame(0, -1 + k);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got)) << k;
  }
}

TEST(VokaV4File, AnUnfinishedFileNeverTakesTheRequestedName) {
  V4Records r;
  r.Fill(SaveSettings(0, 1));
  const std::string folder = Folder("unfinished");
  const std::string path = folder + "/partial.pkv";
  {
    CWV4Pkvd w(path, r.Sources());
    ASSERT_GT(w.WriteHead(), 0u);
    ASSERT_EQ(w.WriteFrame(r.raw.data(), r.raw.data()), 296640u);
    EXPECT_FALSE(w.AllFramesWritten());
    // A record too small for the crop is refused, and nothing is written for it.
    std::vector<uint8_t> small = r.raw;
    PutLe16(small.data(), FrameHead::kHeight, 409);
    errno = 0;
    EXPECT_EQ(w.WriteFrame(small.data(), r.raw.data()), 0u);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(w.FramesWritten(), 1u);
    EXPECT_TRUE(fs::exists(w.TempPath()));
  }
  EXPECT_TRUE(fs::is_empty(folder));

  try {
    CWV4Pkvd w(folder + "/missing/x.pkv", r.Sources());
    FAIL() << "opened in a missing folder";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.cause, CFileException::kBadPath);
    EXPECT_EQ(e.osError, ENOENT);
    EXPECT_EQ(e.fileName, folder + "/missing/x.pkv");
  }
}

}  // namespace
}  // namespace voka_ctrl
