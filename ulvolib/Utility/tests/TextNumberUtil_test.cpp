#include <gtest/gtest.h>

#include <climits>

#include "ulvolib/Utility/GlobalUtil.h"

using List = std::vector<std::string>;

namespace {

TEST(TextListUtil, SplitString) {
  struct Case {
    const char* text;
    bool trim;
    List items;
  } cases[] = {
      {",a,,b,", false, {"a", "b"}},
      {"", false, {}},
      {",,,", false, {}},
      {" a , b ", false, {" a ", " b "}},
      {" a ,\tb\n", true, {"a", "b"}},
      {"single", true, {"single"}},
  };
  for (const Case& c : cases) {
    List list{"old"};
    EXPECT_EQ(ulvo::SplitString(c.text, ',', list, c.trim), !c.items.empty()) << c.text;
    EXPECT_EQ(list, c.items) << c.text;
  }
}

TEST(TextListUtil, ListOperations) {
  List target{"b", "x"};
  ulvo::AppendUnique({"a", "b", "a", "c"}, target);
  EXPECT_EQ(target, (List{"b", "x", "a", "c"}));

  EXPECT_TRUE(ulvo::ContainsText({" one ", "two"}, "one\t"));
  EXPECT_FALSE(ulvo::ContainsText({"one"}, "ONE"));

  std::string text = ">";
  ulvo::JoinTexts({"a", "b", "c"}, ", ", text);
  EXPECT_EQ(text, ">a, b, c");
  ulvo::JoinTexts({}, ", ", text);
  EXPECT_EQ(text, ">a, b, c");
  text.clear();
  ulvo::JoinNumbers({1, -2, 30}, ';', text);
  EXPECT_EQ(text, "1;-2;30");
}

TEST(TextListUtil, NumberTexts) {
  EXPECT_EQ(ulvo::MinOfNumberTexts({}), INT_MAX);
  EXPECT_EQ(ulvo::MaxOfNumberTexts({}), 0);
  EXPECT_EQ(ulvo::MinOfNumberTexts({"12", " 7", "x", "-3"}), -3);
  EXPECT_EQ(ulvo::MaxOfNumberTexts({"-4", "-9"}), 0);
  EXPECT_EQ(ulvo::MaxOfNumberTexts({"12", "70fps", "9"}), 70);

  List list{"100", "50", "200", "abc", "150"};
  ulvo::KeepAtLeast(list, 100);
  EXPECT_EQ(list, (List{"100", "200", "150"}));
  ulvo::KeepMultiplesOf(list, 100);
  EXPECT_EQ(list, (List{"100", "200"}));
  List zeros{"0", "5", "x"};
  ulvo::KeepMultiplesOf(zeros, 0);  // no division by zero
  EXPECT_EQ(zeros, (List{"0", "x"}));
  List mins{"-2147483648", "4"};
  ulvo::KeepMultiplesOf(mins, -1);
  EXPECT_EQ(mins.size(), 2u);
}

TEST(TextListUtil, Sizes) {
  List widths{"old"}, heights;
  EXPECT_TRUE(ulvo::SplitSizeList({"1024x512", "512x512", "1024x256"}, widths, heights));
  EXPECT_EQ(widths, (List{"512", "1024"}));
  EXPECT_EQ(heights, (List{"256", "512"}));
  EXPECT_TRUE(ulvo::SplitSizeList({"64x8", "junk", "1280x1024", "96 x 4"}, widths, heights));
  EXPECT_EQ(widths, (List{"64", "1280"}));
  EXPECT_EQ(heights, (List{"8", "1024"}));
  EXPECT_FALSE(ulvo::SplitSizeList({"junk"}, widths, heights));
  EXPECT_TRUE(widths.empty());

  struct Case {
    const char* text;
    bool ok;
    int width, height;
  } cases[] = {{"640x480", true, 640, 480}, {"", false, -1, -1},      {"640", false, -1, -1},
               {"x", false, -1, -1},        {"axb", false, -1, -1},   {" 32x 16", true, 32, 16},
               {"640x", false, -1, -1}};
  for (const Case& c : cases) {
    int w = -1, h = -1;
    EXPECT_EQ(ulvo::ParseSizeText(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.width) << c.text;
    EXPECT_EQ(h, c.height) << c.text;
  }
}

TEST(NumberUtil, IPv4AndArrows) {
  struct Case {
    const char* text;
    bool ok;
    const char* after;
  } cases[] = {{"192.168.001.010", true, "192.168.1.10"}, {"10.0.0", false, "10.0.0"},
               {"..1..2.3.4.5", true, "1.2.3.4"},         {"", false, ""},
               {"a.b.c.d", true, "0.0.0.0"}};
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ulvo::NormalizeIPv4Text(text), c.ok) << c.text;
    EXPECT_EQ(text, c.after);
  }

  struct Arrow {
    const char* text;
    int read, first, second;
  } arrows[] = {{"12  -> 34", 2, 12, 34}, {"12->-3", 2, 12, -3}, {"5 - > 6", 1, 5, -1},
                {"7", 1, 7, -1},          {"", 0, -1, -1},       {"x -> 1", 0, -1, -1}};
  for (const Arrow& a : arrows) {
    int first = -1, second = -1;
    EXPECT_EQ(ulvo::ParseArrowPair(a.text, first, second), a.read) << a.text;
    EXPECT_EQ(first, a.first) << a.text;
    EXPECT_EQ(second, a.second) << a.text;
  }
}

TEST(NumberUtil, GcdAndLcm) {
  struct Case {
    int a, b, gcd, lcm;
  } cases[] = {{12, 18, 6, 36},          {0, 5, 0, 0},        {7, 0, 0, 0},
               {1, INT_MAX, 1, INT_MAX},  {-4, 6, 2, 12},      {65536, 65537, 1, 0},  // overflow
               {46340, 46341, 1, 2147441940}, {INT_MIN, INT_MIN, 0, 0}, {INT_MIN, 2, 2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ulvo::Gcd(c.a, c.b), c.gcd) << c.a << "," << c.b;
    EXPECT_EQ(ulvo::Lcm(c.a, c.b), c.lcm) << c.a << "," << c.b;
  }
}

TEST(NumberUtil, Hex) {
  const std::uint8_t bytes[] = {0x00, 0x9F, 0xA5, 0xFF};
  char text[9] = "########";
  ulvo::BytesToHex(text, bytes, 3);
  EXPECT_STREQ(text, "009FA5##");  // no terminator written
  EXPECT_EQ(ulvo::BytesToHex(bytes, 4), "009FA5FF");

  std::uint8_t out[3] = {0x11, 0x11, 0x11};
  EXPECT_TRUE(ulvo::HexToBytes(out, "9fA5c", 5));
  EXPECT_EQ(out[0], 0x9F);
  EXPECT_EQ(out[1], 0xA5);
  EXPECT_EQ(out[2], 0xC0);
  EXPECT_FALSE(ulvo::HexToBytes(out, "zz", 2));
  EXPECT_EQ(out[0], 0x00);
}

}  // namespace
