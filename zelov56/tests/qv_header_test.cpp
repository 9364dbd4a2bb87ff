// The QV recording header as a download collects it (both byte orders, random pieces, the
// section readers and their required sections, the DE-5 time-stamp rule, the header file as
// received, pieces past the end, a short first piece, a larger header after Reset), the QV
// block list and the V5 build's model names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/Util/ModelNames.h"
#include "zelov56/tests/qv_fixture.h"

namespace zelov56 {
namespace {

using testing::QvBlockSpec;
using testing::QvHeaderBytes;
using testing::QvHeaderOptions;

// Feeds `bytes` in random pieces (the first holds the directory) until the header completes.
void FeedQv(QvPkvHed& h, const std::vector<uint8_t>& bytes, std::mt19937& random) {
  size_t at = 0;
  bool first = true;
  while (at < bytes.size() && !h.complete) {
    const size_t least = first ? std::min<size_t>(bytes.size(), 512) : 1;
    const size_t size = std::uniform_int_distribution<size_t>(least, bytes.size() - at)(random);
    const std::vector<uint8_t> piece(bytes.begin() + long(at), bytes.begin() + long(at + size));
    at += h.Append(piece.data(), piece.size());
    first = false;
  }
}

TEST(ZeloQvHeader, SectionsInPiecesInEitherByteOrderAndTheHeaderFileAsReceived) {
  std::mt19937 random(51);
  jd_pkvd_fc::testing::TempDir dir;
  for (const bool little : {false, true}) {
    for (const bool extra : {false, true}) {
      QvHeaderOptions o;
      o.littleEndian = little;
      o.ply0 = extra;
      o.fpnp = extra;
      o.timeStampWord = 0x0401;
      const std::vector<uint8_t> bytes = QvHeaderBytes(o);
      for (int round = 0; round < 3; ++round) {
        Qv1PkvHed h;
        FeedQv(h, bytes, random);
        ASSERT_TRUE(h.complete) << little << extra;
        EXPECT_EQ(h.received, bytes.size());
        EXPECT_EQ(h.TimeStampWord(), 0x0401);
        ASSERT_NE(h.GetQvGen(), nullptr);
        EXPECT_EQ(h.GetQvGen()->GetDrpType(), "qv1 ");
        ASSERT_NE(h.GetQvPlay(), nullptr);
        EXPECT_EQ(h.GetQvPlay()->GetDeviceType(), "qv1 ");
        EXPECT_EQ(h.GetQvPlay()->GetLayoutVersion(), 0x30000u);
        ASSERT_NE(h.GetQvFsz(), nullptr);
        EXPECT_EQ(h.GetQvFsz()->GetFrameRate(), 1000u);
        EXPECT_EQ(h.GetQvFsz()->GetWidth(), 64);
        EXPECT_EQ(h.GetQvFsz()->GetLayoutVersion(), 0xFFFFFFFFu);
        ASSERT_NE(h.GetQvDsp(), nullptr);
        EXPECT_EQ(h.GetQvPly0() != nullptr, extra);
        EXPECT_EQ(h.GetQvFpn() != nullptr, extra);
        ASSERT_NE(h.GetBlocks(), nullptr);
        EXPECT_EQ(h.GetBlocks()->RecordedCount(0), 100);
        // The header file is what arrived, not the buffer put into host order.
        const std::string pkh = dir.File("qv.pkh");
        h.Save(pkh);
        EXPECT_EQ(jd_pkvd_fc::testing::ReadFile(pkh), bytes);
        // One sample of the header file as a camera sends it.
        if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && !little && extra && round == 0) {
          std::filesystem::create_directories(out);
          h.Save(std::string(out) + "/v5-qv-header.pkh");
        }
      }
    }
  }
}

TEST(ZeloQvHeader, DisplayRecordByLayoutAndRequiredSections) {
  // Above 0x30000 the display words come from PLAY; no DSPP is needed.
  QvHeaderOptions o;
  o.layout = 0x30001;
  o.dspp = false;
  Qv3PkvHed h;
  const auto bytes = QvHeaderBytes(o);
  h.Append(bytes.data(), bytes.size());
  ASSERT_TRUE(h.complete);
  ASSERT_NE(h.GetQvDsp(), nullptr);
  EXPECT_EQ(h.GetQvDsp()->GetLayoutVersion(), 0x30001u);
  EXPECT_EQ(h.GetQvDsp()->GetColourMatrixWord(1), 0x02020202);

  // At 0x30000 DSPP is required: the records before it stay in place.
  o.layout = 0x30000;
  Qv3PkvHed old;
  const auto oldBytes = QvHeaderBytes(o);
  try {
    old.Append(oldBytes.data(), oldBytes.size());
    FAIL() << "no DSPP accepted";
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.code, 8);
    EXPECT_EQ(e.message, "failed in reading the DSP section.");
  }
  EXPECT_TRUE(old.complete);
  EXPECT_NE(old.GetQvPlay(), nullptr);
  EXPECT_EQ(old.Received(), oldBytes);  // kept as received although reading failed
}

TEST(ZeloQvHeader, De5CamerasBelow11A01CountAsWithoutTimeStamps) {
  jd_pkvd_fc::testing::TempDir dir;
  const struct {
    uint32_t version;
    uint16_t word;
  } cases[] = {{0x11A00, 0}, {0x11A01, 0x0401}, {0x20000, 0x0401}};
  for (const auto& c : cases) {
    QvHeaderOptions o;
    o.deviceType = "qv5 ";
    o.version = c.version;
    o.timeStampWord = 0x0401;
    const auto bytes = QvHeaderBytes(o);
    Qv5_B1S4PkvHed h;
    h.Append(bytes.data(), bytes.size());
    ASSERT_TRUE(h.complete);
    EXPECT_EQ(h.TimeStampWord(), c.word) << std::hex << c.version;
    h.Save(dir.File("de5.pkh"));
    EXPECT_EQ(jd_pkvd_fc::testing::ReadFile(dir.File("de5.pkh")), bytes);
  }
}

TEST(ZeloQvHeader, PiecesAreCheckedAndALargerHeaderAfterResetFits) {
  QvHeaderOptions small;
  const auto first = QvHeaderBytes(small);

  // A piece that runs past the header: only the header's bytes are taken and kept.
  std::vector<uint8_t> more = first;
  more.insert(more.end(), 100, 0xEE);
  Qv1PkvHed h;
  EXPECT_EQ(h.Append(more.data(), more.size()), first.size());
  EXPECT_TRUE(h.complete);
  EXPECT_EQ(h.Received(), first);
  EXPECT_EQ(h.Append(more.data(), more.size()), 0u);  // complete: nothing more is taken

  // After Reset a header with two more sections (a larger header area) is collected whole.
  QvHeaderOptions large;
  large.ply0 = true;
  large.blocks = {QvBlockSpec{0, 9, 0, 9, 0, 9}, QvBlockSpec{10, 19, 10, 19, 10, 19}};
  large.blockCount = 2;
  const auto second = QvHeaderBytes(large);
  ASSERT_GT(second.size(), first.size());
  h.Reset();
  std::mt19937 random(7);
  FeedQv(h, second, random);
  ASSERT_TRUE(h.complete);
  EXPECT_EQ(h.Received(), second);
  EXPECT_NE(h.GetQvPly0(), nullptr);
  EXPECT_EQ(h.GetBlocks()->BlockCount(), 2);
  EXPECT_EQ(h.GetBlocks()->RecordedRange(1), std::make_pair(10, 19));

  // A first piece too short for the section table is refused; nothing is kept or read.
  Qv1PkvHed shortFirst;
  EXPECT_THROW(shortFirst.Append(first.data(), 60), ulvoException);
  EXPECT_FALSE(shortFirst.complete);
  EXPECT_TRUE(shortFirst.Received().empty());
  EXPECT_THROW(shortFirst.Save("unused.pkh"), ulvoException);
}

TEST(ZeloQvBlocks, CountsRangesAndEvents) {
  QvHeaderOptions o;
  o.recordMode = 3;  // EVENT
  o.blockCount = 4;
  o.blocks = {QvBlockSpec{0, -1, 0, -1, 0, -1, 1},  // empty, marked: block 0 is never an event block
              QvBlockSpec{0, 0, 0, 0, 0, 0},
              QvBlockSpec{50, 60, 50, 60, 50, 60, 1},
              QvBlockSpec{70, 80, 70, 80, 72, 80, 1}};
  o.blocks[0].aFirst = 0;
  const auto bytes = QvHeaderBytes(o);
  Qv1PkvHed h;
  h.Append(bytes.data(), bytes.size());
  const QvGnBlks& b = *h.GetBlocks();
  EXPECT_EQ(b.RecordedCount(0), 0);
  EXPECT_EQ(b.RecordedCount(1), 1);
  EXPECT_EQ(b.RecordedCount(3), 9);
  EXPECT_EQ(b.TotalRecorded(), 1 + 11 + 9);
  EXPECT_EQ(b.FramesWithHeads(), 2 + 12 + 10);  // the empty block adds nothing
  EXPECT_EQ(b.FirstRecorded(0), 1);
  EXPECT_EQ(b.RecordedCount(99), 0);
  EXPECT_EQ(b.Record(16), nullptr);
  EXPECT_EQ(b.Record(-1), nullptr);
  EXPECT_EQ(b.Record(2)->time.year, 2011);

  EXPECT_EQ(b.FindEventBlock(false, 0), -1);  // block 0 is never answered
  EXPECT_EQ(b.FindEventBlock(false, 50), 2);
  EXPECT_EQ(b.FindEventBlock(false, 70), 3);
  EXPECT_EQ(b.FindEventBlock(true, 50), -1);
  std::vector<const QvBlockRecord*> events;
  EXPECT_EQ(b.EventBlocks(events), 2);
  int32_t i = 3;
  EXPECT_EQ(b.NextEventBlock(i), b.Record(3));
  EXPECT_EQ(i, 3);
  i = 4;
  EXPECT_EQ(b.NextEventBlock(i), nullptr);
  EXPECT_EQ(i, -1);

  // Outside the event modes no frame is an event frame.
  QvGnBlks normal = b;
  normal.eventMode = false;
  EXPECT_EQ(normal.FindEventBlock(false, 50), -1);
  EXPECT_FALSE(normal.IsEventFrame(false, 70));
}

TEST(ZeloQvBlocks, CameraReportsAndStampTables) {
  BlockInfo first;
  first.recStart = 0, first.recEnd = 99, first.playStart = 10, first.playEnd = 20, first.saveStart = 10, first.saveEnd = 19;
  first.time = "091231235959123456";
  BlockInfo shortText;
  shortText.time = "1102";
  QvGnBlks b;
  b.BuildFromInfo({first, shortText});
  EXPECT_EQ(b.BlockCount(), 2);
  const DateTime& t = b.Record(0)->time;
  EXPECT_EQ(t, (DateTime{9, 12, 31, 0, 23, 59, 59, 123, 456}));
  EXPECT_EQ(b.RangeA(0), std::make_pair(0, 99));
  EXPECT_EQ(b.RangeB(0), std::make_pair(10, 20));
  EXPECT_EQ(b.RecordedRange(0), std::make_pair(10, 19));
  EXPECT_EQ(b.Record(1)->time.year, 11);
  EXPECT_EQ(b.Record(1)->time.month, 2);
  EXPECT_EQ(b.Record(1)->time.day, 0);

  // Stamps answer only with valid tables and a present slot.
  b.Stamps(1)[2].present = true;
  b.Stamps(1)[2].record[0] = 0x42;
  EXPECT_EQ(b.StampB1(1), nullptr);
  b.stampsValid = true;
  ASSERT_NE(b.StampFirst(1, true), nullptr);
  EXPECT_EQ(b.StampFirst(1, true)[0], 0x42);
  EXPECT_EQ(b.StampFirst(1, false), nullptr);
  EXPECT_EQ(b.StampA3(7), nullptr);
}

TEST(ZeloQvModelNames, TheV5TablesHaveNoWkRows) {
  const ServerConfig& v5 = ServerConfig::V5();
  const struct {
    const char* code;
    const char* blank;
    const char* dash;
  } cases[] = {
      {"qv5 ", "DE-5", "DE-5"},   {"qv5", "DE-5", "DE-5"},      {"qv5f", "DE-5F", "DE-5F"},
      {" qv5", " qv5", " qv5"},   {"QV5 ", "QV5 ", "QV5 "},     {"qv5 x", "qv5 x", "qv5 x"},
      {"wk1 ", "wk1 ", "wk1 "},   {"wk6", "wk6", "wk6"},        {"jdp5", "jd ZR5(QNunit)", "jd-ZR5"},
      {"jd4 ", "jd-4000", "jd-4000"}, {"voka", "VOKA Eye", "voka"}, {"vi  ", "vi", "vi  "},
      {"qv3 ", "QV-3", "QV-3"},   {"qva0", "TX893", "TX893"},   {"qv8f", "DA-8F", "DA-8F"},
  };
  for (const auto& c : cases) {
    std::string blank = "old", dash = "old";
    GetCameraModelText(c.code, blank, v5);
    GetCameraModelDashText(c.code, dash, v5);
    EXPECT_EQ(blank, c.blank) << c.code;
    EXPECT_EQ(dash, c.dash) << c.code;
  }
  // The V6 build keeps its WK rows.
  std::string name;
  GetCameraModelText("wk1 ", name, ServerConfig::V6());
  EXPECT_EQ(name, "WK-1");
}

}  // namespace
}  // namespace zelov56
