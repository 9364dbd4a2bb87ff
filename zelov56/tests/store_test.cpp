// The parameter store: its catalogue and inquiry groups, the values it derives on the way in
// (frame sizes, display and file lists, attentions, block lists and ranges), the frame-size
// table's rules, frame-position conversion and the inquiry list's bookkeeping.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "zelov56/IF2TT/DrpCatalogue.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/TtCmdAllManage.h"

namespace zelov56 {
namespace {

ZeloFuncParamS Text(int32_t id, const std::string& text, int32_t status = 0) {
  return ZeloFuncParamS(id, text, status);
}

TEST(ZeloStore, CatalogueAndInquiryGroups) {
  CDrpParameter store;
  int count = 0;
  for (int32_t id = 0; id < 5000; ++id) count += store.Contains(id) ? 1 : 0;
  EXPECT_EQ(count, 378);
  for (int32_t id : {1005, 1056, 1086, 1117, 1600, 1602, 1623, 4001}) EXPECT_FALSE(store.Contains(id)) << id;
  EXPECT_EQ(CDrpParameter::GeneralIds().size(), 81u);
  EXPECT_EQ(CDrpParameter::LiveIds().size(), 100u);
  EXPECT_EQ(CDrpParameter::RecordIds().size(), 72u);
  EXPECT_EQ(CDrpParameter::PlayIds().size(), 85u);
  EXPECT_NO_THROW(store.EnableInqAll());  // every group names only ids the store holds
  EXPECT_NO_THROW(store.DisableInqGeneralInfo());
  EXPECT_NO_THROW(store.DisableInqLiveSettings());
  EXPECT_NO_THROW(store.EnableInqBlockCount());
  EXPECT_NO_THROW(store.EnableInqBlockStatus());
  const auto marked = store.MarkedIds();
  EXPECT_FALSE(marked.empty());
  EXPECT_TRUE(std::count(marked.begin(), marked.end(), 4004));
  EXPECT_FALSE(std::count(marked.begin(), marked.end(), 1801));
  try {
    store.SetInqEnable(1086, true);
    FAIL();
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.code, 19);
    EXPECT_EQ(e.message, "InqEnable not found ZeloFuncParam. id = 1086");
  }
  EXPECT_THROW(store.Find(9999), ZeloParamError);
  EXPECT_TRUE(store.Update(Text(9999, "x")));
}

// The time-stamp tables looked up by block: the records of that block in the table's order,
// the first three (two in the second table) into their slots and the rest appended.
TEST(ZeloStore, TimeStampsLookedUpByBlock) {
  CDrpParameter store;
  auto record = [](int32_t block, int32_t frame) {
    CWkTmsData r;
    r.block = block;
    r.frame = frame;
    r.valid = true;
    return r;
  };
  for (int32_t f : {10, 11, 12, 13, 14}) store.AddTimeStamp(false, record(f == 11 ? 2 : 1, f));
  store.AddTimeStamp(true, record(1, 20));
  store.AddTimeStamp(true, record(1, 21));
  store.AddTimeStamp(true, record(1, 22));

  CWkTmsData a, b, c;
  std::vector<CWkTmsData> rest;
  ASSERT_TRUE(store.LookupBlockStamps(1, a, b, c, &rest));
  EXPECT_EQ(a.frame, 10);
  EXPECT_EQ(b.frame, 12);
  EXPECT_EQ(c.frame, 13);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame, 14);
  EXPECT_EQ(store.GetTimeStamps().size(), 5u);  // the store keeps its records

  CWkTmsData d, e, untouched;
  untouched.frame = -7;
  EXPECT_TRUE(store.LookupBlockStamps(2, d, e, untouched, nullptr));
  EXPECT_EQ(d.frame, 11);
  EXPECT_EQ(untouched.frame, -7);  // only one record of block 2
  EXPECT_FALSE(store.LookupBlockStamps(3, d, e, untouched, nullptr));

  rest.clear();
  ASSERT_TRUE(store.LookupBlockStamps2(1, d, e, &rest));
  EXPECT_EQ(d.frame, 20);
  EXPECT_EQ(e.frame, 21);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].frame, 22);
  EXPECT_FALSE(store.LookupBlockStamps2(0, d, e, &rest));
}

TEST(ZeloStore, FrameSizesArriveAsACountAndRecords) {
  CDrpParameter store;
  store.Update(Text(4003, "1 2000 2000 32x24 32 24 32 24"));  // before any count: kept only
  EXPECT_EQ(store.Text(4003), "");
  store.Update(ZeloFuncParamL(4004, 3, 0));
  store.Update(Text(2002, "1"));
  const char* records[] = {"0 1000 1000 64x48 64 48 64 48", "1 1000 1000 64x48 64 48 64 48",
                           "2 2000 2000 32x24 32 24 32 24"};
  for (const char* r : records) store.Update(Text(4003, r));
  EXPECT_EQ(store.Text(4003), std::string(records[0]) + "," + records[1] + "," + records[2]);
  EXPECT_EQ(store.FszIndexForRate(2000), 2);
  EXPECT_EQ(store.FszIndexForSize(64, 48), 1);
  EXPECT_EQ(store.FszIndexForSize(32, 24), -1);  // not offered at the current rate

  // The current size in 14 pieces and in one.
  store.Update(Text(2002, "2 0 2000 32x24 32 24 16 12 a b c d e f"));
  EXPECT_EQ(store.Text(2502), "2000");
  EXPECT_EQ(store.Text(2503), "32x24");
  EXPECT_EQ(store.Text(2504), "32x24");
  EXPECT_EQ(store.Text(2506), "16x12");
  EXPECT_EQ(store.Text(2514), "FALSE");
  EXPECT_EQ(store.Text(2513), "f");
  store.Update(Text(2002, "7"));  // an index the table does not hold
  EXPECT_EQ(store.Text(2514), "FALSE");
  EXPECT_EQ(store.Text(2502), "");
  EXPECT_EQ(store.Text(2504), "0x0");
  store.Update(Text(2002, "0"));
  EXPECT_EQ(store.Text(2514), "TRUE");
  EXPECT_EQ(store.Text(2502), "1000");
}

TEST(ZeloStore, DerivedTextsListsAndAttentions) {
  CDrpParameter store;
  store.Update(Text(1053, "STOP STOP"));
  EXPECT_EQ(store.Text(1804), "STOP");
  store.Update(Text(1053, "ON ON"));
  EXPECT_EQ(store.Text(1804), "ALWAYS");

  store.Update(Text(1090, "A"));
  store.Update(Text(1090, "B", 4));
  EXPECT_EQ(store.Text(1090), "A");
  EXPECT_EQ(store.Find(1090).nStatus, 4);
  store.Update(Text(1090, "", 7));
  EXPECT_EQ(store.Text(1090), "A");
  EXPECT_EQ(store.Find(1090).nStatus, 7);

  store.Update(Text(1565, "2"));
  store.Update(Text(1566, "1 b"));
  store.Update(Text(1566, "1 again"));  // a repeated key keeps the first piece
  EXPECT_EQ(store.Text(1566), "");
  store.Update(Text(1566, "0 a"));
  EXPECT_EQ(store.Text(1566), "0 a/1 b/");
  store.Update(Text(1615, "2"));
  store.Update(Text(1616, "0 x"));
  store.Update(Text(1616, "0 y"));  // a repeated key keeps the last one
  store.Update(Text(1616, "1 z"));
  EXPECT_EQ(store.Text(1616), "2/0 y/1 z");

  // An attention with a frame position (bit 16), with and without a head in front.
  store.Update(Text(4005, "0000000000010000,10,20,abc,REC"));
  EXPECT_EQ(store.Text(1502), "REC");
  EXPECT_EQ(store.Text(3001), "10,20,abc");
  const CAttention withHead("3,00000000000A0000,1,2,t,VIEW");
  EXPECT_EQ(withHead.head, 3u);
  EXPECT_EQ(withHead.low, 0x20000u);  // bit 19 never survives
  EXPECT_EQ(withHead.mode, "VIEW");
  EXPECT_EQ(CAttention("1,2").low, 0u);
  // An attention answered with an error derives nothing: the mode stays.
  store.Update(Text(4005, "", 103));
  EXPECT_EQ(store.Text(1502), "REC");
  EXPECT_EQ(store.Find(4005).nStatus, 103);

  EXPECT_FALSE(store.IsChanged(Text(1502, "X")));
  EXPECT_TRUE(store.IsChanged(Text(3001, "10,20,abc")));
  EXPECT_FALSE(store.IsChanged(Text(2020, "")));
  EXPECT_TRUE(store.IsChanged(Text(2020, "3")));
  EXPECT_THROW(store.IsChanged(ZeloFuncParamL(2020, 3, 0)), ZeloParamError);

  store.SetModeWait();
  EXPECT_EQ(store.Text(1502), "WAIT");
  store.RestoreMode("");
  EXPECT_EQ(store.Text(1502), "REC");
}

// A failed reply (status other than 0 and -3) stores only its status, but the rules that read
// no value run for it in both builds: a block count that is no refusal (status 10 or 4) starts
// a new set of blocks. In the QV build every piece of the file list clears its inquiry mark.
TEST(ZeloStore, FailedRepliesRunTheRulesThatReadNoValue) {
  for (const DrpCatalogue* catalogue : {&DrpCatalogue::Wk(), &DrpCatalogue::Qv()}) {
    const bool qv = catalogue == &DrpCatalogue::Qv();
    SCOPED_TRACE(qv ? "QV" : "WK");
    struct Case {
      int32_t status;
      bool emptied;
    } cases[] = {{103, true}, {7, true}, {10, false}, {4, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.status);
      CDrpParameter store(*catalogue);
      store.Update(Text(3035, "1"));
      store.Update(Text(3015, "0 2024/01/02 03:04:05 000 0 999 0 999 0 999 COMP"));
      ASSERT_TRUE(store.IsCompleteInqBlockInfo());
      store.Update(Text(3035, "", c.status));
      EXPECT_EQ(store.Find(3035).nStatus, c.status);
      EXPECT_EQ(store.Text(3035), "1");  // the value stays
      EXPECT_EQ(store.BlockAt(0).recEnd == 999, !c.emptied);
    }
    CDrpParameter store(*catalogue);
    store.Update(Text(1565, "2"));
    store.SetInqEnable(1566, true);
    store.Update(Text(1566, "0 a"));
    EXPECT_EQ(store.Find(1566).nStatus, qv ? 0 : -1);
    store.SetInqEnable(1566, true);
    store.Update(Text(1566, "1 error", 103));  // adds nothing
    EXPECT_EQ(store.Find(1566).nStatus, qv ? 0 : 103);
    store.Update(Text(1566, "1 b"));
    EXPECT_EQ(store.Text(1566), "0 a/1 b/");
    try {
      store.Find(9999);
      FAIL();
    } catch (const ZeloParamError& e) {
      EXPECT_STREQ(e.file, "IF2TT\\DrpParam");
    }
  }
}

TEST(ZeloStore, BlockListsAndRanges) {
  CDrpParameter store;
  store.Update(Text(3035, "2"));
  store.Update(Text(3015, "0 2024/01/02 03:04:05 000 0 999 0 999 0 999 COMP"));
  EXPECT_EQ(store.Text(3015), "");  // not complete yet
  store.Update(Text(3015, "1 2024/01/02 03:04:06 000 1000 1999 1000 1999 1000 1999 NONE"));
  EXPECT_EQ(store.Text(3015),
            "2/0 2024/01/02 03:04:05 000 0..999/1 2024/01/02 03:04:06 000 1000..1999");
  EXPECT_EQ(store.Text(3501), "0");  // block 0 is in use
  EXPECT_FALSE(store.NoBlockInUse());

  store.SetPlayRange(-1, 50, 2000);
  EXPECT_EQ(store.BlockAt(0).playStart, 50);
  EXPECT_EQ(store.BlockAt(0).playEnd, 999);
  EXPECT_EQ(store.BlockAt(1).playStart, 1000);
  EXPECT_EQ(store.BlockAt(1).playEnd, 1999);
  store.SetPlayRange(-1, 3000, 4000);
  EXPECT_EQ(store.BlockAt(0).playStart, 0);
  EXPECT_EQ(store.BlockAt(0).playEnd, -1);

  // One block's range is written only for a multi-block recording.
  store.Update(Text(3038, "SINGLE"));
  store.Update(Text(3034, "1"));
  store.Update(Text(3012, "0 1 2"));
  EXPECT_EQ(store.Text(3012), "0 1 2");  // the received text itself
  store.Update(Text(3038, "MULTIM"));
  store.SetSaveRange(1, 1100, 1200);
  EXPECT_EQ(store.Text(3047), "1 1100 1200");

  store.Update(Text(3035, "0"));  // no blocks: every block map empties
  EXPECT_EQ(store.Text(3015), "0");
  store.ClearBlockInfo();
  EXPECT_EQ(store.Text(3012), "0 0 0");
  EXPECT_EQ(store.Text(3501), "1");
}

TEST(ZeloStore, FrameSizeTableRules) {
  FszTable t6;
  t6.SetModel("jdt6");
  t6.expectedCount = 5;
  const char* records[] = {"0 1000 1000 a 512 512 0 0", "1 1000 1000 a 512 400 0 0",
                           "2 1000 1000 a 512 512 0 0", "3 5000 5000 a 512 500 0 0",
                           "4 5000 5000 a 512 512 0 0"};
  for (const char* r : records) t6.Add(FszRecord(r));
  t6.SetCurrent(1);  // 512 x 400 at 1000 fps
  EXPECT_EQ(t6.selection[5000][512]->GetSelected(), 500);
  t6.SetCurrent(4);  // 512 x 512 at 5000 fps
  EXPECT_EQ(t6.selection[1000][512]->GetSelected(), 512);

  FszTable nearest;
  nearest.expectedCount = 4;
  for (const char* r : {"1 1000 a a 640 480 0 0", "2 2000 a a 600 480 0 0", "3 2000 a a 680 480 0 0",
                        "4 3000 a a 320 240 0 0"})
    nearest.Add(FszRecord(r));
  nearest.SetCurrent(1);
  EXPECT_EQ(nearest.IndexForRate(2000), 3);  // two widths at the same distance: the greater
  EXPECT_EQ(nearest.IndexForRate(9999), -1);
  EXPECT_EQ(nearest.FindIndex(1234, 640, 480), -1);
}

// The jdt4 coupling: a height above 480 chosen at a rate up to 5000 takes, at 2000 and every
// greater rate up to 5000 but the current one, the smallest height above 480 of each width; and
// leaving 5000 or more for a lower rate goes by the height chosen for width 640 at 5000.
TEST(ZeloStore, FrameSizeTableT4Rules) {
  // Rate -> width -> heights, each selector's heights its own (no two selectors shared).
  const std::vector<std::tuple<int, int, int>> sizes = {
      {1000, 640, 500}, {1000, 640, 600},                                      // 1, 2
      {2000, 640, 490}, {2000, 640, 600}, {2000, 800, 480}, {2000, 800, 520},  // 3 to 6
      {2000, 800, 560}, {3000, 640, 480}, {3000, 640, 600},                    // 7 to 9
      {4000, 640, 470}, {4000, 640, 544}, {4000, 640, 600},                    // 10 to 12
      {5000, 640, 400}, {5000, 640, 480}, {5000, 640, 620}, {5000, 800, 490},  // 13 to 16
      {6000, 640, 510}, {6000, 640, 600}};                                     // 17, 18
  const auto table = [&](const std::string& model, bool with2000) {
    auto t = std::make_unique<FszTable>();
    t->SetModel(model);
    std::vector<std::string> texts;
    for (const auto& [rate, width, height] : sizes)
      if (with2000 || rate != 2000)
        texts.push_back(std::to_string(texts.size() + 1) + " " + std::to_string(rate) + " a a " +
                        std::to_string(width) + " " + std::to_string(height) + " 0 0");
    t->expectedCount = static_cast<uint32_t>(texts.size());
    for (const std::string& text : texts) t->Add(FszRecord(text));
    return t;
  };
  using Heights = std::map<std::pair<int, int>, int>;  // (rate, width) -> selected height
  const auto selected = [](FszTable& t) {
    Heights h;
    for (auto& [rate, widths] : t.selection)
      for (auto& [width, selector] : widths) h[{rate, width}] = selector->GetSelected();
    return h;
  };
  const auto chosen = [&](FszTable& t, int rate, int width, int height) {
    for (const auto& [index, r] : t.records)
      if (static_cast<int>(r.rate) == rate && static_cast<int>(r.width) == width &&
          static_cast<int>(r.height) == height)
        t.SetCurrent(index);
  };
  struct Case {
    const char* name;
    const char* model;
    bool with2000;
    std::tuple<int, int, int> choice;  // rate, width, height chosen
    Heights expected;                  // the selections that differ from each selector's greatest height
  };
  const Case cases[] = {
      // 600 at 3000: the other rates take 600 where offered, then 2000 to 5000 but 3000 their
      // smallest height above 480 (5000's 640 selector has 620; 1000 and 6000 keep the 600).
      {"above 480 at 3000", "jdt4", true, {3000, 640, 600},
       {{{2000, 640}, 490}, {{2000, 800}, 520}, {{4000, 640}, 544}}},
      {"at 5000 itself", "jdt4", true, {5000, 640, 620},
       {{{2000, 640}, 490}, {{2000, 800}, 520}, {{4000, 640}, 544}}},
      {"another model", "jdt5", true, {3000, 640, 600}, {}},
      {"480 is not above 480", "jdt4", true, {3000, 640, 480}, {{{3000, 640}, 480}, {{5000, 640}, 480}}},
      {"above 5000", "jdt4", true, {6000, 640, 600}, {}},
      {"no rate 2000", "jdt4", false, {3000, 640, 600}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = table(c.model, c.with2000);
    Heights expected = selected(*t);  // the greatest heights after the build
    const auto [rate, width, height] = c.choice;
    // The chosen height goes to every selector of that width which offers it.
    for (auto& [key, h] : expected)
      if (key.second == width && t->selection[key.first][width]->heights.count(height)) h = height;
    for (const auto& [key, h] : c.expected) expected[key] = h;
    chosen(*t, rate, width, height);
    EXPECT_EQ(selected(*t), expected);
  }

  // From 5000 to a lower rate: a height above 480 for width 640 at 5000 takes the new rate's
  // smallest width above 640 (the nearest width would be 640); 480 or less takes width 640.
  auto t = table("jdt4", true);
  chosen(*t, 5000, 640, 620);
  EXPECT_EQ(t->IndexForRate(2000), 6);  // 800 x 520 at 2000
  EXPECT_EQ(t->IndexForRate(3000), -1);  // 3000 offers no width above 640
  chosen(*t, 5000, 640, 480);
  EXPECT_EQ(t->IndexForRate(2000), 3);  // 640 x 490, its height left by the choice of 620
  auto other = table("jdt5", true);
  chosen(*other, 5000, 640, 620);
  EXPECT_EQ(other->IndexForRate(2000), 4);  // the nearest width, 640 x 600
}

TEST(ZeloStore, FramePositionsAndInquiryLists) {
  EXPECT_EQ(ScaleUp(10, 1000, 250), 40);
  EXPECT_EQ(ScaleUp(-10, 1000, 250), -40);
  EXPECT_EQ(ScaleDown(40, 1000, 250), 10);
  EXPECT_EQ(ScaleDown(43, 1000, 250), 10);
  EXPECT_EQ(ScaleDown(44, 1000, 250), 11);
  EXPECT_EQ(ScaleUp(7, 1000, 0), 7);
  EXPECT_EQ(ScaleUp(7, 1000, 5000), 7);

  int32_t number = 0;
  auto next = [&] { return ++number; };
  CTtCmdAllManage list;
  EXPECT_TRUE(list.AllAnswered());
  EXPECT_EQ(list.RunResult(), 0);
  list.AddInquiry(1502, next);
  list.AddInquiry(1502, next);
  EXPECT_EQ(list.size(), 1u);
  list.AddInquiryAlways(4003, next, 0);
  list.AddInquiryAlways(4003, next, 1);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.back().nArg, 1);
  EXPECT_FALSE(list.AllAnswered());
  std::vector<ZeloFuncParam> expired;
  list.front().dwTime = 0;  // never timed out
  EXPECT_TRUE(list.CheckTimeouts(0x7FFFFFFF, expired));
  auto it = list.begin();
  (it++)->nStatus = 4;
  (it++)->nStatus = 0;
  it->nStatus = 7;
  EXPECT_EQ(list.RunResult(), 22);
  ZeloFuncParam answer;
  EXPECT_FALSE(list.GetAnswer(1502, answer));  // the first entry of the id failed
  EXPECT_TRUE(list.GetAnswer(4003, answer));
  it->nStatus = 0;
  EXPECT_EQ(list.RunResult(), 4);
}

}  // namespace
}  // namespace zelov56
