// Window time bases and the playback bar over windows of different rates.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "lkb/core/Playback.h"

namespace lkb {
namespace {

TEST(TimeBase, TimesAndIndexes) {
  const TimeBase w{1000, -100, 1000};  // frames -100 ... 899
  EXPECT_FLOAT_EQ(w.startTime(), -0.1f);
  EXPECT_FLOAT_EQ(w.endTime(), 0.9f);
  EXPECT_EQ(w.indexOf(0), 100);
  EXPECT_EQ(w.indexOf(w.timeOf(537)), 537);  // every frame's own time finds it
  EXPECT_EQ(w.indexOf(-5), 0);
  EXPECT_EQ(w.indexOf(5), 999);
  EXPECT_EQ((TimeBase{0, 0, 10}).indexOf(1), 0);
  EXPECT_EQ(timerIntervalMs(25), 40);
  EXPECT_EQ(timerIntervalMs(0), 1000);
  EXPECT_EQ(timerIntervalMs(-3), 1000);
}

class PlaybackTest : public ::testing::Test {
 protected:
  PlaybackTest() {
    playback.updateRange({fast});
    playback.updateRange({fast, slow});
  }
  const TimeBase fast{1000, -100, 1000};
  const TimeBase slow{500, -50, 500};
  std::vector<int> slowFrames;
  GlobalPlayback playback{[this](float t) { slowFrames.push_back(slow.indexOf(t)); }};
};

TEST_F(PlaybackTest, RangeAndStep) {
  EXPECT_FLOAT_EQ(playback.step(), 0.001f);
  const BarRange r = playback.barRange();
  EXPECT_EQ(r.minimum, -100);
  EXPECT_EQ(r.maximum, 900);
  EXPECT_EQ(r.tickFrequency, 10);
  playback.stepForward();
  EXPECT_FLOAT_EQ(playback.time(), 0.001f);
  playback.stepBackward();
  playback.stepBackward();
  EXPECT_EQ(playback.barPosition(), -1);
}

TEST_F(PlaybackTest, SlowerWindowShowsEachFrameForTwoSteps) {
  slowFrames.clear();
  playback.rewind();
  for (int i = 0; i < 999; ++i) playback.stepForward();
  std::map<int, int> steps;
  for (int f : slowFrames) ++steps[f];
  ASSERT_EQ(steps.size(), 500u);
  for (auto [frame, count] : steps) EXPECT_EQ(count, 2) << frame;
}

TEST_F(PlaybackTest, PlayStopsPastTheEndAndLoops) {
  playback.moveBar(898);
  playback.play(true);
  playback.tick();
  playback.tick();
  EXPECT_TRUE(playback.playing());
  playback.tick();  // 901 ms: past the end
  EXPECT_FALSE(playback.playing());

  playback.moveBar(100);
  playback.setLoopIn();
  playback.moveBar(103);
  playback.setLoopOut();
  ASSERT_TRUE(playback.loopOn());
  playback.play(true);
  std::vector<int> positions;
  for (int i = 0; i < 5; ++i) {
    playback.tick();
    positions.push_back(playback.barPosition());
  }
  EXPECT_EQ(positions, (std::vector<int>{100, 101, 102, 103, 100}));
  EXPECT_TRUE(playback.playing());
  playback.clearLoop();
  EXPECT_FALSE(playback.loopOn());

  playback.moveBar(-99);
  playback.play(false);
  playback.tick();
  EXPECT_TRUE(playback.playing());
  playback.tick();
  EXPECT_FALSE(playback.playing());
}

TEST_F(PlaybackTest, SkipFramesRaisesTheMultiplier) {
  playback.skipFrames = true;
  playback.timerInterval = 40;
  playback.play(true);
  playback.tick(120);
  EXPECT_EQ(playback.skipMultiplier(), 3);
  const int before = playback.barPosition();
  playback.tick(10);
  EXPECT_EQ(playback.barPosition(), before + 3);
  playback.stop();
  EXPECT_EQ(playback.skipMultiplier(), 1);
}

}  // namespace
}  // namespace lkb
