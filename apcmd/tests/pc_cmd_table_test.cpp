// The PC command table: the line rules and grammar, the argument checks with their messages,
// normalising and the translation of TR sub-commands.
#include <gtest/gtest.h>

#include "apcmd/core/PcCmdTable.h"
#include "apcmd/core/TextFields.h"
#include "apcmd/tests/ApcmdFixture.h"
#include "common/ttdb/ttParameter.h"

namespace qvapcmd {
namespace {

// The table's files in a private program folder.
class ApcmdTableFile : public testing::ProgramFolderTest {};
using Fields = std::vector<std::string>;

TEST(ApcmdFields, SplitTrimAndNumbers) {
  EXPECT_EQ(SplitFields("", ','), Fields{""});
  EXPECT_EQ(SplitFields("a,b", ','), (Fields{"a", "b"}));
  EXPECT_EQ(SplitFields(" a , b ", ','), (Fields{"a", " b "}));  // the last field stays untrimmed
  EXPECT_EQ(SplitFields("a,,", ','), (Fields{"a", "", ""}));
  EXPECT_EQ(SplitFields("\"x,y\",z", ','), (Fields{"x,y", "z"}));
  EXPECT_EQ(SplitFields("PLAY  -1", ' '), (Fields{"PLAY", "", "-1"}));
  EXPECT_EQ(ReadLong(" -12x"), -12);
  EXPECT_EQ(ReadLong("x"), 0);
  EXPECT_EQ(ReadLong("99999999999"), INT32_MAX);
  EXPECT_EQ(ReadInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ReadInt64("99999999999999999999"), INT64_MAX);
  EXPECT_EQ(ReadHex64("0xff"), 0xFFu);
  EXPECT_EQ(ReadHex64("FFFFFFFFFFFFFFFFF"), UINT64_MAX);
  EXPECT_EQ(ReadHex32("100000000"), 4294967295u);  // saturates at 32 bits
  EXPECT_EQ(ReadHex32("-1"), 4294967295u);
  EXPECT_EQ(ReadBin64("1012"), 5u);
}

struct LineCase {
  const char* line;
  bool accepted;
};

TEST(ApcmdTable, LineGrammar) {
  const LineCase cases[] = {
      {"A,0", false},                              // fewer than four fields
      {"A,0,1", false},                            // no field for the sub-command
      {"A,0,1,\"X,N,1\"", true},                   // no arguments, one sub-command
      {"A,0,0,\"X,N,1\"", false},                  // M below 1
      {"A,0,2,\"X,N,1\"", false},                  // fewer fields than M
      {"A,1000,1,\"X,N,1\"", false},               // N too large
      {"A,-1,1,\"X,N,1\"", false},                 // a negative count is no count
      {"A,5,\"X,N,1\",1,2,3", false},            // fewer than N + 2 fields
      {"A,3,\"VAL,1\",1,\"X,N,1\"", true},         // the list ends early at the bad description...
      {"A,2,\"VAL,1\",1,\"X,N,1\"", true},         // ...and the field after it is the count
      {"A,1,\"VAL,5,1\",1,\"X,N,1\"", false},      // a refused signed range rejects the line
      {"A,1,\"HEX,5,1\",1,\"X,N,1\"", false},      // a refused unsigned range too
      {"A,1,\"VAL,0,-1\",1,\"X,N,1\"", true},      // the empty pair
      {"A,1,\"HEX,0,0\",1,\"X,N,1\"", true},
      {"A,1,\"SEL\",1,\"X,N,1\",\"y\"", true},     // SEL without choices ends the list
      {"A,0,2,\"X,N,1\",\"Y,N\"", true},           // a short sub-command ends the list
      {"A,0,1,\"X,TR,v,a=b=c\"", true},            // a bad pair ends the list
  };
  for (const LineCase& c : cases) {
    CQVPcCmdParam command;
    EXPECT_EQ(CQVPcCmdTbl::ParseLine(c.line, command), c.accepted) << c.line;
  }
  CQVPcCmdParam a;
  ASSERT_TRUE(CQVPcCmdTbl::ParseLine("A, 0, 1,\"X,N,1\"", a));
  EXPECT_EQ(a.name, "A");
  EXPECT_TRUE(a.args.empty());
  ASSERT_EQ(a.subs.size(), 1u);
  EXPECT_EQ(a.subs[0].word, "X");
  EXPECT_EQ(a.subs[0].kind, "N");
  EXPECT_EQ(a.subs[0].value, "1");

  CQVPcCmdParam early;
  ASSERT_TRUE(CQVPcCmdTbl::ParseLine("A,2,\"VAL,1\",1,\"X,N,1\"", early));
  EXPECT_TRUE(early.args.empty());
  CQVPcCmdParam subs;
  ASSERT_TRUE(CQVPcCmdTbl::ParseLine("A,0,2,\"X,N,1\",\"Y,N\"", subs));
  EXPECT_EQ(subs.subs.size(), 1u);
}

TEST_F(ApcmdTableFile, LoadListsRejectedLinesAndKeepsTheFirstOfAName) {
  CQVPcCmdTbl table;
  EXPECT_FALSE(table.Load());  // no qvpccmd.csv beside the program
  testing::WriteFile(folder / "qvpccmd.csv",
                     "; comment\r\n"
                     "\r\n"
                     "A,0,1,\"X,N,1\"\r\n"
                     "  B,0  \r\n"
                     "A,0,1,\"Y,N,2\"\n"
                     "// comment\r\n"
                     "C,1,\"VAL, 0, 100\",1,\"X,C,\"");
  ASSERT_TRUE(table.Load());
  EXPECT_EQ(table.Rejected(), std::vector<std::string>{"Line[ 4 ]:B,0"});
  EXPECT_EQ(table.Commands().size(), 2u);
  EXPECT_EQ(table.Find("A")->subs[0].word, "X");  // the later A is dropped without a message
  const CQVPcCmdSubParam& c = table.Find("C")->args[0];
  EXPECT_EQ(c.smin, 0);
  EXPECT_EQ(c.smax, 100);  // " 100" keeps its blank, which the number reading skips

  EXPECT_FALSE(table.Load((folder / "missing.csv").string()));
  EXPECT_EQ(table.Commands().size(), 2u);  // the old contents stay
  testing::WriteFile(folder / "bad.csv", "A,0\r\nB\r\n");
  EXPECT_FALSE(table.Load((folder / "bad.csv").string()));
  EXPECT_EQ(table.Rejected().size(), 1u);  // "B" is shorter than 3 characters: a comment
}

// The message of the check, or "" when the argument fits.
std::string CheckMessage(const char* description, const std::string& argument) {
  CQVPcCmdParam command;
  const std::string line = std::string("A,1,\"") + description + "\",1,\"X,N,1\"";
  EXPECT_TRUE(CQVPcCmdTbl::ParseLine(line, command)) << line;
  if (command.args.empty()) return "(no argument)";
  try {
    command.args[0].Check(argument);
  } catch (const ulvo::ulvoException& e) {
    return e.message;
  }
  return "";
}

TEST_F(ApcmdTableFile, ArgumentChecks) {
  const std::string range = "the parameter is out of a range.";
  const std::string length = "The length of the character string is beyond a range.";
  struct Case {
    const char* description;
    const char* argument;
    std::string message;
  } cases[] = {
      {"TEXT,0", "any length at all", ""},
      {"TEXT", "no limit either", ""},
      {"TEXT,4", "ABCD", ""},
      {"TEXT,4", "ABCDE", length + ": len :[ 5 ] > limit len[ 4 ]"},
      {"VAL,-1,1", "-1", ""},
      {"VAL,-1,1", "1", ""},
      {"VAL,-1,1", "2", range + ":2->-1 - 1"},
      {"HEX,0,FFFFFFFF", "100000000", ""},  // saturates at the largest 32-bit value
      {"HEX,0,FFFFFFFE", "100000000", range + ":0xffffffff->0x0 - 0xfffffffe"},
      {"HEX,10,1F", "1F", ""},
      {"BIN,0,FF", "11111111", ""},
      {"BIN,0,FF", "111111111", range + ":511->0 - 255"},
      {"SEL,NORMAL, LOOP", "NORMAL", ""},
      {"SEL,NORMAL, LOOP", "LOOP", range + ":LOOP->NORMAL, LOOP"},  // the choice kept its blank
      {"SEL,ON,OFF", "on", range + ":on->ON,OFF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckMessage(c.description, c.argument), c.message) << c.description << " / " << c.argument;

  CQVPcCmdSubParam hex, bin, val;
  hex.kind = "HEX";
  bin.kind = "BIN";
  val.kind = "VAL";
  EXPECT_EQ(hex.Normalize("1F"), "31");
  EXPECT_EQ(bin.Normalize("101"), "5");
  EXPECT_EQ(val.Normalize("0x10"), "0x10");
  EXPECT_THROW(val.SetSRange(2, 1), ttdb::ttParamillegalRange);
  EXPECT_EQ(val.smin, 0);  // unchanged
}

TEST_F(ApcmdTableFile, MessagesInTheUserInterfacesLanguage) {
  SetLanguage(1041);
  EXPECT_EQ(CheckMessage("VAL,-1,1", "2"), "\xE3\x83\x91\xE3\x83\xA9\xE3\x83\xA1\xE3\x83\xBC\xE3\x82\xBF"
                                            "\xE3\x81\xAE\xE6\x8C\x87\xE5\xAE\x9A\xE3\x81\x8C\xE7\xAF\x84"
                                            "\xE5\x9B\xB2\xE5\xA4\x96\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82:2->-1 - 1");
  ApplyTtTexts();  // the tt database's value errors take the same texts
  EXPECT_EQ(ttdb::GetSettings().outOfRange, Text(kIdsOutOfRange));
  EXPECT_EQ(ttdb::GetSettings().limitLen, Text(kIdsLimitLen));
  EXPECT_NE(Text(kIdsLimitLen), "The length of the character string is beyond a range.");
  ttdb::SetSettings({});
}

TEST(ApcmdTable, TranslateThroughPairs) {
  CQVDrpCmdSubParam sub;
  EXPECT_TRUE(sub.Translate({"1"}).empty());  // no pairs
  sub.pairs = {{"0", "OFF"}, {"1", "ON"}};
  EXPECT_EQ(sub.Translate({"1", "7"}), (Fields{"ON", "7"}));
  EXPECT_TRUE(sub.Translate({}).empty());
  sub.pairs[""] = "STOP";
  EXPECT_EQ(sub.Translate({}), Fields{"STOP"});

  CQVPcCmdParam command;
  ASSERT_TRUE(CQVPcCmdTbl::ParseLine("A,0,1,\"X,TR,L,0=OFF,0=NO,=NONE\"", command));
  EXPECT_EQ(command.subs[0].pairs.at("0"), "NO");  // a repeated key takes the later value
  EXPECT_EQ(command.subs[0].pairs.at(""), "NONE");
}

}  // namespace
}  // namespace qvapcmd
