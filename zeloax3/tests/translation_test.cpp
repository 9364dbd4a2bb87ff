// The translation table and the set converters: rows and their order, set commands assembled
// from the new value and the catalogue, inquiry commands, the reply translations, and the
// words, numbers and texts the set converters make.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/RMC/ReplyValues.h"
#include "zeloax3/tests/TestRig.h"
#include "zeloax3/tests/TtLists.h"
#include "zeloax3/ttcv3db/ttcv3db.h"

namespace zeloax3 {
namespace {

using namespace testing;

const CAxTTConverter& Table() {
  static const CAxTTConverter table;
  return table;
}

// The set command of a value: "NAME params", or the error's message.
std::string SetCommand(ZeloFuncParam&& value, CDrpParameter& catalogue) {
  std::string name;
  TtParamList list;
  try {
    Table().MakeSetCommand(value, catalogue, name, list);
  } catch (const ulvoException& e) {
    EXPECT_TRUE(list.empty()) << e.message;
    return e.message;
  } catch (const RangeL::illegal&) {
    EXPECT_TRUE(list.empty());
    return "illegal range";
  }
  return name + Written(list);
}

// What a set converter makes of a value: its parameters, or the error's message.
std::string Converted(SetConverter convert, const ZeloFuncParam& value, TtParamList list = {}) {
  try {
    convert(value, list);
  } catch (const ulvoException& e) {
    return e.message + (list.empty() ? "" : " after" + Written(list));
  } catch (const RangeL::illegal&) {
    return "illegal range" + std::string(list.empty() ? "" : " after" + Written(list));
  }
  return Written(list);
}

ZeloFuncParam L(std::int32_t id, std::int32_t v) { return ZeloFuncParamL(id, v, -1, -1); }
ZeloFuncParam W(std::int32_t id, std::int32_t v) { return ZeloFuncParamW(id, v, -1, -1); }
ZeloFuncParam B(std::int32_t id, std::int32_t v) { return ZeloFuncParamB(id, v, -1, -1); }
ZeloFuncParam Txt(std::int32_t id, const std::string& v) { return ZeloFuncParamS(id, v, -1, -1); }

const std::string kNotSupported = "Ax2TT Converter not support command.";
const std::string kParamError = "ZeloParamError";

TEST(Translation, TableInvariants) {
  const CAxTTConverter& table = Table();
  ASSERT_EQ(table.size(), 180u);
  std::set<std::int32_t> ids;
  std::set<std::string> names;
  for (const CAxTTParamConverter& row : table) {
    ids.insert(row.id);
    names.insert(row.name);
    EXPECT_TRUE(row.set && row.setReply && row.inquiryParams && row.inquiryReply && row.notification)
        << row.id;
  }
  EXPECT_EQ(ids.size(), 177u);
  EXPECT_EQ(names.size(), 137u);
  const std::string list = table.CommandNameList();
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 180);
  std::size_t cfsz = 0;
  for (std::size_t at = list.find("R_CFSZ\n"); at != std::string::npos; at = list.find("R_CFSZ\n", at + 1))
    cfsz += at == 0 || list[at - 1] == '\n';
  EXPECT_EQ(cfsz, 12u);
  // Rows in their order: the first row of an id wins; shared commands keep their row order.
  EXPECT_EQ(table.FindRow(1005)->name, "G_CHARA_DSP");
  EXPECT_EQ(table.front().id, 1001);
  EXPECT_EQ(table.back().id, 7000);
  EXPECT_EQ(table.FindRow(1028)->responseId, 10010);
  EXPECT_EQ(table.FindRow(1081)->setReply, &ReplyToNone);
  EXPECT_EQ(table.FindRow(5005)->notification, &ReplyNumToLong);

  // Every command name of the table is a command of the installed command file.
  const std::string folder = TestEnv::TtdbFolder();
  const ttcv3db db(folder + "/ttcmd.csv", folder + "/ttprm.csv");
  for (const std::string& name : names) EXPECT_NE(db.Find(name), nullptr) << name;
  EXPECT_EQ(db.Commands().size(), names.size());
}

TEST(Translation, SetCommandsOfSharedCommandsAndOwnRules) {
  CDrpParameter c;
  c.Update(ZeloFuncParamW(1001, 1, 0, -1));
  c.Update(ZeloFuncParamL(5001, 7, 0, -1));
  c.Update(ZeloFuncParamS(1065, "1 2 3 4 5 6", 0, -1));
  struct Case {
    ZeloFuncParam value;
    std::string command;
  } cases[] = {
      {L(1002, 5), "G_APIROT \"R\" 5 7"},
      {W(1001, 2), "G_APIROT \"P\" 0 7"},
      {L(2032, 9), "R_SH_CUSTOM -1 9 1"},
      {B(1021, 1), "L_BDP_YCSTART"},
      {B(1021, 0), "L_BDP_YCABORT"},
      {L(1021, 1), kParamError},
      {W(1077, 3), "G_CHP_SEL 3"},
      {L(1069, 30), "G_PREVIEWPOS 1 2 3 4 5 6 30"},
      {Txt(1065, "6 5 4 3 2 1"), "G_PREVIEWPOS 6 5 4 3 2 1 0"},
      {L(1003, 1), "G_BATCSTS"},
      {L(2029, 1), kNotSupported},
      {L(2013, 1), kNotSupported},
      {L(1006, 1), kNotSupported},
      {Txt(1013, "x"), kParamError},
      {L(3004, 50), "P_CURFN 0 50"},  // the selected segment (none: 0) takes the first place
      {L(1058, 1), "G_BCFG"},
      {L(1035, (40 << 16) | 20), "G_CTEMP 40 20 0"},
      {B(1029, 1), "L_NOTIFENB \"ON\""},
      {L(1030, (15 << 16) + 7), "G_PLAYRATE \"2.1\""},
  };
  for (Case& k : cases) EXPECT_EQ(SetCommand(std::move(k.value), c), k.command) << k.value.funcId;
}

TEST(Translation, PlayRangesAndFrameSizes) {
  CDrpParameter c;
  c.Update(ZeloFuncParamW(3040, 1, 0, -1));
  c.Update(ZeloFuncParamS(3039, "0 d0 50 80 50 80 COMP", 0, -1));
  // In a burst recording the range is clipped to the value's segment (the play ends are
  // stored while the flag is clear: in burst mode a set end is not stored).
  auto playEnd = [&](std::int32_t end) {
    c.Update(ZeloFuncParamW(3024, 0, 0, -1));
    c.Update(ZeloFuncParamL(3017, end, 0, -1));
    c.Update(ZeloFuncParamW(3024, 4, 0, -1));
  };
  playEnd(200);
  EXPECT_EQ(SetCommand(L(3016, 10), c), "P_PLAYFRMRANGE 0 50 80");
  playEnd(20);
  EXPECT_EQ(SetCommand(L(3016, 10), c), "P_PLAYFRMRANGE 0 0 -1");
  playEnd(200);
  EXPECT_EQ(SetCommand(L(3016, 60), c), "P_PLAYFRMRANGE 0 60 80");
  c.Update(ZeloFuncParamW(3024, 0, 0, -1));
  c.Update(ZeloFuncParamL(3044, 2, 0, -1));
  ZeloFuncParamRange all(3037, 0, -1, -1, -1);
  std::string name;
  TtParamList list;
  Table().MakeSetCommand(all, c, name, list);
  EXPECT_EQ(name + Written(list), "P_PLAYFRMRANGE 2 0 -1");
  EXPECT_EQ(all.index, 2);  // the selected segment is written into the value
  EXPECT_EQ(SetCommand(ZeloFuncParamRange(3037, 30, 20, -1, -1), c), "illegal range");

  c.Update(ZeloFuncParamS(1015, "jdt4", 0, -1));
  c.Update(ZeloFuncParamL(2026, 3, 0, -1));
  for (const char* row : {"0 1000 1000 1280x1024 1280 1024 0 0", "1 1000 1000 512x512 512 512 0 0",
                          "2 2000 2000 512x512 512 512 0 0"})
    c.Update(ZeloFuncParamS(2999, row, 0, -1));
  c.Update(ZeloFuncParamW(2029, 0, 0, -1));
  EXPECT_EQ(SetCommand(L(2007, (1280 << 16) | 1024), c), "R_CFSZ 0");
  EXPECT_EQ(SetCommand(Txt(2028, "512x512"), c), "R_CFSZ 1");
  EXPECT_EQ(SetCommand(Txt(2028, "512 by 512"), c), kParamError);
  EXPECT_EQ(SetCommand(L(2008, 2000), c), "R_CFSZ 2");
  EXPECT_EQ(SetCommand(Txt(2027, "1000"), c), "R_CFSZ 0");
  EXPECT_EQ(SetCommand(L(2008, 3000), c), kParamError);
}

TEST(Translation, InquiryCommands) {
  const CDrpParameter c;
  struct Case {
    ZeloFuncParam value;
    std::string command;
  } cases[] = {
      {W(1005, 0), "G_CHARA_DSP"},
      {L(1058, 4), "G_BCFG 4"},
      {Txt(1059, "x"), "G_BCFG"},
      {Txt(4002, "hello"), "L_RS232C \"hello\""},
  };
  for (Case& k : cases) {
    std::string name;
    TtParamList list;
    ASSERT_TRUE(Table().MakeInquiryCommand(k.value, c, name, list));
    EXPECT_EQ(name + Written(list), k.command);
  }
  ZeloFuncParamS segment(2999, "", -1, -1);
  segment.index = 5;
  std::string name;
  TtParamList list;
  ASSERT_TRUE(Table().MakeInquiryCommand(segment, c, name, list));
  EXPECT_EQ(name + Written(list), "R_IFSZ 5");
  list.clear();
  EXPECT_FALSE(Table().MakeInquiryCommand(Txt(1058, "x"), c, name, list));  // refused by its converter
  EXPECT_EQ(name, "G_BCFG");
  EXPECT_TRUE(list.empty());
  EXPECT_THROW(Table().MakeInquiryCommand(L(1006, 0), c, name, list), ZeloCommandNSError);
}

TEST(Translation, Replies) {
  ZeloParamList out;
  // A notification of the second row of 1005 still names 1005.
  ASSERT_TRUE(Table().ConvertNotification("G_CHAR_DSP", List({T("ON")}), out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].funcId, 1005);
  EXPECT_EQ(out[0].GetShort(), 1);
  EXPECT_EQ(out[0].status, 10009);
  out.clear();
  ASSERT_TRUE(Table().ConvertNotification("L_MODE", List({T("REC_END")}), out));
  EXPECT_EQ(out.at(0).GetLong(), 20);
  EXPECT_EQ(out.at(0).status, 10010);
  out.clear();
  // An error reply to an inquiry: the row's fallback with the camera's code.
  ASSERT_TRUE(Table().ConvertInquiryReply("R_GAIN", List({T("@ERR"), D(3), T("refused")}), out));
  EXPECT_EQ(out.at(0).funcId, 2010);
  EXPECT_EQ(out.at(0).status, 103);
  EXPECT_EQ(out.at(0).GetShort(), -1);
  out.clear();
  Table().ConvertInquiryReply("R_GAIN", List({T("@ERR"), D(0), T("ok")}), out);
  EXPECT_EQ(out.at(0).status, 0);
  out.clear();
  EXPECT_FALSE(Table().ConvertInquiryReply("L_TIMEEND", List({}), out));
  EXPECT_TRUE(Table().ConvertSetReply("L_TIMEEND", List({D(0), T("OK")}), out));
  EXPECT_TRUE(Table().ConvertSetReply("L_WARNING", List({D(0), T("OK")}), out));
  EXPECT_TRUE(out.size() == 1 && out[0].funcId == 1074);
  out.clear();
  EXPECT_FALSE(Table().ConvertSetReply("NO_SUCH", List({D(0), T("OK")}), out));
  ASSERT_TRUE(Table().ConvertErrorReply("R_CFSZ", out));
  EXPECT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0].type, ZFP_NONE);
  EXPECT_EQ(out[0].status, -1);
  EXPECT_FALSE(CAxTTConverter::IsErrorReply(List({T("@err"), D(3), T("x")})));
  EXPECT_FALSE(CAxTTConverter::IsErrorReply(List({T("@ERR")})));
}

// One reply answers several parameters (R_SH_CUSTOM: the custom shutter's numerator,
// denominator and third field): the values a request waits for come last, so that the request
// ends only once the others are stored.
TEST(Translation, AnInquiryReplyPutsTheAwaitedValuesLast) {
  const ttCommandV3 reply("40 'R' 'I' 7 0 \"R_SH_CUSTOM\" 0 10 1000000 5\n");
  struct Case {
    const char* what;
    std::set<std::int32_t> awaited;
    std::vector<std::int32_t> order;
  };
  const Case cases[] = {
      {"nothing awaited", {}, {2030, 2032, 2031}},
      {"the numerator awaited", {2030}, {2032, 2031, 2030}},
      {"the denominator awaited", {2032}, {2030, 2031, 2032}},
  };
  for (const Case& c : cases) {
    const ReplyValues out = ConvertReplyValues(
        Table(), reply, [](std::int32_t) { return true; },
        [&](std::int32_t id, std::int32_t sequence) { return sequence == 7 && c.awaited.count(id) > 0; });
    std::vector<std::int32_t> order;
    std::map<std::int32_t, std::int32_t> numbers;
    for (const ZeloFuncParam& v : out.values) {
      order.push_back(v.funcId);
      numbers[v.funcId] = v.GetLong();
      EXPECT_EQ(v.sequence, 7) << c.what;
    }
    EXPECT_EQ(order, c.order) << c.what;
    EXPECT_EQ(numbers, (std::map<std::int32_t, std::int32_t>{{2030, 10}, {2031, 5}, {2032, 1000000}})) << c.what;
  }
}

TEST(SetConverters, WordsOfEachVocabulary) {
  struct Case {
    SetConverter convert;
    ZeloFuncParam value;
    std::string params;
  } cases[] = {
      {SetShutterSel, L(2019, 4000), " \"4k\""},
      {SetShutterSel, L(2019, 3000), kParamError},
      {SetShutterSel, W(2019, 4000), kParamError},
      {SetEnhanceSel, W(2005, 6), " \"MID\""},
      {SetWhiteBalanceSel, W(2022, 5), " \"SET\""},
      {SetModeSel, L(1028, 20), kParamError},
      {SetModeSel, L(1028, 0), " \"NONE\""},
      {SetTriggerIfSels, L(1064, 65537), " \"CUR\" \"FALL\""},
      {SetTriggerIfSels, L(1064, 2), kParamError + " after \"TTL\""},
      {SetTriggerIfSels, L(1064, -1), kParamError},
      {SetFrameDispSel, W(1017, 70), " \"C\""},
      {SetFrameDispSel, W(1017, 67), kParamError},
      {SetZuvaRudavSel, W(1001, 1), " \"R\" (none) (none)"},
      {SetOnOff, W(1005, 5), " \"ON\""},
      {SetOnOff, B(1029, 0), " \"OFF\""},
      {SetOnOff, L(1029, 1), kParamError},
      {SetGateSel, L(2050, 1000000), " \"1ms\""},
      {SetIIGainSel, W(2052, -1), " \"CUSTOM\""},
  };
  for (Case& k : cases) EXPECT_EQ(Converted(k.convert, k.value), k.params) << k.value.funcId;
}

TEST(SetConverters, NumbersTextsAndRanges) {
  ZeloFuncParamRange none(3037, 0, -1, -1, -1);
  none.index = -3;
  ZeloFuncParamS segment(3056, "", -1, -1);
  segment.index = 4;
  struct Case {
    SetConverter convert;
    ZeloFuncParam value;
    std::string params;
  } cases[] = {
      {SetZoomText, L(1040, (3 << 16) + 1), " \"3\""},
      {SetZoomText, L(1040, (3 << 16) + 2), " \"3/2\""},
      {SetZoomText, L(1040, (3 << 16) + 65535), " \"3/65535\""},
      {SetPackedPairToDecs, L(1010, -1), " -1 65535"},
      {SetPlayRateText, L(1030, (1 << 16) + 4), " \"0.2\""},
      {SetPlayRateText, L(1030, (15 << 16) + 2), " \"7.5\""},
      {SetPlayRateText, L(1030, (16 << 16) + 2), " \"8\""},
      {SetPlayRateText, L(1030, (1 << 16) + 1), " \"1.0\""},
      {SetPlayRateText, L(1030, static_cast<std::int32_t>(0xFFFF0001u)), " \"-1.0\""},
      {SetPlayRateText, L(1030, (15 << 16) + 7), " \"2.1\""},
      {SetPlayRateText, L(1030, 1 << 16), kParamError},  // no denominator
      {SetSevenNumsFromText, Txt(1065, "1 2 3 4 5 6"), kParamError},
      {SetSevenNumsFromText, Txt(1065, "1 2  3 4 5 6 7"), kParamError},
      {SetAESettingFromText, Txt(2063, "A B C 5"), " \"A\" \"B\" \"C\" 5"},
      {SetTwoNumsFromText, Txt(2055, "100 200"), " 100 200"},
      {SetTwoNumsFromText, Txt(2055, "100"), kParamError},
      {SetPlayRange, none, " 0 0 -1"},
      {InquireBySegmentNum, segment, " 4"},
      {SetTextNumToDec, Txt(1014, " 42x"), " 42"},
      {SetShortToText, W(1063, -3), " \"-3\""},
      {SetNumToDec, B(1032, 7), " 1"},
      {SetLongToDec, W(2030, 1), kParamError},
      {SetZeroText, Txt(1041, "ignored"), " \"0\""},
      {SetDecAtThirdOfThree, L(5001, 9), " (none) (none) 9"},
  };
  for (Case& k : cases) EXPECT_EQ(Converted(k.convert, k.value), k.params) << k.value.funcId;

  const ZeloFuncParamRange inverted(3037, 30, 20, -1, -1);  // not copied: its copy is refused
  EXPECT_EQ(Converted(SetPlayRange, inverted), "illegal range");
  TtParamList one = List({D(8)});
  EXPECT_EQ(Converted(SetSegmentNumFirst, L(3044, -5), std::move(one)), " 0");
  EXPECT_EQ(Converted(SetSegmentNumFirst, L(3045, 5)), "");  // only for 3044
  EXPECT_THROW(SetNotSupported(L(2013, 0), one), ZeloCommandNSError);
  EXPECT_FALSE(NoParameters(L(1003, 0), one));
}

}  // namespace
}  // namespace zeloax3
