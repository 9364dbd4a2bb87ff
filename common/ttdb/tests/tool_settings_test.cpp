// The database as the command-file tools set it up: their own error texts, text length limits,
// the range checks with their messages and command records that end with a zero byte.
#include <gtest/gtest.h>

#include <sstream>

#include "common/ttdb/ttParameter.h"
#include "common/ttdb/ttcv3db.h"

namespace ttdb {
namespace {

// The tools' texts for the length of a test, the servers' defaults afterwards.
class ToolSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ttSettings s;
    s.outOfRange = "the parameter is out of a range.";
    s.limitLen = "The length of the character string is beyond a range.";
    s.illegalRange = "parameter illegal range ";
    s.cannotFoundInto = " into ";
    SetSettings(s);
  }
  void TearDown() override { SetSettings(ttSettings{}); }
};

template <class E, class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.message;
  }
  return "(no error)";
}

TEST_F(ToolSettings, TextLimitIsCheckedBeforeTheTextIsTaken) {
  ttStr text;
  text.limit = 4;
  text.SetValueText("ABCD");  // exactly the limit
  EXPECT_EQ(MessageOf<ttParamLimitLen>([&] { text.SetValueText("ABCDE"); }),
            "The length of the character string is beyond a range.: len :[ 5 ] > limit len[ 4 ]");
  EXPECT_EQ(text.text, "ABCD");  // the refused text changed nothing
  text.SetValueText("\xE3\x81\x82\xE3\x81\x84");  // two characters, six bytes
  EXPECT_EQ(text.GetValueText(), "\xE3\x81\x82\xE3\x81\x84");
  ttStr unlimited;
  EXPECT_NO_THROW(unlimited.SetValueText(std::string(5000, 'x')));

  ttSel sel;
  sel.SetSelections("ON\x1DOFF");
  sel.limit = 2;
  EXPECT_EQ(MessageOf<ttParamOutofrange>([&] { sel.SetValueText("on"); }),
            "the parameter is out of a range.:on->ON,OFF");
  EXPECT_THROW(sel.SetValueText("OFF"), ttParamLimitLen);  // in the list but too long
  sel.SetValueText("ON");
  EXPECT_EQ(sel.text, "ON");
}

TEST_F(ToolSettings, RangesAndTheirMessages) {
  ttHexVal hex;
  hex.SetRange(0x10, 0xFF);
  EXPECT_NO_THROW(hex.SetUInt64(0xFF));  // the highest bound itself
  EXPECT_EQ(MessageOf<ttParamOutofrange>([&] { hex.SetUInt64(0x100); }), "the parameter is out of a range.");
  EXPECT_EQ(hex.value, 0xFFu);
  EXPECT_EQ(MessageOf<ttParamillegalRange>([&] { hex.SetRange(0x20, 0x1F); }),
            "parameter illegal range :0x20 - 0x1f");
  EXPECT_EQ(hex.min, 0x10u);  // a refused pair keeps the old one
  EXPECT_NO_THROW(hex.SetRange(0, 0));

  ttDecVal dec;
  dec.SetRange(-1, 1);
  EXPECT_NO_THROW(dec.SetInt64(-1));
  EXPECT_EQ(MessageOf<ttParamOutofrange>([&] { dec.SetInt64(2); }), "the parameter is out of a range.:2->-1 - 1");
  EXPECT_EQ(MessageOf<ttParamillegalRange>([&] { dec.SetRange(3, 2); }), "parameter illegal range :3 - 2");
  EXPECT_NO_THROW(dec.SetRange(0, -1));

  EXPECT_TRUE(IsOutsideRange(9, 10, 20));
  EXPECT_FALSE(IsOutsideRange(20, 10, 20));
  EXPECT_TRUE(IsOutsideRange(UINT64_MAX, 0, UINT64_MAX - 1));
  EXPECT_EQ(MakeOutOfRange("f", 1, "X", {}).message, "the parameter is out of a range.:X->");
}

ulvo::C2DVector Table(const std::string& text) { return ulvo::C2DVector::FromText(text, ','); }

TEST_F(ToolSettings, CommandRecordsEndWithAZeroByte) {
  const std::string commands =
      "1,G_PLAYRATE,G,9,g playrate,v,,,v\n"
      "2,L_UPDTDRV,L,30,l updtdrv,v,,,v\n"
      "3,G_ONLYINQ,G,11,g onlyinq,,,,v\n";
  const std::string params =
      "1,G_PLAYRATE,v,,,,0,0,v,TEXT,,,,,\n"
      "2,L_UPDTDRV,,,,,0,0,v,TEXT,,,,,\n"  // no parameter in the set form
      "3,G_ONLYINQ,v,,,,0,0,v,VAL,0,9,,,\n";
  ttcv3db db(Table(commands), Table(params));
  ParamsFor(*db.Find("G_PLAYRATE"), kTtSet).front()->Value->SetValueText("30");
  std::ostringstream out;
  ASSERT_TRUE(db.ComposeCommandRecord(out, "G_PLAYRATE", kTtSet, 0, 5));
  const std::string body = std::string("'G' 'S' 0 5 \"G_PLAYRATE\" 9 \"30\"") + '\0';
  EXPECT_EQ(out.str(), std::to_string(body.size()) + " " + body);

  std::ostringstream head;
  ASSERT_TRUE(db.ComposeCommandRecord(head, "L_UPDTDRV", kTtSet, 7, 5));
  const std::string only = std::string("'L' 'S' 7 5 \"L_UPDTDRV\" 30") + '\0';
  EXPECT_EQ(head.str(), std::to_string(only.size()) + " " + only);

  std::ostringstream none;
  EXPECT_FALSE(db.ComposeCommandRecord(none, "G_ONLYINQ", kTtSet, 0, 5));  // no set flag
  EXPECT_FALSE(db.ComposeCommandRecord(none, "NO_SUCH", kTtSet, 0, 5));
  EXPECT_FALSE(db.ComposeCommandRecord(none, "G_PLAYRATE", 6, 0, 5));
  EXPECT_TRUE(none.str().empty());

  try {
    ttcv3db bad(Table(commands), Table("1,L_NONE,v,,,,,0,,TEXT,,,,,\n"));
    FAIL();
  } catch (const ttcv3db_record_illegal& e) {
    EXPECT_NE(e.message.find("cannot found L_NONE into ttcmd.csv"), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace ttdb
