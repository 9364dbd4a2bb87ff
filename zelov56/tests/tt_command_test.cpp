// tt command texts: the tokenizer, the parsed command, typed parameter values with their
// ranges, and the command and parameter database (loading, refusals, building commands), with
// the suite's own tables.

#include <gtest/gtest.h>

#include <sstream>

#include "ulvolib/Utility/C2DVector.h"
#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/Commands/TtDb.h"
#include "zelov56/IF2TT/AxTTTable.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

std::vector<std::string> Tokens(const std::string& text) {
  ttCmdReader reader;
  reader.Read(text);
  return reader.Tokens();
}

std::string Failure(const std::string& text) {
  try {
    ttCommandV3 c(text);
  } catch (const ttCmdBadFormat& e) {
    return e.message;
  }
  return "";
}

TEST(ZeloTt, TokenizerKeepsMarkersAndDropsWhatIsNoToken) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"12x", {"12"}},
      {"ab 12 cd", {"12"}},
      {"$1f -5 +3", {"$1f", "-5", "+3"}},
      {"\"a b\" 'c'", {"\"a b", "'c"}},
      {"\"it's\" x\"y", {"\"it", "\" x"}},  // a single quote ends a double-quoted text
      {"\"a\\\"b\\c\"", {"\"a\"bc"}},      // an escaped quote stays, other backslashes go
      {"\"open", {"\"open"}},              // an unterminated text still ends as a token
      {"12\"x\"", {"12", "\""}},           // the quote that ends a number opens nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
  EXPECT_THROW(Tokens("$12$"), ttCmdBadFormat);
  try {
    Tokens("12-3");
    FAIL();
  } catch (const ttCmdBadFormat& e) {
    EXPECT_EQ(e.message, "dec tt cmd bad format ");
  }
}

TEST(ZeloTt, CommandsParseAndRefuseBadHeaders) {
  const ttCommandV3 c("12 'S' 'S' 7 5 \"NAME\" 3 -5 $1f \"a b\"\r");
  EXPECT_EQ(c.Category, 'S');
  EXPECT_EQ(c.CmdType, kCmdSet);
  EXPECT_EQ(c.SeqNo, 7);
  EXPECT_EQ(c.Arg, 5);
  EXPECT_EQ(c.Name, "NAME");
  EXPECT_EQ(c.CmdNo, 3);
  ASSERT_EQ(c.Params.size(), 3u);
  EXPECT_STREQ(c.Params[0]->TypeName(), "DEC");
  EXPECT_EQ(c.Params[0]->GetInt64(), -5);
  EXPECT_STREQ(c.Params[1]->TypeName(), "HEX");
  EXPECT_EQ(c.Params[1]->GetUInt64(), 0x1Fu);
  EXPECT_EQ(c.Params[2]->GetValueText(), "a b");
  EXPECT_EQ(ttCommandV3("$1f 'L' 'I' $10 5 \"X\" 2").Length, 31);

  EXPECT_EQ(Failure("12 'S' 'S' 7 5 \"NAME\""), "header mismutch tt cmd bad format ");
  EXPECT_EQ(Failure("12 'S' 'Q' 7 5 \"NAME\" 3"), "CmdType param type invalit tt cmd bad format ");
  EXPECT_EQ(Failure("12 S 'S' 7 5 \"NAME\" 3"), "header mismutch tt cmd bad format ");  // S is no token
  EXPECT_EQ(Failure("12 'S' 'S' 7 5 9 3 4"), "name param type mismutch tt cmd bad format ");

  // An error reply carries the failed command after its name.
  const ttCommandV3 e("40 'E' 99 \"ERROR\" \"'L' 'I' 7 5 \\\"L_MODE\\\" 2\"");
  EXPECT_EQ(e.Category, 'E');
  EXPECT_EQ(e.CmdNo, 99);
  EXPECT_EQ(e.Name, "ERROR");
  ASSERT_EQ(e.Params.size(), 1u);
  EXPECT_EQ(e.Params[0]->GetValueText(), "'L' 'I' 7 5 \\\"L_MODE\\\" 2\"");
}

TEST(ZeloTt, ParameterRangesAndTypes) {
  ttDecVal dec;
  dec.SetRange(0, 100);
  EXPECT_NO_THROW(dec.SetLong(0));
  try {
    dec.SetLong(101);
    FAIL();
  } catch (const ttParamOutofrange& e) {
    EXPECT_EQ(e.message, "tt param out of range :101->0 - 100");
  }
  try {
    dec.SetRange(5, 1);
    FAIL();
  } catch (const ttParamillegalRange& e) {
    EXPECT_EQ(e.message, "tt param illegal range :5 - 1");
  }
  EXPECT_NO_THROW(dec.SetRange(0, -1));
  ttDecVal fresh;
  EXPECT_THROW(fresh.SetInt64(1), ttParamOutofrange);  // a fresh range takes only 0
  EXPECT_NO_THROW(fresh.SetInt64(0));
  EXPECT_TRUE(fresh.SetText("-42"));
  EXPECT_EQ(fresh.value, -42);
  EXPECT_FALSE(fresh.SetText("4x2"));
  EXPECT_EQ(fresh.value, -42);

  ttSel sel;
  sel.SetSelections("ON\x1DOFF");
  try {
    sel.SetValueText("AUTO");
    FAIL();
  } catch (const ttParamOutofrange& e) {
    EXPECT_EQ(e.message, "tt param out of range :AUTO->ON,OFF");
  }
  sel.SetValueText("OFF");
  std::ostringstream out;
  sel.Write(out);
  EXPECT_EQ(out.str(), " \"OFF\"");

  ttStr text;
  try {
    text.SetLong(1);
    FAIL();
  } catch (const ttParamillegalFomat& e) {
    EXPECT_EQ(e.message, "tt param illegal format :LONG Type");
  }
  EXPECT_THROW(ttHexVal().GetValueText(), ttParamillegalFomat);
  ttHexVal hex;
  hex.SetRange(0, 0xFF);
  hex.SetUInt64(0x1F);
  out.str("");
  hex.Write(out);
  EXPECT_EQ(out.str(), " $1f");
}

ulvo::C2DVector Table(const std::string& text) { return ulvo::C2DVector::FromText(text, ','); }

TEST(ZeloTt, DatabaseLoadsBuildsAndRefuses) {
  const std::string commands =
      "1,L_MODE,L,2,mode,v,,,v\n"
      "2,G_ONLYSET,G,7,set only,v,,,\n";
  const std::string params =
      "1,L_MODE,v,,,,,0,v,SEL,,,READY\x1DVIEW,,\n"
      "2,L_MODE,,,,v,,0,,VAL,0,9,,,\n"
      "3,G_ONLYSET,v,,,,,0,,VAL,$0,$ff,,,\n";
  ttcv3db db(Table(commands), Table(params));
  ASSERT_NE(db.Find("L_MODE"), nullptr);
  auto& mode = *db.Find("L_MODE");
  mode.Params.begin()->second->Value->SetValueText("VIEW");
  std::ostringstream out;
  ASSERT_TRUE(db.MakeCommandText(out, "L_MODE", kTtSet, 12, 5));
  const std::string set = "'L' 'S' 12 5 \"L_MODE\" 2 \"VIEW\"\r";
  EXPECT_EQ(out.str(), std::to_string(set.size()) + " " + set);
  std::ostringstream inquiry;
  ASSERT_TRUE(db.MakeCommandText(inquiry, "L_MODE", kTtInquiry, 13, 5));
  const std::string inq = "'L' 'I' 13 5 \"L_MODE\" 2 0\r";
  EXPECT_EQ(inquiry.str(), std::to_string(inq.size()) + " " + inq);
  EXPECT_EQ(ttCommandV3(out.str()).Length, static_cast<int32_t>(set.size()));
  std::ostringstream none;
  EXPECT_FALSE(db.MakeCommandText(none, "G_ONLYSET", kTtInquiry, 1, 5));  // EnableI is off
  EXPECT_FALSE(db.MakeCommandText(none, "NO_SUCH", kTtSet, 1, 5));
  EXPECT_FALSE(db.MakeCommandText(none, "L_MODE", 6, 1, 5));
  EXPECT_TRUE(none.str().empty());

  auto loadError = [&](const std::string& c, const std::string& p) -> std::string {
    try {
      ttcv3db bad(Table(c), Table(p));
    } catch (const ulvo::ulvoException& e) {
      return e.message;
    }
    return "";
  };
  EXPECT_EQ(loadError(commands + "3,L_MODE,L,2,again,v,,,v\n", params),
            "duplicate key_name L_MODE ttcv3db record illegal ");
  EXPECT_EQ(loadError(commands, "1,L_NONE,v,,,,,0,,TEXT,,,,,\n"),
            "cannot found L_NONEinto ttcmd.csv ttcv3db record illegal ");
  EXPECT_EQ(loadError(commands, "1,L_MODE,v,,,,,0,,REAL,,,,,\n"),
            "illegal parameter typeL_MODE ttcv3db record illegal ");
}

TEST(ZeloTt, TheSuitesTablesServeEveryCommandOfTheConversionTable) {
  const std::string folder = testing::ZeloTestEnv::TtdbFolder();
  ttcv3db db(folder + "/ttcmd.csv", folder + "/ttprm.csv");
  for (const AxTTRow& row : AxTTRows()) EXPECT_NE(db.Find(row.name), nullptr) << row.name;
  const ttcv3dbRec* mode = db.Find("L_MODE");
  EXPECT_EQ(mode->Category, 'L');
  EXPECT_EQ(mode->CmdNo, 2);  // the control command
  EXPECT_TRUE(mode->EnableS && mode->EnableI);
  EXPECT_THROW(ttcv3db(folder + "/missing.csv", folder + "/ttprm.csv"), ulvo::C2DVector::FileException);
}

}  // namespace
}  // namespace zelov56
