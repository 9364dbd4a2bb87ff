// One JD recording, one answer: whether its frames ran on external sync and whether the
// camera's exposure schedule stands in for the recorded shutter are asked by the file layer
// (the section objects, the block-time arithmetic, the play section's event-time correction)
// and by the download conversion (its frame information, shutter text and trigger-time rules).
// Each recording below is opened both ways and every place must give the same answer, and
// both ways must give block 0 the same time referred to its exposure (from the schedule where
// it applies, from the recorded shutter otherwise). The flags are bits of big-endian words
// counted from the least significant end (bit 7 of the word at 336 is 0x80 of byte 339); the
// same bits set in the words' first bytes are no flags.

#include <gtest/gtest.h>

#include "fcdl/ExposureReference.h"
#include "fcdl/FrameInfo.h"
#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "fcdl/PlayTexts.h"
#include "fcdl/TriggerTime.h"
#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"

namespace fcdl {
namespace {

using namespace jd_pkvd_fc::testing;

// How the recording was triggered: the exposure schedule takes part only with one trigger
// (count at 184 at most 1) outside block mode (trigger word at 162 neither 4 nor with bit 15).
struct Triggering {
  JdRecordingMode mode = JdRecordingMode::Normal;
  int blocks = 1;
  uint16_t triggerSelect = 0;
};

// A recording with automatic exposure switched on (play byte 204), frame times referred to the
// exposure (bit 3 of the function-flag word) and the external-sync flag set (bit 0 at 188).
// Its recorded shutter is 1/1000 s with bit 6 of the play flags; its exposure schedule holds one
// entry, numerator 1 from frame 0 on, over the recorded denominator 4000. So the trigger-time
// rules give one time with the recorded shutter and another where the schedule replaces it;
// with `openShutter` the shutter is open, which the shutter text needs to show the
// external-sync exposure.
JdFixtureOptions Recording(uint32_t genFlags, uint16_t word1594, const Triggering& t = {},
                           bool openShutter = false) {
  JdFixtureOptions o;
  o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
  o.frames.assign(static_cast<size_t>(t.blocks), std::vector<uint16_t>(32 * 8, 100));
  o.mode = t.mode;
  o.triggerSelect = t.triggerSelect;
  o.blocks = EvenBlocks(t.blocks, 1, false);
  o.blocks[0].flags = 3;  // valid, phase counter valid
  o.genFlags = genFlags | 0x08;
  o.playWord1594 = word1594;
  o.aeSwitch = 1;
  o.playFlags = 0x41;
  o.shutterCode = openShutter ? 0 : 1;
  o.shutterDenominator = 4000;
  o.schedule = {{1, 0}};
  o.fszByte106 = 2;
  o.fszValue390 = -12;
  return o;
}

// The recording as the download conversion gathers it from the header bytes.
std::unique_ptr<JdPkvHed> Downloaded(const std::vector<uint8_t>& file) {
  auto header = std::make_unique<JdPkvHed>();
  const uint32_t H = FileU32(file.data(), kHeaderLengthOffset);
  header->AddData(file.data(), H);
  header->AddData(file.data() + H, header->HeaderSize() - H);
  return header;
}

TEST(JdRecordingFlags, EveryLayerReadsTheExternalSyncAndScheduleFlagsAlike) {
  const Triggering twoTriggers{JdRecordingMode::MultiTrigger, 2, 0};
  const Triggering triggerWord4{JdRecordingMode::Normal, 1, 4};
  const Triggering blockMode{JdRecordingMode::Burst, 1, 0};
  struct Case {
    uint32_t genFlags;
    uint16_t word1594;
    Triggering triggering;
    bool autoExposure, estEnabled, estFlagValid;
    bool externalSync, schedule;
  } cases[] = {
      // Automatic exposure in the word's bit 7: the schedule applies.
      {0x00000080, 0x0000, {}, true, false, true, false, true},
      // The same bit in the byte at 336 is no flag.
      {0x80000000, 0x0000, {}, false, false, true, false, false},
      // External sync (word bit 2) with its flag valid: no schedule.
      {0x00000084, 0x0000, {}, true, true, true, true, false},
      // Bit 5 of the word at 1594 marks the external-sync flag invalid (the bytes at 336 carry
      // the bits too, so a reader of those bytes would also see both flags).
      {0x84000084, 0x0020, {}, true, true, false, false, true},
      // Bit 5 of the byte at 1594 is no flag: the external-sync flag stays valid.
      {0x84000084, 0x2000, {}, true, true, true, true, false},
      // Two triggers (count 2 at 184): no schedule.
      {0x00000080, 0x0000, twoTriggers, true, false, true, false, false},
      // Trigger word 4, and block mode (bit 15 of the trigger word): no schedule.
      {0x00000080, 0x0000, triggerWord4, true, false, true, false, false},
      {0x00000080, 0x0000, blockMode, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "flags " << c.genFlags << ", word at 1594 " << c.word1594
                                    << std::dec << ", mode " << static_cast<int>(c.triggering.mode)
                                    << ", blocks " << c.triggering.blocks << ", trigger "
                                    << c.triggering.triggerSelect);
    TempDir dir;
    const JdRecordingBuilder builder(Recording(c.genFlags, c.word1594, c.triggering));
    const std::vector<uint8_t> bytes = builder.Bytes();

    // The file layer, as the conversion server opens the file.
    WriteFile(dir.File("r.pkv"), bytes);
    jd_pkvd_fc::JdIPKVD file(dir.File("r.pkv"), true);
    ASSERT_TRUE(file.IsOpen());
    const auto* gen = dynamic_cast<const jd_pkvd_fc::JdGen*>(file.GetGen());
    const auto* play = dynamic_cast<const jd_pkvd_fc::JdPlay*>(file.GetPlay());
    const auto* fsz = dynamic_cast<const jd_pkvd_fc::JdFsz*>(file.GetFsz());
    ASSERT_TRUE(gen && play && fsz);
    EXPECT_EQ(gen->IsAEEnabled(), c.autoExposure);
    EXPECT_EQ(gen->IsESTEnabled(), c.estEnabled);
    EXPECT_EQ(play->HasESTMode(), c.estFlagValid);
    EXPECT_EQ(gen->IsESTEnabled() && play->HasESTMode() && play->GetESTFlag(), c.externalSync);
    EXPECT_EQ(jd_pkvd_fc::UsesExposureChangeList(play->GetRecord(), gen->GetRecord()), c.schedule);
    EXPECT_EQ(play->EventTimeCorrectionApplies(gen), c.schedule);
    // Block 0's time referred to its exposure, as the server gives it. The recorded 1/1000 s
    // gives 2 ms - 0.5 ms after the trigger stamp (100 ms), the schedule's 1/4000 s
    // 2 ms - 0.125 ms (735 ticks of 1/840 ms).
    jd_pkvd_fc::PlayTextContext ctx;
    ctx.gen = gen, ctx.fsz = fsz, ctx.frameRate = fsz->GetFrameRate(), ctx.frameTimeMode = 1;
    const BlockStamp served = play->BlockTime(ctx, 0, false);
    EXPECT_EQ(served.millisecond, 101);
    EXPECT_EQ(served.fraction, c.schedule ? 735 : 420);

    // The download conversion, from the same bytes.
    const auto header = Downloaded(bytes);
    const jd_pkvd_fc::JdGen& g = *header->GetGen();
    const jd_pkvd_fc::JdPlay& p = *header->GetPlay();
    EXPECT_EQ(ExposureTimeTest(g, p), c.schedule);
    // Both read the same schedule: the exposure in force for block 0.
    EXPECT_EQ(jd_pkvd_fc::SelectExposureNumerator(0, p.GetRecord(), 0, header->GetFsz()->GetRecord()), 1);
    EXPECT_EQ(jd_pkvd_fc::SelectExposureNumerator(0, play->GetRecord(), 0, fsz->GetRecord()), 1);
    // The trigger-time rules of group A give the server's time, and so does the frame
    // information's reference time (in microseconds).
    BlockStamp at;
    ExposureTimeA(at, p.GetRecord(), 0, g.GetRecord(), header->GetFsz()->GetRecord());
    EXPECT_EQ(at.millisecond, served.millisecond);
    EXPECT_EQ(at.fraction, served.fraction);
    JdFrameInfo info;
    info.Bind(header->GetGen(), header->GetPlay(), header->GetFsz(), header->etime.get(), header->blocks.get());
    EXPECT_TRUE(info.Update(false));
    const ExactStamp exact = jd_pkvd_fc::ComputeExactBlockTime(served);
    EXPECT_EQ(info.GetReferenceTime().millisecond, exact.millisecond);
    EXPECT_EQ(info.GetReferenceTime().microsecond, exact.microsecond);
    EXPECT_EQ(info.Update(true), !c.externalSync);
    // With an open shutter the shutter text shows the external-sync exposure.
    const auto open = Downloaded(JdRecordingBuilder(Recording(c.genFlags, c.word1594, c.triggering, true)).Bytes());
    EXPECT_EQ(ShutterText(*open->GetPlay(), *open->GetGen(), *open->GetFsz()), c.externalSync ? "-12us" : "OPEN");
  }
}

}  // namespace
}  // namespace fcdl
