// The header of a recording gathered as it streams: recordings of every device group and
// recording mode, fed in random piece sizes, give the sections the file reader gives; the
// header file holds the bytes as received; damaged headers are refused before anything is read
// past the buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

using namespace jd_pkvd_fc::testing;

std::vector<std::vector<uint16_t>> Frames(const JdFixtureOptions& o, int n) {
  return std::vector<std::vector<uint16_t>>(n, std::vector<uint16_t>(size_t(o.width) * o.height, 300));
}

JdFixtureOptions Recording(JdDeviceGroup group, JdRecordingMode mode) {
  JdFixtureOptions o = OptionsForGroup(group);
  o.frames = Frames(o, 2);
  o.mode = mode;
  const bool several = mode == JdRecordingMode::Burst || mode == JdRecordingMode::MultiTrigger;
  o.blocks = EvenBlocks(mode == JdRecordingMode::Normal ? 1 : 4, 8, mode == JdRecordingMode::Burst);
  if (mode == JdRecordingMode::Event)
    for (size_t i = 1; i < o.blocks.size(); ++i) o.blocks[i].firstRecorded = o.blocks[i].firstTransferred = 3 * int(i);
  o.multiTriggerFlag = several && group == JdDeviceGroup::T4;
  o.exposures = {{1, 2000, 0, 3}, {1, 4000, 4, 7}};
  o.frameRate = group == JdDeviceGroup::Jd6000 ? 6000 : 2000;
  return o;
}

// Feeds the bytes in pieces of 1 byte up to the whole header: the first piece holds the
// directory, the rest are random.
std::unique_ptr<CPkvHedBuf> Feed(const std::vector<uint8_t>& file, std::mt19937& random,
                                 bool qnUnit = false) {
  std::unique_ptr<CPkvHedBuf> header = qnUnit ? std::make_unique<JdQNuPkvHed>() : std::make_unique<JdPkvHed>();
  const uint32_t H = FileU32(file.data(), kHeaderLengthOffset);
  size_t at = 0;
  while (!header->IsComplete()) {
    const size_t remaining = header->HeaderSize() == 0 ? file.size() : header->HeaderSize() - at;
    size_t n = std::uniform_int_distribution<size_t>(1, remaining)(random);
    if (at == 0) n = std::max<size_t>(n, H);
    if (header->HeaderSize() != 0) n = std::min(n, remaining);
    else n = std::min<size_t>(n, H + 1);  // the first piece ends inside the header
    header->AddData(file.data() + at, static_cast<uint32_t>(n));
    at += n;
  }
  return header;
}

std::vector<uint8_t> Section(const std::string& path, uint32_t tag, uint32_t& version) {
  jd_pkvd_fc::IPKVD reader(path, true);
  std::vector<uint8_t> data;
  reader.ReadSection(tag, data, version, true);
  return data;
}

bool SameBytes(const jd_pkvd_fc::SectionRecord& a, const jd_pkvd_fc::SectionRecord& b) {
  const auto x = a.Bytes(), y = b.Bytes();
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

TEST(FcdlPkvHedBuf, EveryGroupAndModeReadsAsTheFileReaderReadsIt) {
  std::mt19937 random(62);
  TempDir dir;
  for (JdDeviceGroup group : {JdDeviceGroup::T3, JdDeviceGroup::T4, JdDeviceGroup::Jd6000,
                              JdDeviceGroup::Pen, JdDeviceGroup::QN3})
    for (JdRecordingMode mode : {JdRecordingMode::Normal, JdRecordingMode::Event,
                                 JdRecordingMode::Burst, JdRecordingMode::MultiTrigger})
      for (bool little : {false, true}) {
        JdFixtureOptions o = Recording(group, mode);
        o.littleEndian = little;
        SCOPED_TRACE(o.deviceType + " mode " + std::to_string(int(mode)) + (little ? " IIII" : " MMMM"));
        JdRecordingBuilder builder(o);
        const std::vector<uint8_t> file = builder.Bytes();
        const std::string path = builder.WriteTo(dir.File("rec.pkv"));
        const bool qn = group == JdDeviceGroup::Pen;
        auto header = Feed(file, random, qn);

        uint32_t version = 0;
        const auto gen = Section(path, jd_pkvd_fc::kTagGENP, version);
        ASSERT_NE(header->GetGen(), nullptr);
        EXPECT_EQ(header->GetGen()->GetDeviceType(), o.deviceType);
        EXPECT_EQ(header->GetGen()->GetLayoutVersion(), version);
        const jd_pkvd_fc::JdGen readGen(gen, version);
        EXPECT_TRUE(SameBytes(header->GetGen()->GetRecord(), readGen.GetRecord()));
        const auto play = Section(path, jd_pkvd_fc::kTagPLAY, version);
        const jd_pkvd_fc::JdPlay readPlay(play, version, o.deviceType);
        EXPECT_TRUE(SameBytes(header->GetPlay()->GetRecord(), readPlay.GetRecord()));
        EXPECT_EQ(header->GetPlay()->GetDeviceType(), o.deviceType);
        const auto fsz = Section(path, jd_pkvd_fc::kTagFSZP, version);
        const jd_pkvd_fc::JdFsz readFsz(fsz, version);
        EXPECT_TRUE(SameBytes(header->GetFsz()->GetRecord(), readFsz.GetRecord()));
        EXPECT_EQ(header->GetFsz()->GetHeadWord(), group == JdDeviceGroup::T4 ? 1 : 0);
        EXPECT_EQ(header->GetFpn()->GetHead().U16(56), o.sensorWidth);
        EXPECT_NE(header->GetDsp(), nullptr);
        EXPECT_EQ(header->GetDefect()->GetDefectList().size(), builder.defects.size());
        EXPECT_EQ(header->GetPlay0(), nullptr);
        EXPECT_EQ(header->GetFsz0(), nullptr);
        ASSERT_NE(header->etime, nullptr);
        EXPECT_EQ(header->etime->GetEventCount(), 2);

        // The block list against the play object and the mode.
        ASSERT_NE(header->blocks, nullptr);
        const JdGnBlks& blocks = *header->blocks;
        const bool several = mode == JdRecordingMode::Burst || mode == JdRecordingMode::MultiTrigger;
        EXPECT_EQ(blocks.BlockCount(), several ? 4 : 1);
        EXPECT_EQ(blocks.mode4, mode == JdRecordingMode::Burst);
        EXPECT_EQ(blocks.multiBlock, mode == JdRecordingMode::MultiTrigger);
        EXPECT_EQ(blocks.TotalTransferred(), header->GetPlay()->GetTotalFrames());
        EXPECT_EQ(header->GetPlay()->GetRecMethod(),
                  mode == JdRecordingMode::Normal ? 0 : mode == JdRecordingMode::Event ? 1
                  : mode == JdRecordingMode::Burst ? 2 : (o.multiTriggerFlag ? 4 : 3));
        const auto& readout = static_cast<const JdPkvHed&>(*header).Readout();
        EXPECT_EQ(readout.packed10, qn);
        if (qn) {
          EXPECT_EQ(readout.remainingBytes, 0u);  // 48 lines, all leading
        }
      }
}

TEST(FcdlPkvHedBuf, HeaderFileHoldsTheBytesAsReceivedAndTheBufferStaysInHostOrder) {
  std::mt19937 random(7);
  TempDir dir;
  for (bool little : {false, true}) {
    JdFixtureOptions o = Recording(JdDeviceGroup::T4, JdRecordingMode::Burst);
    o.littleEndian = little;
    const std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
    // The word at 28 reads differently in either order and is never swapped.
    std::vector<uint8_t> bytes = file;
    bytes[28] = 1, bytes[29] = 2, bytes[30] = 3, bytes[31] = 4;
    auto header = Feed(bytes, random);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + header->HeaderSize());
    EXPECT_EQ(HostU32(header->Header(), kHeaderLengthOffset), FileU32(bytes.data(), kHeaderLengthOffset));
    EXPECT_EQ(header->HeaderWord(34), 1);
    EXPECT_EQ(std::memcmp(header->Header() + 28, bytes.data() + 28, 4), 0);

    const std::string path = dir.File(little ? "little.pkh" : "big.pkh");
    header->RestoreByteOrder();
    header->SaveHeader(path);
    header->RestoreByteOrder();
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(header->HeaderWord(34), 1);
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && !little) {
      std::filesystem::create_directories(out);
      header->RestoreByteOrder();
      header->SaveHeader(std::string(out) + "/jdt4-burst.pkh");
      header->RestoreByteOrder();
    }
    // A header file that cannot be written is reported; the header reads on.
    EXPECT_THROW(header->SaveHeader(dir.File("no-folder/x.pkh")), ulvo::ulvoException);
    EXPECT_EQ(header->GetPlay()->GetBlockCount(), 4);
  }
}

// The directory entry of `tag` in a big-endian file.
size_t EntryOf(const std::vector<uint8_t>& file, const char* tag) {
  const uint32_t n = FileU32(file.data(), kSectionCountOffset);
  for (uint32_t i = 0; i < n; ++i)
    if (std::memcmp(file.data() + kDirectoryOffset + 16 * i, tag, 4) == 0) return kDirectoryOffset + 16 * i;
  return 0;
}
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(FcdlPkvHedBuf, RefusesDamagedHeaders) {
  JdFixtureOptions o = Recording(JdDeviceGroup::T3, JdRecordingMode::Normal);
  o.exposures.clear();
  const std::vector<uint8_t> good = JdRecordingBuilder(o).Bytes();
  const uint32_t H = FileU32(good.data(), kHeaderLengthOffset);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::string message;  // part of the error text
    bool wholeFile = false;  // fed as one piece of the whole file
  };
  std::vector<Case> cases;
  auto changed = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  // A GENP section of 100 bytes: its length and the gap of the next one keep the layout.
  cases.push_back({"short GEN section", changed([&](auto& b) {
                     const size_t e = EntryOf(b, "GENP");
                     PutBE32(b, e + 8, 100);
                     PutBE32(b, e + 16 + 4, FileU32(b.data(), e + 16 + 4) + 476);
                   }), "GEN section is too short"});
  cases.push_back({"short PLAY section", changed([&](auto& b) {
                     const size_t e = EntryOf(b, "PLAY");
                     PutBE32(b, e + 8, 1000);
                     PutBE32(b, e + 16 + 4, FileU32(b.data(), e + 16 + 4) + 648);
                   }), "PLAY section is too short"});
  cases.push_back({"section after the frames", changed([&](auto& b) {
                     std::memcpy(b.data() + EntryOf(b, "DSPP"), "XXXX", 4);
                     std::memcpy(b.data() + EntryOf(b, "FRAM"), "DSPP", 4);
                     std::memcpy(b.data() + EntryOf(b, "XXXX"), "FRAM", 4);
                   }), "section lies outside the header"});
  cases.push_back({"no frame section", changed([&](auto& b) {
                     std::memcpy(b.data() + EntryOf(b, "FRAM"), "FRAX", 4);
                   }), "no frame section"});
  cases.push_back({"entries past the piece", changed([&](auto& b) { PutBE32(b, kSectionCountOffset, 4000); }),
                   "directory"});
  cases.push_back({"header beyond the limit", changed([&](auto& b) {
                     PutBE32(b, EntryOf(b, "GENP") + 4, 0xFFFFFF00u);
                   }), "limit"});
  cases.push_back({"a piece past the header", good, "past the end of the header", true});
  cases.push_back({"no GEN section", changed([&](auto& b) { std::memcpy(b.data() + EntryOf(b, "GENP"), "GENX", 4); }),
                   "failed in reading the GEN section."});
  cases.push_back({"no FSZ section", changed([&](auto& b) { std::memcpy(b.data() + EntryOf(b, "FSZP"), "FSZX", 4); }),
                   "failed in reading the FSZ section."});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JdPkvHed header;
    try {
      if (c.wholeFile) {
        header.AddData(c.file.data(), static_cast<uint32_t>(c.file.size()));
      } else {
        // Header area first, then the rest of what the header announces, each piece copied to
        // a buffer of its own size.
        std::vector<uint8_t> first(c.file.begin(), c.file.begin() + H);
        header.AddData(first.data(), H);
        if (!header.IsComplete()) {
          std::vector<uint8_t> rest(c.file.begin() + H, c.file.begin() + header.HeaderSize());
          header.AddData(rest.data(), static_cast<uint32_t>(rest.size()));
        }
      }
      FAIL() << "accepted";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
      EXPECT_EQ(e.code, CPkvHedBuf::kErrorCode);
    }
  }
  // A missing PLAY section fails after the general object is built; a missing optional
  // section leaves its object empty (the defect object exists, empty).
  {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + EntryOf(b, "PLAY"), "PLAX", 4);
    JdPkvHed header;
    header.AddData(b.data(), H);
    EXPECT_THROW(header.AddData(b.data() + H, header.HeaderSize() - H), ulvo::ulvoException);
    EXPECT_TRUE(header.IsComplete());
    EXPECT_NE(header.GetGen(), nullptr);
    EXPECT_EQ(header.GetPlay(), nullptr);
    EXPECT_EQ(header.GetFpn(), nullptr);
  }
  JdFixtureOptions bare = o;
  bare.withDefects = false;
  const std::vector<uint8_t> file = JdRecordingBuilder(bare).Bytes();
  JdPkvHed header;
  const uint32_t size = [&] {
    JdPkvHed probe;
    probe.AddData(file.data(), FileU32(file.data(), kHeaderLengthOffset));
    return probe.HeaderSize();
  }();
  header.AddData(file.data(), size);
  ASSERT_TRUE(header.IsComplete());
  EXPECT_EQ(header.GetDefect()->GetDefectList().size(), 0u);
  EXPECT_EQ(header.etime, nullptr);
  // Nothing more is taken once the header is complete.
  EXPECT_THROW(header.AddData(file.data() + size, 1), ulvo::ulvoException);
}

}  // namespace
}  // namespace fcdl
