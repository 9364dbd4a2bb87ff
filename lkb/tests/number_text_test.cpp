// Number texts: general and fixed formats and typed numbers.
#include <gtest/gtest.h>

#include <string>

#include "lkb/core/NumberText.h"

namespace lkb {
namespace {

TEST(NumberText, GeneralFormat) {
  struct Case {
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {0, 5, "0"},          {100, 5, "100"},         {0.5, 5, "0.5"},
      {1.0 / 3, 5, "0.33333"}, {123456, 5, "1.2346E5"}, {99999.4, 5, "99999"},
      {99999.6, 5, "1E5"},  {0.00001, 5, "0.00001"}, {0.0000012345, 5, "1.2345E-6"},
      {0.0001, 5, "0.0001"}, {-2.5, 5, "-2.5"},      {0.5, 3, "0.5"},
      {2.0 / 3, 3, "0.667"}, {float(0.1), 5, "0.1"}, {-0.0, 5, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatGeneral(c.value, c.precision), c.text) << c.value;
  }
  EXPECT_EQ(formatGeneral(0.5, 5, {','}), "0,5");
  EXPECT_EQ(formatGeneral(123456, 5, {','}), "1,2346E5");
}

TEST(NumberText, FixedFormatRoundsToSignificantDigitsFirst) {
  EXPECT_EQ(formatFixed(0.5, 5, 5), "0.50000");
  EXPECT_EQ(formatFixed(1.0 / 3, 5, 5), "0.33333");
  EXPECT_EQ(formatFixed(123.456789, 5, 5), "123.46000");
  EXPECT_EQ(formatFixed(0.25, 5, 2), "0.25");
  EXPECT_EQ(formatFixed(1, 5, 4, {','}), "1,0000");
}

TEST(NumberText, ParseNumber) {
  EXPECT_EQ(parseNumber("50"), 50);
  EXPECT_EQ(parseNumber(" 2.5 "), 2.5);
  EXPECT_EQ(parseNumber("1e3"), 1000);
  EXPECT_EQ(parseNumber("-4"), -4);
  EXPECT_EQ(parseNumber("2,5", {','}), 2.5);
  for (const char* bad : {"", "  ", "abc", "1.2.3", "5mm", "inf", "nan", "0x10", "1e999"}) {
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  }
  EXPECT_FALSE(parseNumber("2.5", {','}).has_value());
}

}  // namespace
}  // namespace lkb
