// Texts of the play section: block lists raw, in ticks and in microseconds (recorded and
// transferred ranges), corrected in block mode, the trigger list, the shutter and trigger-mode
// texts and the list headings.

#include <gtest/gtest.h>

#include "fcdl/PlayShutter.h"
#include "fcdl/PlayTexts.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"

namespace fcdl {
namespace {

using namespace jd_pkvd_fc::testing;

struct Records {
  std::unique_ptr<jd_pkvd_fc::JdGen> gen;
  std::unique_ptr<jd_pkvd_fc::JdPlay> play;
  std::unique_ptr<jd_pkvd_fc::JdFsz> fsz;
};

// The sections of a recording, straight from the builder's records.
Records Make(const JdFixtureOptions& o) {
  const std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
  TempDir dir;
  WriteFile(dir.File("r.pkv"), file);
  jd_pkvd_fc::IPKVD reader(dir.File("r.pkv"), true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  Records r;
  reader.ReadSection(jd_pkvd_fc::kTagGENP, data, version, true);
  r.gen = std::make_unique<jd_pkvd_fc::JdGen>(data, version);
  reader.ReadSection(jd_pkvd_fc::kTagPLAY, data, version, true);
  r.play = std::make_unique<jd_pkvd_fc::JdPlay>(data, version, r.gen->GetDeviceType());
  reader.ReadSection(jd_pkvd_fc::kTagFSZP, data, version, true);
  r.fsz = std::make_unique<jd_pkvd_fc::JdFsz>(data, version);
  return r;
}

TEST(FcdlPlayTexts, BlockListsRawTicksAndMicros) {
  JdFixtureOptions o;
  o.mode = JdRecordingMode::MultiTrigger;
  o.blocks = EvenBlocks(2, 10, false);
  o.blocks[1].stamp.fraction = 420;  // 500 us
  o.blocks[1].firstTransferred = 12;
  const Records r = Make(o);
  BlockTextSources s{r.gen.get(), r.fsz.get(), nullptr, 1000, 0, 0, false, 0};
  EXPECT_EQ(BlockTimesRaw(*r.play), "2/0 261217093000 100 000/1 261217093001 101 420");
  EXPECT_EQ(BlockTextTicks(*r.play, s), "2/0 261217093000 100 000 0..9/1 261217093001 101 420 10..19");
  EXPECT_EQ(TransferTextTicks(*r.play, s), "2/0 261217093000 100 000 0..9/1 261217093001 101 420 12..19");
  EXPECT_EQ(BlockTextMicros(*r.play, s), "2/0 261217093000 100 000 0..9/1 261217093001 101 500 10..19");
  EXPECT_EQ(TransferTextMicros(*r.play, s), "2/0 261217093000 100 000 0..9/1 261217093001 101 500 12..19");
  EXPECT_EQ(TransferTextReference(*r.play, s), TransferTextTicks(*r.play, s));
  EXPECT_EQ(TriggerList(*r.play), "1/12 261217093001 101 420/");

  // Block mode: the trigger moves n - c - 1 = 2 frames (2 ms at 1000/s).
  JdFixtureOptions burst = o;
  burst.mode = JdRecordingMode::Burst;
  for (auto& b : burst.blocks) b.flags = 1 | 4, b.counter = 1;
  const Records rb = Make(burst);
  BlockTextSources sb = s;
  sb.timingByte = 4;
  EXPECT_EQ(BlockTextTicks(*rb.play, sb), "2/0 261217093000 102 000 0..9/1 261217093001 103 420 10..19");
  EXPECT_EQ(BlockTextMicros(*rb.play, sb), "2/0 261217093000 102 000 0..9/1 261217093001 103 500 10..19");
  // The T4/T5 heads from version 2.5 on move at the frame-size section's own rate and timing
  // byte (2000/s, n = 3: one frame, 0.5 ms), not at the caller's.
  JdFixtureOptions t5 = burst;
  t5.deviceType = "jdt5", t5.genVersion = 0x00020500, t5.frameRate = 2000, t5.timingByte = 3;
  const Records r5 = Make(t5);
  BlockTextSources s5 = sb;
  s5.gen = r5.gen.get(), s5.fsz = r5.fsz.get();
  EXPECT_EQ(BlockTextTicks(*r5.play, s5), "2/0 261217093000 100 420 0..9/1 261217093001 102 000 10..19");
  EXPECT_EQ(TransferTextMicros(*r5.play, s5), "2/0 261217093000 100 500 0..9/1 261217093001 102 000 12..19");
  t5.genVersion = 0x00020400;  // before 2.5: the caller's
  const Records r4 = Make(t5);
  s5.gen = r4.gen.get(), s5.fsz = r4.fsz.get();
  EXPECT_EQ(BlockTextTicks(*r4.play, s5), BlockTextTicks(*rb.play, sb));

  // A block count word of 0 reads as one block; no valid entries give "0/".
  const Records single = Make(JdFixtureOptions{});
  EXPECT_EQ(BlockTimesRaw(*single.play), "1/0 000000000000 000 000");
  EXPECT_EQ(TriggerList(*single.play), "0/");
}

TEST(FcdlPlayTexts, ShutterAndTriggerModeTexts) {
  struct Case {
    uint16_t code, numerator;
    uint32_t denominator;
    uint32_t genFlags, playFlags;
    uint16_t word1594;
    const char* text;
    int32_t value, shutterClass;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "OPEN", 0, 0},
      {0, 0, 0, 4, 1, 0, "-12us", 0, 0},  // frame time is the exposure
      {0xFFFF, 1, 2000, 0, 0, 0, "500us", -1, -11},
      {0xFFFF, 1, 0, 0, 0, 0, "?us", -1, -11},
      {3, 0, 0, 0, 0, 0, "5k", 5000, -2},
      {1, 0, 0, 0, 0, 0, "1k", 1000, -2},
      {8, 0, 0, 0, 0, 0, "200k", 200000, -2},
      {9, 3, 7, 0, 0, 0, "428571us", -1, -11},
      // Bit 3 of the word at 1594: no shutter value, whatever the code; other bits leave it.
      {3, 0, 0, 0, 0, 0x0008, "-9999", -9999, -11},
      {0xFFFF, 1, 2000, 0, 0, 0x0008, "-9999", -9999, -11},
      {3, 0, 0, 0, 0, 0x0800, "5k", 5000, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " with " << std::hex << c.word1594);
    JdFixtureOptions o;
    o.shutterCode = c.code, o.shutterNumerator = c.numerator, o.shutterDenominator = c.denominator;
    o.genFlags = c.genFlags, o.playFlags = c.playFlags, o.fszValue390 = -12;
    o.playWord1594 = c.word1594;
    const Records r = Make(o);
    EXPECT_EQ(ShutterText(*r.play, *r.gen, *r.fsz), c.text);
    EXPECT_EQ(ShutterValue(*r.play), c.value);
    EXPECT_EQ(ShutterClass(*r.play), c.shutterClass);
  }
  struct Mode {
    uint16_t select;
    JdRecordingMode mode;
    const char* text;
  } modes[] = {{0, JdRecordingMode::Normal, "START"}, {2, JdRecordingMode::Normal, "END"},
               {3, JdRecordingMode::Normal, "CUSTOM"}, {0, JdRecordingMode::Burst, "BURST"},
               {7, JdRecordingMode::Normal, "???"}};
  for (const Mode& m : modes) {
    JdFixtureOptions o;
    o.triggerSelect = m.select;
    o.mode = m.mode;
    o.blocks = EvenBlocks(m.mode == JdRecordingMode::Burst ? 2 : 1, 4, false);
    EXPECT_EQ(TriggerModeText(*Make(o).play), m.text) << m.select;
  }
}

TEST(FcdlPlayTexts, ListHeadingsByRecordingMode) {
  EXPECT_EQ(RecInfHeading(0), "Recording Mode: Normal\nField,Frame No.,Absolute Time,Relative Time\n");
  EXPECT_EQ(RecInfHeading(9), RecInfHeading(0));
  EXPECT_EQ(RecInfHeading(1).substr(0, 22), "Recording Mode: Event\n");
  EXPECT_EQ(RecInfHeading(2).substr(0, 22), "Recording Mode: Burst\n");
  EXPECT_EQ(RecInfHeading(3), RecInfHeading(4));
  EXPECT_NE(RecInfHeading(3).find("Trigger Frame Time\n"), std::string::npos);
}

}  // namespace
}  // namespace fcdl
