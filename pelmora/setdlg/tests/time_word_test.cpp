// The packed time words and their difference.
#include <gtest/gtest.h>

#include "pelmora/setdlg/TimeWord.h"

namespace pelmora {
namespace {

TEST(TimeWord, UnpacksFieldsInStorageOrder) {
  struct Case {
    uint8_t bytes[4];
    int high, low, ms, us;
  } cases[] = {
      {{0x00, 0x00, 0x04, 0x05}, 0, 0, 1, 5},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 63, 63, 1023, 1023},
      {{0x84, 0x30, 0x0C, 0x07}, 33, 3, 3, 7},
      {{0x05, 0x04, 0x00, 0x00}, 1, 16, 256, 0},
  };
  for (const Case& c : cases) {
    const TimeWordFields f = UnpackTimeWord(c.bytes);
    EXPECT_EQ(f.high, c.high);
    EXPECT_EQ(f.low, c.low);
    EXPECT_EQ(f.ms, c.ms);
    EXPECT_EQ(f.us, c.us);
  }
}

TEST(TimeWord, DifferenceWrapsAtASecond) {
  const TimeWordFields a{0, 0, 5, 10}, b{0, 0, 2, 500};
  EXPECT_EQ(TimeWordDifference(a, b), 5010 - 2500);
  EXPECT_EQ(TimeWordDifference(b, a), 2500 + 1000000 - 5010);
  EXPECT_EQ(TimeWordDifference(a, a), 0);
}

}  // namespace
}  // namespace pelmora
