// tt command texts: the tokenizer's states and the parsed command.
#include "zeloax3/Commands/VeyTTCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeloax3 {
namespace {

std::string Reason(const std::string& text) {
  try {
    ttCommandV3 command(text);
  } catch (const ttCmdBadFormat& e) {
    EXPECT_EQ(e.text, e.message);
    return e.message;
  }
  return "";
}

const ttDecVal& Dec(const ttCommandV3& c, size_t i) { return dynamic_cast<const ttDecVal&>(*c.params.at(i)); }
const ttHexVal& Hex(const ttCommandV3& c, size_t i) { return dynamic_cast<const ttHexVal&>(*c.params.at(i)); }
const ttStr& Str(const ttCommandV3& c, size_t i) { return dynamic_cast<const ttStr&>(*c.params.at(i)); }

TEST(TtText, ParsesHeadAndParameters) {
  const ttCommandV3 c("20 'R' 'I' 1 5 \"L_MODE\" 3 $1a \"ON\" -7\n");
  EXPECT_EQ(c.length, 20);
  EXPECT_EQ(c.category, 'R');
  EXPECT_EQ(c.cmdType, kTtInquiry);
  EXPECT_EQ(c.sequence, 1);
  EXPECT_EQ(c.argument, 5);
  EXPECT_EQ(c.name, "L_MODE");
  EXPECT_EQ(c.code, 3);
  ASSERT_EQ(c.params.size(), 3u);
  EXPECT_STREQ(c.params[0]->TypeName(), "HEX");
  EXPECT_EQ(Hex(c, 0).value, 26u);
  EXPECT_EQ(Str(c, 1).value, "ON");
  EXPECT_EQ(Dec(c, 2).value, -7);

  // A header number after "$" skips the character behind the "$".
  EXPECT_EQ(ttCommandV3("20 'R' 'I' $1a 5 \"L_MODE\" 3\n").sequence, 10);
  for (const auto& [letter, type] :
       std::vector<std::pair<char, int>>{{'S', 1}, {'X', 2}, {'I', 3}, {'N', 4}})
    EXPECT_EQ(ttCommandV3(std::string("9 'G' '") + letter + "' 1 5 \"N\" 2").cmdType, type);

  const ttCommandV3 made('L', kTtSetting, 7, 3, 5);
  EXPECT_EQ(made.length, 16);
  EXPECT_TRUE(made.name.empty() && made.params.empty() && made.raw.empty());
}

TEST(TtText, TokenizerCases) {
  // Quoted text keeps blanks and an escaped quote (without its backslash); an unterminated
  // quote at the end still gives its token; words and hexadecimal letters outside quotes are
  // skipped; a lone minus is a decimal 0.
  const ttCommandV3 c("1 'G' 'N' 2 5 \"G_X\" 4 OK CAFE \"a b\\\"c\" - 'single \" \"open");
  ASSERT_EQ(c.params.size(), 4u);
  EXPECT_EQ(Str(c, 0).value, "a b\"c");
  EXPECT_EQ(Dec(c, 1).value, 0);
  EXPECT_EQ(Str(c, 2).value, "single ");  // a quote of either kind closes a text
  EXPECT_EQ(Str(c, 3).value, "open");
  EXPECT_EQ(ttCommandV3("1 'G' 'N' 2 5 \"G_X\" 4 \"line\nfeed\"").params.size(), 1u);

  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"six tokens", "1 'G' 'S' 2 5 \"G_X\"", "header mismutch"},
      {"hexadecimal with G", "1 'G' 'S' 2 5 \"G_X\" 4 $12G", "hex"},
      {"decimal followed by a letter", "1 'G' 'S' 2 5 \"G_X\" 4 12a", "dec"},
      {"category as number", "1 7 'S' 2 5 \"G_X\" 4", "category param type mismutch"},
      {"category as text", "1 \"G\" 'S' 2 5 \"G_X\" 4", "category param type mismutch"},
      {"type as number", "1 'G' 7 2 5 \"G_X\" 4", "CmdType param type mismutch"},
      {"unknown type", "1 'G' 'Q' 2 5 \"G_X\" 4", "CmdType param type invalit"},
      {"name without quote", "1 'G' 'S' 2 5 7 4", "name param type mismutch"},
      {"short error reply", "40 'E' 2 \"L_MODE\" 1 2", "header mismutch"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reason(c.text), c.reason + " tt cmd bad format ") << c.what;
}

TEST(TtText, ErrorReplyKeepsTheRawRest) {
  const ttCommandV3 e("40 'E' 2 \"L_MODE\" 1 2 3\n");
  EXPECT_EQ(e.category, 'E');
  EXPECT_EQ(e.code, 2);
  EXPECT_EQ(e.name, "L_MODE");
  EXPECT_EQ(e.cmdType, 0);
  ASSERT_EQ(e.params.size(), 1u);
  EXPECT_EQ(Str(e, 0).value, " 2 3\n");
}

}  // namespace
}  // namespace zeloax3
