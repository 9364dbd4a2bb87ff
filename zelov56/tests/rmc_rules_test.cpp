// The command channel's list rules of both families: taking answers into the inquiry list with
// their follow-up inquiries, time-outs, the attention events, and the QV cameras' inquiry plans
// by kind, camera model and attention bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "zelov56/API/ZeloResp.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/RMC/RmcRules.h"
#include "zelov56/Util/Tick.h"

namespace zelov56 {
namespace {

using Ids = std::vector<std::pair<int32_t, int16_t>>;  // (id, index) of the list's items

Ids Items(const CTtCmdAllManage& list) {
  Ids items;
  for (const ZeloFuncParam& e : list) items.emplace_back(e.nParamID, e.nArg);
  return items;
}

struct Numbers {
  int32_t n = 100;
  CTtCmdAllManage::NextNumber Next() {
    return [this] { return ++n; };
  }
};

TEST(ZeloRmcRules, AnswersTakenIntoTheListWithTheirFollowUps) {
  Numbers numbers;
  auto next = numbers.Next();
  struct Row {
    const char* name;
    const RmcRules& rules;
    ZeloFuncParam answer;
    bool taken;
    Ids added;  // after the item itself
  } rows[] = {
      {"a foreign request number changes nothing", RmcRules::Qv(), ZeloFuncParamS(3035, "2", 0, 999), false, {}},
      {"QV 3035 \"2\": block information and recording times per block", RmcRules::Qv(),
       ZeloFuncParamS(3035, "2", 0, 101), true, {{3015, 0}, {3046, 0}, {3015, 1}, {3046, 1}}},
      {"WK 3035 \"1\": its four per block", RmcRules::Wk(), ZeloFuncParamS(3035, "1", 0, 101), true,
       {{3015, 0}, {3096, 0}, {3046, 0}, {3095, 0}}},
      {"QV 3032 adds recording times from index 1, one per event frame", RmcRules::Qv(),
       ZeloFuncParamS(3032, "10 20", 0, 101), true, {{3046, 1}, {3046, 2}}},
      {"QV has no 1615 list", RmcRules::Qv(), ZeloFuncParamS(1615, "2", 0, 101), true, {}},
      {"R_NFSZ 2: two frame sizes", RmcRules::Qv(), ZeloFuncParamL(4004, 2, 0, 101), true, {{4003, 0}, {4003, 1}}},
      {"L_WARNING_LIST: the warnings after the count", RmcRules::Qv(), ZeloFuncParamS(4001, "2 7 9", 0, 101),
       true, {{4002, 7}, {4002, 9}}},
      {"a failed answer adds nothing", RmcRules::Qv(), ZeloFuncParamS(3035, "2", 104, 101), true, {}},
      {"a count beyond the bound is cut", RmcRules::Qv(), ZeloFuncParamS(1565, "999999", 0, 101), true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CTtCmdAllManage list;
    numbers.n = 100;
    ZeloFuncParamS item(row.answer.nParamID, "", -2, next());  // request 101, in flight
    item.nArg = 5;
    item.strValue2 = "CMD";
    list.push_back(item);
    list.push_back(ZeloFuncParamS(1017, "", -2, 300));  // an unrelated item in flight
    EXPECT_EQ(CompleteListItem(list, row.answer, next, row.rules), row.taken);
    const ZeloFuncParam& first = list.front();
    if (!row.taken) {
      EXPECT_EQ(first.nStatus, -2);
      EXPECT_EQ(list.size(), 2u);
      continue;
    }
    EXPECT_EQ(first.nStatus, row.answer.nStatus);
    EXPECT_EQ(first.nArg, 5);  // the index and command name stay
    EXPECT_EQ(first.strValue2, "CMD");
    Ids added = Items(list);
    added.erase(added.begin(), added.begin() + 2);
    if (std::string(row.name).find("beyond") != std::string::npos)
      EXPECT_EQ(added.size(), 1024u);
    else
      EXPECT_EQ(added, row.added);
  }
}

TEST(ZeloRmcRules, ListTimeoutsSkipItemsWithoutCreationTick) {
  CTtCmdAllManage list;
  ZeloFuncParamS old(1017, "", -2, 1), never(1018, "", -1, 2), answered(1021, "x", 0, 3);
  old.dwTime = GetTickCount() - 5000;
  never.dwTime = 0;
  answered.dwTime = GetTickCount() - 5000;
  for (auto* e : {&old, &never, &answered}) list.push_back(*e);
  std::vector<ZeloFuncParam> expired;
  EXPECT_FALSE(list.CheckTimeouts(1000, expired));
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_EQ(expired[0].nParamID, 1017);
  EXPECT_EQ(list.RunResult(), 22);
}

TEST(ZeloRmcRules, AttentionFlagsBecomeEventsInOrder) {
  using Events = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(AttentionEvents(0, 0, RmcRules::Qv()), Events{});
  EXPECT_EQ(AttentionEvents(0x2000 | 0x4, 0, RmcRules::Qv()),
            (Events{{0, kNoticeRecStarted}, {10, kNoticeAttentionInqEnd}}));
  EXPECT_EQ(AttentionEvents(0x1 | 0x2 | 0x8 | 0x10000, 0, RmcRules::Qv()),
            (Events{{0, kNoticeArmStarted}, {3001, kNoticeParameterChanged}, {0, kNoticeRecEnded},
                    {1502, kNoticeParameterChanged}}));
  // Every QV row in the low word; the high word and the WK-only bits report nothing.
  EXPECT_EQ(RmcRules::Qv().attentionRows.size(), 18u);
  const Events all = AttentionEvents(0xFFFFFFFF, 0xFFFFFFFF, RmcRules::Qv());
  std::vector<int32_t> rows;
  for (const auto& [id, code] : all)
    if (code == kNoticeAttentionInqEnd) rows.push_back(id);
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(AttentionEvents(0, 0x4, RmcRules::Qv()), Events{});
  EXPECT_EQ(AttentionEvents(0, 0x4, RmcRules::Wk()), (Events{{23, kNoticeAttentionInqEnd}}));
}

// ---- QV inquiry plans ----

struct Plan {
  CDrpParameter store{DrpCatalogue::Qv()};
  CTtCmdAllManage list;
  Numbers numbers;

  std::vector<int32_t> Run(int kind, QvPlanModel model, uint32_t low = 0, bool first = true,
                           uint64_t mask = ~uint64_t{0}, bool multi = false) {
    InquiryPlan p{store, list, numbers.Next()};
    p.kind = kind;
    p.model = model;
    p.low = low;
    p.firstOfGroup = first;
    p.attentionMask = mask;
    p.multiAttention = multi;
    PlanQvInquiry(p);
    std::vector<int32_t> ids;
    for (const ZeloFuncParam& e : list) ids.push_back(e.nParamID);
    return ids;
  }
};

bool Has(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST(ZeloRmcRules, QvModelsByDeviceType) {
  EXPECT_EQ(QvPlanModelOf("DA2_", false), QvPlanModel::DA2);
  EXPECT_EQ(QvPlanModelOf("qv5 ", false), QvPlanModel::DE5);
  EXPECT_EQ(QvPlanModelOf("qv5f", false), QvPlanModel::DE5);
  EXPECT_EQ(QvPlanModelOf("qv8 ", false), QvPlanModel::DA8);
  EXPECT_EQ(QvPlanModelOf("qv8f", true), QvPlanModel::DA8);  // a DA-8 stays one with the flag set
  EXPECT_EQ(QvPlanModelOf("DA2_", true), QvPlanModel::DA2);
  EXPECT_EQ(QvPlanModelOf("qv1 ", true), QvPlanModel::DE5);   // the multiple-attention flag makes a DE-5
  EXPECT_EQ(QvPlanModelOf("qv1 ", false), QvPlanModel::Other);
}

TEST(ZeloRmcRules, InquireAllOfEachModelAsksForItsOwnSet) {
  const std::vector<int32_t> groupShared = {4004, 4003, 2034, 2038, 2005, 2036, 3073};
  // The DE-5's first head of a group asks for the shared values, a second head does not.
  {
    Plan first;
    const auto ids = first.Run(0, QvPlanModel::DE5);
    for (int32_t id : {4004, 2034, 2038, 2005, 2036, 3073, 1070, 1100, 1103, 1104, 1564, 1573, 2067})
      EXPECT_TRUE(Has(ids, id)) << id;
    EXPECT_FALSE(Has(ids, 4003));  // a full inquire-all asks for the frame-size count
    Plan second;
    const auto other = second.Run(0, QvPlanModel::DE5, 0, false);
    for (int32_t id : groupShared) EXPECT_FALSE(Has(other, id)) << id;
    EXPECT_FALSE(Has(other, 1017));   // the general settings
    EXPECT_FALSE(Has(other, 1543));   // and the live settings are the first head's
    EXPECT_TRUE(Has(other, 2026));
  }
  struct Row {
    QvPlanModel model;
    std::vector<int32_t> own, notAsked;
  } rows[] = {
      {QvPlanModel::DA2, {1086, 1101, 1570, 1571, 1567, 1569, 1565, 2066, 3066}, {1105, 3074, 2074, 1070, 2067}},
      {QvPlanModel::DA8, {1105, 1107, 3074, 3081, 2074, 2081}, {1086, 3066, 2066, 1070, 2067}},
      {QvPlanModel::Other, {}, {1086, 1105, 1070, 3066, 3074, 2067, 3073}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.model));
    Plan plan;
    const auto ids = plan.Run(0, row.model);
    for (int32_t id : row.own) EXPECT_TRUE(Has(ids, id)) << id;
    for (int32_t id : row.notAsked) EXPECT_FALSE(Has(ids, id)) << id;
    EXPECT_TRUE(Has(ids, 1017));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));  // catalogue order
  }
}

TEST(ZeloRmcRules, AttentionPlansByBit) {
  {
    Plan plan;  // a DA2 recording has ended: its file list and the play groups
    const auto ids = plan.Run(4, QvPlanModel::DA2, 0x8);
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 6),
              (std::vector<int32_t>{2500, 3500, 1505, 2004, 1567, 1565}));
    EXPECT_TRUE(Has(ids, 3066));
    EXPECT_TRUE(Has(ids, 3002));  // the play group
    EXPECT_FALSE(Has(ids, 3073));
  }
  {
    Plan plan;
    const auto ids = plan.Run(4, QvPlanModel::DE5, 0x8);
    EXPECT_TRUE(Has(ids, 1573));
    EXPECT_TRUE(Has(ids, 3073));
    EXPECT_FALSE(Has(ids, 1567));
  }
  {
    Plan plan;  // the recording settings: R group without a frame-size reload
    const auto ids = plan.Run(4, QvPlanModel::DA8, 0x2000);
    EXPECT_TRUE(Has(ids, 4003));
    EXPECT_FALSE(Has(ids, 4004));
    EXPECT_TRUE(Has(ids, 2074));
    EXPECT_TRUE(Has(ids, 2081));
    Plan reload;
    const auto again = reload.Run(4, QvPlanModel::DA8, 0x4000000);
    EXPECT_TRUE(Has(again, 4004));
    EXPECT_TRUE(Has(again, 1064));
    EXPECT_TRUE(Has(again, 2074));
  }
  {
    // A DA-8 polled for multiple attentions: the DA-8 marks where the rows choose one model, and
    // also the rows that name the DE-5 alone.
    Plan plan;
    const auto ids = plan.Run(4, QvPlanModel::DA8, 0x8 | 0x2, true, ~uint64_t{0}, true);
    EXPECT_TRUE(Has(ids, 3074));
    EXPECT_TRUE(Has(ids, 1573));  // 0x2's DE-5 mark
    EXPECT_FALSE(Has(ids, 3073));  // 0x8's DE-5 marks are the else branch
    Plan all;
    const auto full = all.Run(0, QvPlanModel::DA8, 0, false, ~uint64_t{0}, true);
    EXPECT_TRUE(Has(full, 1105));
    EXPECT_FALSE(Has(full, 1070));
  }
  {
    Plan plan;  // masked off: only what the catalogue had marked before
    plan.store.SetInqEnable(1021, true);
    EXPECT_EQ(plan.Run(4, QvPlanModel::DE5, 0xFFFFFFFF, true, 0), (std::vector<int32_t>{1021}));
  }
  {
    Plan poll;
    EXPECT_EQ(poll.Run(3, QvPlanModel::DE5, 0, true, ~uint64_t{0}, true), (std::vector<int32_t>{4006}));
    Plan single;
    EXPECT_EQ(single.Run(3, QvPlanModel::DE5), (std::vector<int32_t>{4005}));
  }
}

}  // namespace
}  // namespace zelov56
