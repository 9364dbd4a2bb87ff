// Parameter-id conversion: the table's invariants, the build converters' cutting rules, the
// reply converters' records and statuses, sets of commands shared by several ids, and the
// frame-size forms of R_CFSZ.

#include <gtest/gtest.h>

#include <set>

#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/DrpParam.h"

namespace zelov56 {
namespace {

std::vector<std::string> Texts(const ttParamList& list) {
  std::vector<std::string> out;
  for (const auto& p : list)
    out.push_back(std::string(p->TypeName()) == "TEXT" ? p->GetValueText() : std::to_string(p->GetInt64()));
  return out;
}

ttParamList Params(std::initializer_list<std::pair<const char*, std::string>> values) {
  ttParamList out;
  for (const auto& [type, value] : values) {
    if (std::string(type) == "TEXT") {
      out.push_back(std::make_unique<ttStr>(value));
    } else if (std::string(type) == "HEX") {
      auto h = std::make_unique<ttHexVal>();
      h->value = std::stoull(value);
      out.push_back(std::move(h));
    } else {
      auto d = std::make_unique<ttDecVal>();
      d->value = std::stoll(value);
      out.push_back(std::move(d));
    }
  }
  return out;
}

TEST(ZeloConverter, TableHoldsEveryIdOnce) {
  CAxTTConverter converter;
  EXPECT_EQ(converter.Entries().size(), 366u);
  std::set<int32_t> ids;
  std::set<std::string> names;
  for (const auto& e : converter.Entries()) {
    ids.insert(e.nID);
    names.insert(e.strTTName);
  }
  EXPECT_EQ(ids.size(), 366u);
  EXPECT_EQ(names.size(), 355u);
  EXPECT_EQ(converter.FindById(1053)->strTTName, "G_IDISP");
  EXPECT_EQ(converter.FindById(1804)->strTTName, "G_IDISP");
  EXPECT_EQ(converter.FindById(1502)->nNotifyKind, 10011);
  EXPECT_EQ(converter.FindById(3001)->nNotifyKind, 10015);
  EXPECT_EQ(converter.FindById(1099)->nNotifyKind, 0);
  EXPECT_EQ(converter.FindById(1648)->pfnSet, nullptr);  // L_LENSINFO cannot be set

  std::list<ZeloFuncParam> records;
  ASSERT_TRUE(converter.TT2AxSetReply("R_CFSZ", Params({{"DEC", "0"}, {"TEXT", "OK"}}), records));
  ASSERT_EQ(records.size(), 11u);
  EXPECT_EQ(records.front().nParamID, 2002);
  records.clear();
  converter.TT2AxSetReply("G_IDISP", Params({{"DEC", "0"}, {"TEXT", "OK"}}), records);
  EXPECT_EQ(records.size(), 2u);
  records.clear();
  converter.TT2AxInqReply("G_IDISP", Params({{"TEXT", "STOP"}}), records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().nParamID, 1053);
  records.clear();
  converter.TT2AxInqReply("R_CFSZ", Params({{"TEXT", "1"}}), records);
  EXPECT_EQ(records.size(), 1u);
  records.clear();
  EXPECT_TRUE(converter.TT2AxNotify("L_MODE", Params({{"TEXT", "VIEW"}}), records));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(converter.TT2AxNotify("NO_SUCH", {}, records));
  EXPECT_TRUE(converter.TT2AxErrReply("G_IDISP", records));
  EXPECT_EQ(records.size(), 2u);
}

TEST(ZeloConverter, BuildConvertersCutTheirTexts) {
  struct Case {
    BuildConverter converter;
    const char* text;
    std::vector<std::string> params;
  } cases[] = {
      {Ax2TTSpaceList, "a  b", {"a", "", "b"}},
      {Ax2TTSpaceList, "a b ", {"a", "b"}},
      {Ax2TTSpaceList, "", {}},
      {Ax2TTCommaList, ",x", {"", "x"}},
      {Ax2TTFirstWord, "ab cd ef", {"ab", "cd ef"}},
      {Ax2TTFirstWord, "ab ", {"ab"}},
      {Ax2TTFields, "a,,b", {"a", "", "b"}},
      {Ax2TTFields, "a,", {"a", ""}},
      {Ax2TTFields, "", {}},
      {Ax2TTThreeLongs, "  5 -6 ", {"5", "-6", "0"}},
      {Ax2TTText, "one two", {"one two"}},
  };
  for (const Case& c : cases) {
    ttParamList out;
    c.converter(ZeloFuncParamS(1, c.text, -1), out);
    EXPECT_EQ(Texts(out), c.params) << c.text;
  }
  ttParamList out;
  ZeloFuncParamN arg(1616, -1);
  arg.nArg = -2;
  Ax2TTArg(arg, out);
  EXPECT_EQ(Texts(out), std::vector<std::string>{"-2"});
  Ax2TTNum(ZeloFuncParamW(1, -7, -1), out);
  EXPECT_EQ(Texts(out), std::vector<std::string>{"-7"});
  EXPECT_THROW(Ax2TTNum(ZeloFuncParamS(1, "7", -1), out), ZeloParamError);
  EXPECT_THROW(Ax2TTText(ZeloFuncParamL(1, 7, -1), out), ZeloParamError);
}

TEST(ZeloConverter, ReplyConvertersMakeRecordsAndStatuses) {
  ZeloFuncParam r = TT2AxResult(Params({{"DEC", "0"}, {"TEXT", "OK"}}), 5);
  EXPECT_EQ(r.nStatus, 0);
  EXPECT_EQ(r.strValue, "OK");
  EXPECT_EQ(r.nSeqNo, -1);
  EXPECT_EQ(TT2AxResult(Params({{"HEX", "5"}, {"TEXT", "busy"}}), 5).nStatus, 105);
  r = TT2AxResult(Params({{"DEC", "1"}, {"DEC", "2"}, {"DEC", "3"}, {"DEC", "4"}}), 5);
  EXPECT_EQ(r.nStatus, 11);
  EXPECT_EQ(r.strValue, "");
  r = TT2AxLong(Params({{"DEC", "1"}, {"DEC", "2"}}), 4004);
  EXPECT_EQ(r.lValue, 0);
  EXPECT_EQ(r.nStatus, 11);
  EXPECT_EQ(TT2AxLong(Params({{"HEX", "4294967295"}}), 4004).lValue, -1);
  EXPECT_EQ(TT2AxSpaceText(Params({{"TEXT", "a"}, {"DEC", "-3"}, {"HEX", "4294967295"}}), 1).strValue, "a -3 -1");
  EXPECT_EQ(TT2AxCommaText(Params({{"TEXT", "a"}, {"TEXT", "b"}}), 1).strValue, "a,b");
  EXPECT_EQ(TT2AxAttention(Params({{"TEXT", ""}, {"DEC", "10"}, {"DEC", "20"}, {"TEXT", ""}, {"TEXT", ""}}), 4005).strValue,
            "0000000000000000,10,20,**/**/** **:**:**.******,WAIT");
  EXPECT_EQ(TT2AxAttention(Params({{"TEXT", "1"}}), 4005).nStatus, 11);

  // An inquiry answered "@ERR": the inquiry's record with the camera's code + 100.
  CAxTTConverter converter;
  std::list<ZeloFuncParam> records;
  converter.TT2AxInqReply("L_MODE", Params({{"TEXT", "@ERR"}, {"DEC", "3"}, {"TEXT", "x"}}), records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().nStatus, 103);
}

TEST(ZeloConverter, SetsTakeStoredValuesAndFrameSizeForms) {
  CAxTTConverter converter;
  CDrpParameter store;
  std::string name;
  ttParamList out;
  // A set through 2506 sends R_CFSZ made from the stored 2002 text.
  store.Update(ZeloFuncParamS(2002, "2", 0));
  ASSERT_TRUE(converter.Ax2TTSet(ZeloFuncParamS(2506, "x", -1), store, name, out));
  EXPECT_EQ(name, "R_CFSZ");
  EXPECT_EQ(Texts(out), std::vector<std::string>{"2"});
  // A set through 2002 uses the request's own text.
  out.clear();
  converter.Ax2TTSet(ZeloFuncParamS(2002, "3", -1), store, name, out);
  EXPECT_EQ(Texts(out), std::vector<std::string>{"3"});
  // 2514 needs exactly TRUE.
  out.clear();
  converter.Ax2TTSet(ZeloFuncParamS(2514, "TRUE", -1), store, name, out);
  EXPECT_EQ(Texts(out), std::vector<std::string>{"0"});
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(2514, "true", -1), store, name, out), ZeloParamError);
  // A rate or size the table does not offer.
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(2502, "1000", -1), store, name, out), ZeloParamError);
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(2503, "nonsense", -1), store, name, out), ZeloParamError);
  // An id the store lacks, and one no entry has.
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(1086, "ON", -1), store, name, out), ZeloParamError);
  EXPECT_TRUE(out.empty());
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(9999, "x", -1), store, name, out), ZeloCommandNSError);
  EXPECT_THROW(converter.Ax2TTInq(ZeloFuncParamS(9999, "", -1), store, name, out), ZeloCommandNSError);
  ZeloFuncParamS inquiry(3015, "", -1);
  inquiry.nArg = 4;
  ASSERT_TRUE(converter.Ax2TTInq(inquiry, store, name, out));
  EXPECT_EQ(name, "P_BLOCK_INFO");
  EXPECT_EQ(Texts(out), std::vector<std::string>{"4"});
}

}  // namespace
}  // namespace zelov56
