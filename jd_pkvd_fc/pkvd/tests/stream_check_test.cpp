#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/StreamCheck.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::FixtureSection;
using testing::PkvdFileBuilder;
using Verdict = PkvdStreamCheck::Verdict;

// A small recording: two checksummed sections, a section without checksum, and a frame section
// of 3000 bytes behind a gap.
struct Recording {
  std::vector<uint8_t> bytes;
  uint64_t gen = 0, note = 0, frames = 0, trailer = 0;
};

Recording Build(bool frameChecksum = true) {
  std::vector<uint8_t> frames(3000);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<uint8_t>(i * 13 + 1);
  PkvdFileBuilder f;
  f.Add("GENP", 0x50000, std::vector<uint8_t>(200, 0x21));
  f.Add(FixtureSection{"SEGM", 0x50000, std::vector<uint8_t>(40, 0x33), 0, 0u, std::nullopt});
  f.Add(FixtureSection{"FRAM", 0x50000, frames, 56, frameChecksum ? std::nullopt : std::optional<uint32_t>(0u),
                       std::nullopt});
  Recording r;
  r.bytes = f.Build();
  r.gen = 256;
  r.note = r.gen + 200;
  r.frames = r.note + 40 + 56;
  r.trailer = r.bytes.size() - 256;
  return r;
}

// Feeds the bytes in pieces of `piece` (the whole at once for 0) and answers the verdict.
PkvdStreamCheck Fed(const std::vector<uint8_t>& bytes, size_t piece, size_t upTo = SIZE_MAX) {
  PkvdStreamCheck check;
  const size_t end = std::min(upTo, bytes.size());
  for (size_t at = 0; at < end;) {
    const size_t n = piece == 0 ? end - at : std::min(piece, end - at);
    check.Feed(bytes.data() + at, n);
    at += n;
  }
  return check;
}

TEST(PkvdStreamCheck, AWholeFileIsIntactInAnyPieces) {
  const Recording r = Build();
  for (size_t piece : {size_t{0}, size_t{1}, size_t{7}, size_t{48}, size_t{255}, size_t{4096}}) {
    const PkvdStreamCheck check = Fed(r.bytes, piece);
    EXPECT_EQ(check.Finish(), Verdict::kIntact) << piece << " " << check.DamagedPart();
    EXPECT_EQ(check.BytesFed(), r.bytes.size());
  }
}

// A byte flipped where a check value covers it is found, by its part; outside (a section
// without checksum, the gap) it is not. The trailer is the header area's copy.
TEST(PkvdStreamCheck, AFlippedByteIsFoundWhereAChecksumCoversIt) {
  const Recording r = Build();
  const struct {
    const char* name;
    uint64_t at;
    Verdict verdict;
    std::string part;
  } cases[] = {
      {"section table", 60, Verdict::kDamaged, "header"},
      {"first section", r.gen + 3, Verdict::kDamaged, "GENP"},
      {"first frame byte", r.frames, Verdict::kDamaged, "FRAM"},
      {"last frame byte", r.frames + 2999, Verdict::kDamaged, "FRAM"},
      {"section without checksum", r.note + 1, Verdict::kIntact, ""},
      {"gap before the frames", r.frames - 1, Verdict::kIntact, ""},
      {"trailer's table", r.trailer + 100, Verdict::kDamaged, "trailer"},
      {"trailer's tag", r.trailer, Verdict::kDamaged, "trailer"},
      {"end fill", r.trailer - 1, Verdict::kIntact, ""},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{0}, size_t{100}}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      std::vector<uint8_t> bytes = r.bytes;
      bytes[c.at] ^= 0x01;
      const PkvdStreamCheck check = Fed(bytes, piece);
      EXPECT_EQ(check.Finish(), c.verdict);
      EXPECT_EQ(check.DamagedPart(), c.part);
    }
  }
  // A frame section that carries no checksum is not checked.
  std::vector<uint8_t> unchecked = Build(false).bytes;
  unchecked[r.frames + 10] ^= 0xFF;
  EXPECT_EQ(Fed(unchecked, 64).Finish(), Verdict::kIntact);
}

TEST(PkvdStreamCheck, OtherBytesAndShortStreams) {
  const Recording r = Build();
  // Not a recorded file at all (or its tag damaged): nothing to check.
  EXPECT_EQ(Fed(std::vector<uint8_t>(1000, 0x41), 10).Finish(), Verdict::kNotRecordedFile);
  EXPECT_EQ(PkvdStreamCheck().Finish(), Verdict::kNotRecordedFile);
  std::vector<uint8_t> tag = r.bytes;
  tag[1] ^= 0x20;
  EXPECT_EQ(Fed(tag, 64).Finish(), Verdict::kNotRecordedFile);
  EXPECT_EQ(Fed(tag, 64).Finding(Verdict::kNotRecordedFile), "PKVD Headder TAG error.");
  // A file that ends before its own end is incomplete wherever it stops; one byte more than the
  // file holds is damaged.
  const uint64_t sections = r.frames + 3000;
  const struct {
    const char* name;
    uint64_t end;
    Verdict verdict;
  } ends[] = {
      {"inside the header area", 100, Verdict::kIncomplete},
      {"inside a checked section", r.frames + 100, Verdict::kIncomplete},
      {"after the last section", sections, Verdict::kIncomplete},
      {"inside the end fill", sections + 10, Verdict::kIncomplete},
      {"where a file without end fill would end", sections + 256, Verdict::kIncomplete},
      {"inside the trailer", r.bytes.size() - 1, Verdict::kIncomplete},
      {"whole", r.bytes.size(), Verdict::kIntact},
  };
  for (const auto& e : ends) {
    const PkvdStreamCheck check = Fed(r.bytes, 33, e.end);
    EXPECT_EQ(check.Finish(), e.verdict) << e.name;
  }
  EXPECT_EQ(Fed(r.bytes, 33, r.frames + 100).Finding(Verdict::kIncomplete),
            "PKVD file ended at " + std::to_string(r.frames + 100) + " of " + std::to_string(r.bytes.size()) +
                " bytes.");
  std::vector<uint8_t> longer = r.bytes;
  longer.push_back(0);
  const PkvdStreamCheck more = Fed(longer, 500);
  EXPECT_EQ(more.Finish(), Verdict::kDamaged);
  EXPECT_EQ(more.DamagedPart(), "length");
  // A trailer written without a checksum, and a file whose trailer follows its last section
  // at once, are whole.
  std::vector<uint8_t> plain = r.bytes;
  std::fill(plain.begin() + static_cast<std::ptrdiff_t>(r.trailer) + 4,
            plain.begin() + static_cast<std::ptrdiff_t>(r.trailer) + 8, 0);
  EXPECT_EQ(Fed(plain, 100).Finish(), Verdict::kIntact);
  PkvdFileBuilder noFill;
  noFill.NoEndFill().Add("GENP", 0x50000, std::vector<uint8_t>(200, 0x21));
  noFill.Add("FRAM", 0x50000, std::vector<uint8_t>(3001, 0x42));
  const std::vector<uint8_t> direct = noFill.Build();
  EXPECT_EQ(Fed(direct, 64).Finish(), Verdict::kIntact);
  EXPECT_EQ(Fed(direct, 64, direct.size() - 1).Finish(), Verdict::kIncomplete);
  // A header length that cannot hold its own table, or beyond any real one: damaged.
  for (uint32_t h : {uint32_t{64}, PkvdStreamCheck::kMostHeaderBytes + 256}) {
    std::vector<uint8_t> bytes = r.bytes;
    bytes[16] = static_cast<uint8_t>(h >> 24);
    bytes[17] = static_cast<uint8_t>(h >> 16);
    bytes[18] = static_cast<uint8_t>(h >> 8);
    bytes[19] = static_cast<uint8_t>(h);
    const PkvdStreamCheck check = Fed(bytes, 0);
    EXPECT_EQ(check.Finish(), Verdict::kDamaged) << h;
    EXPECT_EQ(check.DamagedPart(), "header");
  }
}

// A stream that stops after the sections (a conversion reads no trailer) is judged by the size
// its download announced: the file's own length, with or without the end fill.
TEST(PkvdStreamCheck, SectionsOfAFileOfTheAnnouncedSize) {
  const Recording r = Build();
  const uint64_t sections = r.frames + 3000, size = r.bytes.size();
  const struct {
    uint64_t fed, announced;
    Verdict verdict;
  } cases[] = {
      {sections, size, Verdict::kIntact},
      {sections, sections + 256, Verdict::kIntact},
      {size, size, Verdict::kIntact},
      {sections, size - 256, Verdict::kIncomplete},
      {sections, size + 1, Verdict::kDamaged},
      {sections - 1, size, Verdict::kIncomplete},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fed(r.bytes, 700, c.fed).FinishSections(c.announced), c.verdict) << c.fed << " " << c.announced;
  std::vector<uint8_t> frames = r.bytes;
  frames[r.frames + 5] ^= 0x10;
  EXPECT_EQ(Fed(frames, 700, sections).FinishSections(size), Verdict::kDamaged);
}

}  // namespace
}  // namespace jd_pkvd_fc
