// The QV cameras' tables: the parameter-id table (221 rows, R_CFSZ 2510 twice but one record
// from it), its conversions of replies and sets against the QV catalogue (234 entries), and the
// catalogue's inquiry groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/ZeloFParam.h"
#include "zelov56/ServerConfig.h"

namespace zelov56 {
namespace {

ttParamList Params(std::initializer_list<std::pair<const char*, std::string>> values) {
  ttParamList out;
  for (const auto& [type, value] : values) {
    if (std::string(type) == "TEXT") {
      out.push_back(std::make_unique<ttStr>(value));
    } else {
      auto d = std::make_unique<ttDecVal>();
      d->value = std::stoll(value);
      out.push_back(std::move(d));
    }
  }
  return out;
}

std::vector<std::string> Texts(const ttParamList& list) {
  std::vector<std::string> out;
  for (const auto& p : list)
    out.push_back(std::string(p->TypeName()) == "TEXT" ? p->GetValueText() : std::to_string(p->GetInt64()));
  return out;
}

TEST(ZeloQvTables, TableAndCatalogueInvariants) {
  const ServerConfig& qv = ServerConfig::V5();
  CAxTTConverter converter(*qv.idTable);
  CDrpParameter store(*qv.catalogue);
  EXPECT_EQ(converter.Entries().size(), 221u);
  std::map<std::string, int> prefixes;
  std::set<int32_t> ids;
  for (const auto& e : converter.Entries()) {
    ++prefixes[e.strTTName.substr(0, 2)];
    ids.insert(e.nID);
  }
  EXPECT_EQ(ids.size(), 220u);
  EXPECT_EQ(prefixes, (std::map<std::string, int>{{"G_", 61}, {"L_", 45}, {"R_", 61}, {"P_", 54}}));
  EXPECT_EQ(converter.FindById(1101)->strTTName, "G_AUTOSAVE");
  EXPECT_EQ(converter.FindById(4006)->strTTName, "L_MCH_ATTENTIONS");
  EXPECT_EQ(converter.FindById(1113), nullptr);  // the WK cameras' G_AUTOSAVE

  int entries = 0;
  for (int32_t id = 0; id < 5000; ++id) entries += store.Contains(id) ? 1 : 0;
  EXPECT_EQ(entries, 234);
  EXPECT_EQ(qv.catalogue->EntryCount(), 234u);
  EXPECT_EQ(store.Find(1804).nType, ZFP_TEXT);
  EXPECT_EQ(store.Find(1802).nType, ZFP_SHORT);
  // Every table id but three has an entry; a set of those three fails on the catalogue.
  std::vector<int32_t> missing;
  for (int32_t id : ids)
    if (!store.Contains(id)) missing.push_back(id);
  EXPECT_EQ(missing, (std::vector<int32_t>{1005, 1056, 4001}));
  for (int32_t id : missing) {
    std::string name;
    ttParamList out;
    EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(id, "1", -1), store, name, out), ZeloParamError) << id;
    EXPECT_TRUE(out.empty());
  }
  // Every group operation names only ids the catalogue holds.
  EXPECT_NO_THROW(store.EnableInqAll());
  EXPECT_NO_THROW(store.DisableInqGeneralInfo());
  EXPECT_NO_THROW(store.DisableInqLiveSettings());
  EXPECT_NO_THROW(store.EnableInqBlockCount());
  EXPECT_NO_THROW(store.EnableInqBlockStatus());
  EXPECT_NO_THROW(store.EnableInqAttention(true));
}

TEST(ZeloQvTables, RepliesAndSetsThroughTheQvTable) {
  CAxTTConverter converter(AxTTRowsQv());
  CDrpParameter store(DrpCatalogue::Qv());
  // An error reply to R_CFSZ: row 2002 gets the joined text with 103, every further row one
  // empty record with 103, and 2510 only once.
  std::list<ZeloFuncParam> records;
  ASSERT_TRUE(converter.TT2AxInqReply("R_CFSZ", Params({{"TEXT", "@ERR"}, {"DEC", "3"}, {"TEXT", "busy"}}), records));
  ASSERT_EQ(records.size(), 11u);
  EXPECT_EQ(records.front().nParamID, 2002);
  EXPECT_EQ(records.front().strValue, "@ERR 3 busy");
  std::vector<int32_t> recordIds;
  for (const auto& r : records) {
    EXPECT_EQ(r.nStatus, 103) << r.nParamID;
    recordIds.push_back(r.nParamID);
    if (r.nParamID != 2002) EXPECT_EQ(r.nType, 0) << r.nParamID;
  }
  EXPECT_EQ(recordIds, (std::vector<int32_t>{2002, 2502, 2503, 2504, 2506, 2508, 2509, 2510, 2512, 2513, 2514}));
  records.clear();
  EXPECT_TRUE(converter.TT2AxErrReply("R_CFSZ", records));
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.nParamID == 2510; }), 1);

  // Control replies: status 0, 105, and the count errors (status 11 with an empty text).
  struct Reply {
    ttParamList values;
    int32_t status;
    std::string text;
  };
  std::vector<Reply> replies;
  replies.push_back({Params({{"DEC", "0"}, {"TEXT", "OK"}}), 0, "OK"});
  replies.push_back({Params({{"DEC", "5"}, {"TEXT", "no"}}), 105, "no"});
  replies.push_back({Params({{"DEC", "0"}}), 11, ""});
  replies.push_back({Params({{"DEC", "0"}, {"TEXT", "a"}, {"TEXT", "b"}, {"TEXT", "c"}}), 11, ""});
  for (const Reply& r : replies) {
    records.clear();
    ASSERT_TRUE(converter.TT2AxSetReply("R_SHUTTER", r.values, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().nStatus, r.status);
    EXPECT_EQ(records.front().strValue, r.text);
  }
  // R_NFSZ answers one long; two values are a count error.
  records.clear();
  converter.TT2AxInqReply("R_NFSZ", Params({{"DEC", "4"}, {"DEC", "5"}}), records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().nType, ZFP_LONG);
  EXPECT_EQ(records.front().nStatus, 11);
  // Notices of known commands give nothing; unknown names are not converted.
  records.clear();
  EXPECT_TRUE(converter.TT2AxNotify("L_MODE", Params({{"TEXT", "VIEW"}}), records));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(converter.TT2AxSetReply("P_BLOCK_INFO_NS", {}, records));  // a WK command

  // Sets: G_IDISP from 1053 with the stored 1804 beside it; P_TMSDAT's inquiry of three numbers.
  std::string name;
  ttParamList out;
  ASSERT_TRUE(converter.Ax2TTSet(ZeloFuncParamS(1053, "1 2", -1), store, name, out));
  EXPECT_EQ(name, "G_IDISP");
  EXPECT_EQ(Texts(out), (std::vector<std::string>{"1", "2"}));
  out.clear();
  ASSERT_TRUE(converter.Ax2TTInq(ZeloFuncParamS(3070, " 5 7 ", -1), store, name, out));
  EXPECT_EQ(name, "P_TMSDAT");
  EXPECT_EQ(Texts(out), (std::vector<std::string>{"5", "7", "0"}));
  out.clear();
  EXPECT_FALSE(converter.Ax2TTInq(ZeloFuncParamL(3070, 5, -1), store, name, out));
  EXPECT_EQ(name, "P_TMSDAT");
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(converter.Ax2TTSet(ZeloFuncParamS(2514, "TRUE", -1), store, name, out));
  EXPECT_EQ(name, "R_CFSZ");
  EXPECT_EQ(Texts(out), (std::vector<std::string>{"0"}));
  out.clear();
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(2514, "true", -1), store, name, out), ZeloParamError);
  EXPECT_THROW(converter.Ax2TTSet(ZeloFuncParamS(2503, "640x480", -1), store, name, out), ZeloParamError);
}

TEST(ZeloQvTables, InquiryGroupsOfTheQvCatalogue) {
  CDrpParameter store(DrpCatalogue::Qv());
  auto marked = [&](int32_t id) {
    const auto ids = store.MarkedIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  store.EnableInqRecord(true);
  EXPECT_TRUE(marked(4004));
  EXPECT_FALSE(marked(4003));
  EXPECT_TRUE(marked(2002));
  for (int32_t id : {2510, 2103, 2074, 2081}) EXPECT_FALSE(marked(id)) << id;
  store.EnableInqRecord(false);
  EXPECT_TRUE(marked(4003));
  EXPECT_FALSE(marked(4004));  // the WK catalogue leaves it as it was
  store.EnableInqGeneral();
  EXPECT_TRUE(marked(1001));
  for (int32_t id : {1086, 1101, 1105, 1107, 1804}) EXPECT_FALSE(marked(id)) << id;
  store.EnableInqPlay();
  EXPECT_TRUE(marked(3065));
  for (int32_t id : {3070, 3073, 3081, 3521}) EXPECT_FALSE(marked(id)) << id;
  store.EnableInqBlockCount();
  EXPECT_TRUE(marked(3034));

  // The recording method is burst by "BURST" alone.
  for (const char* method : {"BURST", "BURST LINEAR"}) {
    CDrpParameter qv(DrpCatalogue::Qv()), wk;
    for (CDrpParameter* s : {&qv, &wk}) {
      s->Update(ZeloFuncParamS(3038, method, 0));
      s->Update(ZeloFuncParamS(3034, "2", 0));
    }
    EXPECT_FALSE(qv.IsMultiBlock()) << method;  // a burst recording is one block
    EXPECT_EQ(wk.IsMultiBlock(), std::string(method) == "BURST") << method;
  }
}

}  // namespace
}  // namespace zelov56
