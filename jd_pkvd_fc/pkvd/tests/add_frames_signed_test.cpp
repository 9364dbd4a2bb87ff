// Frame periods added to a block date-time backwards: a negative count borrows through the
// milliseconds, the seconds and the calendar instead of wrapping as an unsigned count.

#include <gtest/gtest.h>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"

namespace jd_pkvd_fc {
namespace {

BlockStamp At(int y, int mo, int d, int h, int mi, int s, int ms, int frac) {
  BlockStamp st;
  st.year = uint16_t(y), st.month = uint8_t(mo), st.day = uint8_t(d), st.hour = uint8_t(h);
  st.minute = uint8_t(mi), st.second = uint8_t(s), st.millisecond = uint16_t(ms);
  st.fraction = uint16_t(frac);
  return st;
}

TEST(AddFramesAtRate, NegativeCountsMoveBackAndForwardCountsReturn) {
  struct Case {
    BlockStamp from;
    int64_t frames;
    uint32_t rate;
    BlockStamp to;
  } cases[] = {
      // -1 frame at 1000/s: 840 ticks back, across the millisecond.
      {At(2026, 5, 1, 12, 0, 0, 5, 100), -1, 1000, At(2026, 5, 1, 12, 0, 0, 4, 100)},
      // -3 frames at 2000/s (1.5 ms) across midnight of a year end.
      {At(2027, 1, 1, 0, 0, 0, 0, 0), -3, 2000, At(2026, 12, 31, 23, 59, 59, 998, 420)},
      // Back over 1 March of a year divisible by 4.
      {At(2028, 3, 1, 0, 0, 0, 0, 0), -1, 1, At(2028, 2, 29, 23, 59, 59, 0, 0)},
  };
  for (const Case& c : cases) {
    BlockStamp s = c.from;
    AddFramesAtRate(&s, c.frames, c.rate);
    EXPECT_EQ(s.year, c.to.year);
    EXPECT_EQ(s.month, c.to.month);
    EXPECT_EQ(s.day, c.to.day);
    EXPECT_EQ(s.hour, c.to.hour);
    EXPECT_EQ(s.minute, c.to.minute);
    EXPECT_EQ(s.second, c.to.second);
    EXPECT_EQ(s.millisecond, c.to.millisecond);
    EXPECT_EQ(s.fraction, c.to.fraction);
    // Forward by the same count comes back (the weekday byte aside).
    AddFramesAtRate(&s, -c.frames, c.rate);
    s.spare = c.from.spare;
    EXPECT_EQ(s, c.from);
  }
  BlockStamp s = At(2026, 5, 1, 12, 0, 0, 5, 100);
  AddFramesAtRate(&s, -5, 0);
  EXPECT_EQ(s, At(2026, 5, 1, 12, 0, 0, 5, 100));
}

}  // namespace
}  // namespace jd_pkvd_fc
