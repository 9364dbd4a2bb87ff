#include "ulvolib/Utility/TimeStampUtil.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

TEST(TimeStampUtil, FormatsGivenLocalTime) {
  ulvo::LocalTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 7;
  t.hour = 4;
  t.minute = 5;
  t.second = 9;
  EXPECT_EQ(ulvo::FormatLocalTimeStamp(t), "20260307040509");
  EXPECT_EQ(ulvo::FormatLogTimeText(t), "2026/03/07 04:05:09");
  t.year = 999;  // "%4d" pads with blanks
  EXPECT_EQ(ulvo::FormatLogTimeText(t), " 999/03/07 04:05:09");
}

TEST(TimeStampUtil, CurrentTimeUsesTheLocalZone) {
  // TZ is pinned by the test runner; the stamp must agree with the local-time helper.
  const std::time_t now = std::time(nullptr);
  std::string stamp, log;
  ulvo::GetLocalTimeStamp(stamp);
  ulvo::GetLogTimeText(log);
  ASSERT_TRUE(std::regex_match(stamp, std::regex("[0-9]{14}"))) << stamp;
  ASSERT_TRUE(std::regex_match(log, std::regex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << log;
  const std::string expected = ulvo::FormatLogTimeText(ulvo::toLocalTime(now));
  const std::string later = ulvo::FormatLogTimeText(ulvo::toLocalTime(now + 2));
  EXPECT_TRUE(log >= expected && log <= later) << log << " vs " << expected;
  EXPECT_EQ(ulvo::GetLogTimeText().size(), 19u);
}

TEST(TimeStampUtil, MemoryUseGrowsWithTouchedMemory) {
  const std::uint64_t before = ulvo::GetProcessMemoryUse();
  ASSERT_GT(before, 0u);
  std::vector<char> block(64u << 20, 1);  // touched, so resident
  const std::uint64_t after = ulvo::GetProcessMemoryUse();
  EXPECT_GE(after, before + (32u << 20));
  EXPECT_EQ(block[12345], 1);
}

}  // namespace
