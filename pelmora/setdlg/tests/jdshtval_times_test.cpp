// Shutter value list times: rounding half up with 64-bit products, the nanosecond clock and
// the custom shutter text.
#include <gtest/gtest.h>

#include "pelmora/setdlg/JdShtValTimes.h"
#include "pelmora/shell/StringTable.h"

namespace setdlg_test {
namespace {

using namespace pelmora;

TEST(JdShtValTimes, CountsToTimesRoundHalfUp) {
  struct Row {
    int64_t count;
    int32_t frequency;
    int64_t micros;
    int64_t nanos;
  } rows[] = {
      {5, 0, 0, 0},                                   // no clock: every count is 0
      {1, 3, 333333, 333333333},                       // 0.333.. rounds down
      {2, 3, 666667, 666666667},                       // 0.666.. rounds up
      {1, 2000000, 1, 500},                            // exactly half a microsecond rounds up
      {1234, 1000000000, 1, 1234},                     // nanosecond clock
      {2147483647, 1, 2147483647000000, 2147483647000000000},  // no 32-bit overflow
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ShutterCountToMicros(r.count, r.frequency), r.micros) << r.count << "/" << r.frequency;
    EXPECT_EQ(ShutterCountToNanos(r.count, r.frequency), r.nanos) << r.count << "/" << r.frequency;
  }
}

TEST(JdShtValTimes, CurrentKeyAndCopies) {
  jdShtVal document;
  document.unit = 1000000000;
  document.value = 1500;
  document.limits = {{0, 2000}, {3, 9000}};
  document.key = 3;
  EXPECT_EQ(document.GetBaseNanos(), 1500);
  EXPECT_EQ(document.GetBaseMicros(), 2);
  jdShtVal copy = document;
  EXPECT_EQ(copy.GetCurrentKeyCount(), 9000);
  copy.key = 7;
  EXPECT_EQ(copy.GetCurrentKeyCount(), 0) << "a missing key counts 0";
  EXPECT_EQ(copy.limits.count(7), 1u) << "and is added to the copy";
  EXPECT_EQ(document.limits.count(7), 0u) << "the document's list stays as it was";
}

TEST(JdShtValTimes, CustomShutterTextFollowsTheClock) {
  SetCurrentLanguage(kLangEnglish);
  jdShtVal nanoClock;
  nanoClock.unit = 1000000000;
  jdShtVal microClock;
  microClock.unit = 1000000;
  EXPECT_EQ(FormatCustomShutterTime(nanoClock, 12.34), "12.3us");
  EXPECT_EQ(FormatCustomShutterTime(microClock, 12.9), "12us");
}

}  // namespace
}  // namespace setdlg_test
