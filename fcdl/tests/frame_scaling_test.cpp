// Recording and output frame numbers under a pass rate, with and without block mode.

#include <gtest/gtest.h>

#include <vector>

#include "fcdl/FrameScaling.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace fcdl {
namespace {

TEST(FcdlFrameScaling, RecordAndOutputFramesUnderAPassRate) {
  struct Case {
    int64_t f;
    int32_t r, p;
    int64_t output;
  } cases[] = {
      {10, 1000, 0, 10},    {10, 1000, 2000, 10}, {-7, 1000, 1000, -7},  // no thinning
      {10, 1000, 250, 2},   {-10, 1000, 250, -3}, {12, 1000, 250, 3},
      {0, 1000, 250, 0},    {999, 1000, 3, 2},    {10, 0, 250, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f << " at " << c.r << "/" << c.p);
    EXPECT_EQ(RecordToOutputFrame(c.f, c.r, c.p), c.output);
  }
  EXPECT_EQ(OutputToRecordFrame(3, 1000, 250), 12);
  EXPECT_EQ(OutputToRecordFrame(2, 1000, 250), 8);
  EXPECT_EQ(OutputToRecordFrame(-3, 1000, 250), -12);
  EXPECT_EQ(OutputToRecordFrame(1, 1000, 3), 333);

  // Without block mode a range starting at 10 starts at output frame 3 (8 < 10).
  const JdGnBlks flat(jd_pkvd_fc::testing::RecordBuilder(1648).BE16(186, 1).Build());
  JdGnBlks list = flat;
  list.mode4 = false;
  EXPECT_EQ(FirstOutputFrame(10, 1000, 250, 0, list), 3);
  EXPECT_EQ(FirstOutputFrame(12, 1000, 250, 0, list), 3);
  EXPECT_EQ(LastOutputFrame(10, 1000, 250, 0, list), 2);
}

TEST(FcdlFrameScaling, BlockModeNumbersAcrossTheBlocks) {
  jd_pkvd_fc::testing::RecordBuilder play(1648);
  play.BE16(186, 3);
  // Blocks of 20, none and 10 recorded frames around their triggers.
  const int32_t ranges[3][2] = {{-10, 9}, {0, -1}, {-5, 4}};
  for (size_t i = 0; i < 3; ++i)
    play.S32(272 + 64 * i + 4, ranges[i][0]).S32(272 + 64 * i + 8, ranges[i][1]);
  JdGnBlks list(play.Build());
  list.mode4 = true;
  // Block 0 gives output frames 0..19 at the full rate; block 2 follows at 20.
  EXPECT_EQ(BlockRecordToOutputFrame(-10, 1000, 1000, 0, list), 0);
  EXPECT_EQ(BlockRecordToOutputFrame(9, 1000, 1000, 0, list), 19);
  EXPECT_EQ(BlockRecordToOutputFrame(-5, 1000, 1000, 2, list), 20);
  EXPECT_EQ(BlockOutputToRecordFrame(22, 1000, 1000, 2, list), -3);
  // At a quarter of the rate block 0 takes outputs 0..4 (19 frames after its first make 4),
  // block 2 starts at 5; output 7 is recorded frame -5 + 8 = 3; the first output at or after
  // frame -4 is 6.
  EXPECT_EQ(BlockRecordToOutputFrame(-5, 1000, 250, 2, list), 5);
  EXPECT_EQ(BlockOutputToRecordFrame(7, 1000, 250, 2, list), 3);
  EXPECT_EQ(FirstOutputFrame(-4, 1000, 250, 2, list), 6);
}

}  // namespace
}  // namespace fcdl
