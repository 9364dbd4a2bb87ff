// Reply converters: numbers, packed pairs, words and texts, frame-size replies, ranges,
// segment records and the play rate; each malformed reply gives its fallback with status 11.
#include <gtest/gtest.h>

#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/tests/TtLists.h"

namespace zeloax3 {
namespace {

using namespace testing;

struct Case {
  const char* what;
  ReplyConverter convert;
  TtParamList reply;
  std::int32_t type;
  std::int64_t number;  // the value of a number kind
  std::string text;     // the value of a text kind
  std::int32_t status;
};

std::int64_t NumberOf(const ZeloFuncParam& v) {
  switch (v.type) {
    case ZFP_BOOL: return v.boolValue;
    case ZFP_SHORT: return v.shortValue;
    case ZFP_LONG: return v.longValue;
    case ZFP_QUAD: return v.quadValue;
    default: return 0;
  }
}

void Check(std::vector<Case>& cases) {
  for (Case& c : cases) {
    const ZeloFuncParam v = c.convert(c.reply, 2010);
    EXPECT_EQ(v.funcId, 2010) << c.what;
    EXPECT_EQ(v.type, c.type) << c.what;
    EXPECT_EQ(v.status, c.status) << c.what;
    EXPECT_EQ(v.sequence, -1) << c.what;
    if (c.type == ZFP_TEXT)
      EXPECT_EQ(v.text.str(), c.text) << c.what;
    else
      EXPECT_EQ(NumberOf(v), c.number) << c.what;
  }
}

TEST(ReplyConverters, NumbersAndPairs) {
  std::vector<Case> cases;
  auto add = [&](const char* what, ReplyConverter f, TtParamList r, std::int32_t type, std::int64_t n,
                 std::int32_t status = 0) { cases.push_back({what, f, std::move(r), type, n, {}, status}); };
  add("hex all ones as short", ReplyNumToShort, List({H(4294967295u)}), ZFP_SHORT, -1);
  add("hex all ones as long", ReplyNumToLong, List({H(4294967295u)}), ZFP_LONG, -1);
  add("hex all ones as 64 bits", ReplyNumToQuad, List({H(4294967295u)}), ZFP_QUAD, 4294967295LL);
  add("dec 64 bits whole", ReplyNumToQuad, List({D(1LL << 40)}), ZFP_QUAD, 1LL << 40);
  add("low 16 bits of a dec", ReplyNumToShort, List({D(70000)}), ZFP_SHORT, 4464);
  add("two numbers for one", ReplyNumToLong, List({D(1), D(2)}), ZFP_LONG, 0, 11);
  add("text for a number", ReplyNumToLong, List({T("1")}), ZFP_LONG, 0, 11);
  add("selection for a number", ReplyNumToShort, List({S("1")}), ZFP_SHORT, 0, 11);
  add("pack first and second", ReplyPackFirstSecond, List({D(3), D(70000), T("x")}), ZFP_LONG, 201072);
  add("pack second and third", ReplyPackSecondThird, List({T("x"), D(3), H(5)}), ZFP_LONG, (3 << 16) + 5);
  add("pair keeps its high half", ReplyPackFirstSecond, List({D(3), T("x"), D(1)}), ZFP_LONG, 3 << 16, 11);
  add("bool from dec", ReplyDecToBool, List({D(2)}), ZFP_BOOL, 2);
  add("bool refuses hex", ReplyDecToBool, List({H(1)}), ZFP_BOOL, 0, 11);
  add("first of three", ReplyFirstOfThreeToShort, List({D(25), D(1), D(2)}), ZFP_SHORT, 25);
  add("second of three, status -1", ReplySecondOfThreeToLong, List({T("R"), D(5), D(7)}), ZFP_LONG, 5, -1);
  add("third of three malformed stays -1", ReplyThirdOfThreeToLong, List({D(1)}), ZFP_LONG, 0, -1);
  add("auto-pilot state by its first letter", ReplyZuvaRudavState, List({T("PLAY"), D(0), D(0)}), ZFP_LONG, 2, -1);
  add("auto-pilot empty", ReplyZuvaRudavState, List({T(""), D(0), D(0)}), ZFP_LONG, 0, -1);
  add("none stays none", ReplyToNone, List({D(1)}), ZFP_NONE, 0, -1);
  add("zero long", ReplyToZeroLong, List({}), ZFP_LONG, 0, -1);
  add("ON is true", ReplyOnToBool, List({T("ON")}), ZFP_BOOL, 1);
  add("on in lower case is false", ReplyOnToBool, List({T("on")}), ZFP_BOOL, 0);
  add("OFF as short", ReplyOnToShort, List({T("OFF")}), ZFP_SHORT, 0);
  add("on/off malformed", ReplyOnToShort, List({}), ZFP_SHORT, -1, 11);
  add("text number with letters", ReplyTextNumToShort, List({T(" 12ab")}), ZFP_SHORT, 12);
  add("text without digits", ReplyTextNumToShort, List({T("ab")}), ZFP_SHORT, 0);
  add("text number as bool", ReplyTextNumToBool, List({T("1")}), ZFP_BOOL, 1);
  add("battery state", ReplyBatteryState, List({T("ON"), T("LARGE")}), ZFP_LONG, (1 << 16) + 3);
  add("battery word outside", ReplyBatteryState, List({T("ON"), T("large")}), ZFP_LONG, 0, 11);
  add("battery present", ReplyBatteryPresent, List({T("OFF"), D(0)}), ZFP_BOOL, 1);
  add("battery none", ReplyBatteryPresent, List({T("NONE"), T("x")}), ZFP_BOOL, 0);
  add("character display", ReplyCharaDispMode, List({T("FRAME")}), ZFP_SHORT, 2);
  add("frame display C is 70", ReplyFrameDispMode, List({T("Clock")}), ZFP_SHORT, 70);
  add("frame display X", ReplyFrameDispMode, List({T("X")}), ZFP_SHORT, 88, 11);
  add("frame display empty", ReplyFrameDispMode, List({T("")}), ZFP_SHORT, 0, 11);
  add("current frame size index", ReplyFszShort0, List({D(3), D(1000), T("a"), T("b"), D(5), D(6), D(7), D(8), D(9), D(10), D(1), D(11), D(12), D(13)}), ZFP_SHORT, 3);
  add("frame size bool refuses hex", ReplyFszBool10, List({D(0), D(0), T(""), T(""), D(0), D(0), D(0), D(0), D(0), D(0), H(1), D(0), D(0), D(0)}), ZFP_BOOL, 0, 11);
  add("segment and frame", ReplySegmentNumAndLong, List({D(2), D(50)}), ZFP_LONG, 50);
  add("custom shutter malformed", ReplyShutterCustomSecond, List({D(1)}), ZFP_LONG, -1, 11);
  add("seventh of seven", ReplySeventhOfSevenToLong, List({D(1), D(2), D(3), D(4), D(5), D(6), D(30)}), ZFP_LONG, 30);
  add("play rate 2.1", ReplyPlayRateToLong, List({T("2.1")}), ZFP_LONG, (15 << 16) + 7);
  add("play rate 0.5", ReplyPlayRateToLong, List({T("0.5")}), ZFP_LONG, (1 << 16) + 1);
  add("play rate -2", ReplyPlayRateToLong, List({T("-2")}), ZFP_LONG, -983040 + 7);
  add("play rate 30", ReplyPlayRateToLong, List({T("30")}), ZFP_LONG, (30 << 16) + 1);
  add("play rate 7.5", ReplyPlayRateToLong, List({T("7.5")}), ZFP_LONG, (15 << 16) + 2);
  add("play rate not a number", ReplyPlayRateToLong, List({T("fast")}), ZFP_LONG, 0, 11);
  Check(cases);
  const ZeloFuncParam frameOfText = ReplyCurrentFrame(List({T("x")}), 3045);
  EXPECT_EQ(frameOfText.longValue, -1);
  EXPECT_EQ(frameOfText.status, 0);
  EXPECT_EQ(ReplyCurrentFrame(List({D(9)}), 3045).longValue, 9);
  EXPECT_EQ(ReplyCurrentFrame(List({D(9)}), 3001).status, 11);  // another id
  EXPECT_EQ(ReplyCurrentFrame(List({}), 3044).status, 11);
  EXPECT_EQ(ReplySegmentNumAndLong(List({D(2), D(50)}), 3004).index, 2);
}

TEST(ReplyConverters, TextsAndJoins) {
  std::vector<Case> cases;
  auto add = [&](const char* what, ReplyConverter f, TtParamList r, std::string text, std::int32_t status = 0) {
    cases.push_back({what, f, std::move(r), ZFP_TEXT, 0, std::move(text), status});
  };
  add("result code 0", ReplyResultCode, List({D(0), T("OK")}), "OK", 0);
  add("result code with marker", ReplyResultCode, List({T("@ERR"), D(5), T("busy")}), "busy", 105);
  add("result code hex", ReplyResultCode, List({H(3), T("no")}), "no", 103);
  add("result code alone", ReplyResultCode, List({D(0)}), "", 11);
  add("result code at the top of 32 bits", ReplyResultCode, List({H(0x7fffffffu), T("x")}), "x",
      static_cast<std::int32_t>(0x80000063u));
  add("join with blanks", ReplyJoinWithSpace, List({T("A"), H(10), D(-5)}), "A 10 -5");
  add("join nothing", ReplyJoinWithSpace, List({}), "");
  add("join hex as signed", ReplyJoinWithComma, List({H(4294967295u), T("b")}), "-1,b");
  add("join stops at a selection", ReplyJoinWithComma, List({T("a"), S("b"), T("c")}), "a", 11);
  add("join texts only", ReplyJoinTextsWithSemicolon, List({T("a"), T("b")}), "a;b");
  add("join texts refuses a number", ReplyJoinTextsWithSemicolon, List({T("a"), D(1)}), "a", 11);
  add("number as text", ReplyNumToText, List({H(4294967295u)}), "-1");
  add("text copy", ReplyTextToText, List({T("x y")}), "x y");
  add("second of two", ReplySecondOfTwoToText, List({D(1), T("2.00")}), "2.00");
  add("number and slashed texts", ReplyNumAndTextsSlashed, List({D(1), T("a"), T("b"), T("c"), T("d"), T("e")}), "1/a/b/c/d/e");
  add("slashed texts so far", ReplyNumAndTextsSlashed, List({D(1), T("a"), D(2), T("c"), T("d"), T("e")}), "1/a", 11);
  add("frame-size row", ReplyFszRecordText, List({D(0), D(500), T("500"), T("1024x1024"), D(1024), D(1024), D(0), D(0)}),
      "0 500 500 1024x1024 1024 1024 0 0");
  add("frame-size row of seven", ReplyFszRecordText, List({D(0), D(500), T("a"), T("b"), D(1), D(2), D(3)}),
      "-1 0   0 0 0 0", 11);
  add("frame-size row read so far", ReplyFszRecordText, List({D(4), D(500), D(1), T("b"), D(1), D(2), D(3), D(4)}),
      "4 500   0 0 0 0", 11);
  add("six numbers of seven", ReplySixNumsToText, List({D(1), D(2), D(3), D(4), D(5), D(6), D(7)}), "1 2 3 4 5 6");
  add("six numbers read so far", ReplySixNumsToText, List({D(1), D(2), T("x"), D(4), D(5), D(6), D(7)}), "1 2 ", 11);
  add("two numbers", ReplyTwoNumsToText, List({D(-3), H(4294967295u)}), "-3 4294967295");
  add("warning", ReplyWarningText, List({H(5), T("lens"), T("hot")}), "lens,hot");
  add("segment time", ReplySegmentTimeText, List({D(1), T("2024/01/02"), T("03:04:05"), T("000")}),
      "1 2024/01/02.03:04:05.000");
  add("segment record", ReplySegmentInfoText,
      List({D(0), T("2024/01/02"), T("03:04:05"), T("000"), D(0), D(99), D(0), D(99), T("COMP")}),
      "0 2024/01/02.03:04:05.000 0 99 0 99 COMP");
  Check(cases);
  EXPECT_EQ(ReplyWarningText(List({H(5), T("a"), T("b")}), 1081).index, 5);
  EXPECT_EQ(ReplySegmentTimeText(List({D(3), T("a"), T("b"), T("c")}), 3056).index, 3);
}

TEST(ReplyConverters, WordsOfEachVocabulary) {
  struct Word {
    ReplyConverter convert;
    const char* word;
    std::int64_t number;
    std::int32_t status;
  } words[] = {
      {ReplyModeToLong, "REC_END", 20, 0},       {ReplyModeToLong, "NONE", 0, 11},
      {ReplyModeToLong, "VIEW", 5, 0},           {ReplyEnhanceToShort, "HIGH", 6, 0},
      {ReplyEnhanceToShort, "MID", 6, 0},        {ReplyWhiteBalanceToShort, "SET", -1, 11},
      {ReplyGateToLong, "1ms", 1000000, 0},      {ReplyGateToLong, "2ms", -9999, 11},
      {ReplyShutterToLong, "4k", 4000, 0},       {ReplyShutterToLong, "4K", -1, 11},
      {ReplyIIGainToShort, "CUSTOM", -1, 0},     {ReplyExposureModeToShort, " MULTI", -9999, 11},
      {ReplyChromaToShort, "150", 150, 0},       {ReplyTriggerSelToShort, "BURST", 4, 0},
      {ReplyFrameTimeModeToShort, "EXPOSURE", 1, 0}, {ReplyMultiTriggerModeToShort, "CONTINUE", 1, 0},
      {ReplyGammaToShort, "NORMAL", 4, 0},       {ReplyKneeToShort, "NORMAL", 1, 0},
      {ReplyGainToShort, "12", 12, 0},
  };
  for (const Word& w : words) {
    const ZeloFuncParam v = w.convert(List({T(w.word)}), 1);
    EXPECT_EQ(v.type == ZFP_LONG ? v.longValue : v.shortValue, w.number) << w.word;
    EXPECT_EQ(v.status, w.status) << w.word;
  }
  EXPECT_EQ(ReplyGainToShort(List({S("6")}), 1).status, 11);  // a selection is no text
  EXPECT_EQ(ReplyTriggerIfToLong(List({T("CUR"), T("FALL")}), 1).longValue, 65537);
  const ZeloFuncParam half = ReplyTriggerIfToLong(List({T("CUR"), T("UP")}), 1);
  EXPECT_EQ(half.longValue, 131071);
  EXPECT_EQ(half.status, 11);
  EXPECT_EQ(ReplyTriggerIfToLong(List({T("CUR")}), 1).longValue, -1);
}

TEST(ReplyConverters, RangesAreCheckedAfterTheyAreRead) {
  const ZeloFuncParam range = ReplyPlayRange(List({D(2), D(0), D(-1)}), 3037);
  EXPECT_EQ(range.GetRange(), RangeL(0, -1));
  EXPECT_EQ(range.index, 2);
  EXPECT_THROW(ReplyPlayRange(List({D(2), D(10), D(5)}), 3037), RangeL::illegal);
  const ZeloFuncParam partial = ReplyPlayRange(List({D(2), D(10)}), 3037);
  EXPECT_EQ(partial.status, 11);
  EXPECT_EQ(partial.index, -1);
  const ZeloFuncParam recorded = ReplySegmentInfoRange(
      List({D(0), T("a"), T("b"), T("c"), D(200), D(299), D(0), D(0), T("COMP")}), 3038);
  EXPECT_EQ(recorded.GetRange(), RangeL(200, 299));
  EXPECT_THROW(ReplySegmentInfoRange(List({D(0), T("a"), T("b"), T("c"), D(9), D(1), D(0), D(0), T("x")}), 3038),
               RangeL::illegal);
}

}  // namespace
}  // namespace zeloax3
