#include "ulvolib/Utility/WordList.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

// A position in a recording: block first, then frame.
struct Pos {
  std::int16_t block;
  std::int32_t frame;
  bool operator<(const Pos& o) const { return std::pair(block, frame) < std::pair(o.block, o.frame); }
  bool operator==(const Pos& o) const { return block == o.block && frame == o.frame; }
};

TEST(WordList, SplitsAtBlanksOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"    ", {}},
      {"  12  7 12 ", {"12", "7", "12"}},
      {"a\tb c\n", {"a\tb", "c\n"}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) {
    ulvo::cmdarg args(c.text);
    EXPECT_EQ(args.words, c.words) << '"' << c.text << '"';
    EXPECT_EQ(args.count, static_cast<std::int32_t>(c.words.size()));
  }
  ulvo::cmdarg none;
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.words.empty());
}

TEST(WordList, ParseFrameListGivesOrderedUniquePositions) {
  std::set<Pos> positions{{3, 3}};
  ulvo::ParseFrameList(positions, "  12  7 12 ");
  EXPECT_EQ(positions, (std::set<Pos>{{0, 7}, {0, 12}}));

  ulvo::ParseFrameList(positions, "3a abc -4 +5 99999999999");
  EXPECT_EQ(positions, (std::set<Pos>{{0, -4}, {0, 0}, {0, 3}, {0, 5}, {0, INT_MAX}}));

  ulvo::ParseFrameList(positions, "   ");
  EXPECT_TRUE(positions.empty());
}

}  // namespace
