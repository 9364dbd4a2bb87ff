#include "zelov56/RMC/RmcRules.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ulvolib/Utility/TextListUtil.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/IF2TT/DrpParam.h"

namespace zelov56 {

namespace {

// A camera's list counts are bounded before they add entries.
constexpr int32_t kMaxListCount = 1024;

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  ulvo::SplitString(text, ' ', words, false);
  return words;
}

int32_t Bounded(long value) { return static_cast<int32_t>(std::clamp<long>(value, 0, kMaxListCount)); }

RmcRules MakeWk() {
  RmcRules r;
  r.alwaysSentIds = {1616, 1660, 1670, 1672, 1675, 1676, 1681, 2093, 3015, 3046,
                     3070, 3093, 3095, 3096, 4002, 4003};
  r.followUps = {{3035, {3015, 3096, 3046, 3095}, 0, false},
                 {1565, {1566}, 0, false},
                 {1615, {1616}, 0, false},
                 {3032, {3046, 3095}, 1, true}};
  r.attentionRows = {{0x10, 0, 1},        {0x20, 0, 2},        {0x40, 0, 3},         {0x80, 0, 4},
                     {0x100, 0, 5},       {0x200, 0, 6},       {0x400, 0, 7},        {0x800, 0, 8},
                     {0x1000, 0, 9},      {0x2000, 0, 10},     {0x4000, 0, 11},      {0x8000, 0, 12},
                     {0x40000, 0, 13},    {0x100000, 0, 14},   {0x200000, 0, 15},    {0, 0x4, 23},
                     {0, 0x2, 24},        {0x400000, 0, 16},   {0x800000, 0, 17},    {0x8000000, 0, 20},
                     {0x10000000, 0, 19}, {0x40000000, 0, 21}, {0x4000000, 0, 18},   {0, 0x1, 22},
                     {0, 0x8, 25},        {0, 0x10, 26}};
  return r;
}

// What the heads of a QV head group share: the general and live settings (without a few that
// are each head's own) and the frame-size and camera-information values.
bool QvGroupShared(int32_t id) {
  if (id == 1002 || id == 2005 || id == 2034 || id == 2036 || id == 2038 || id == 3073 || id == 4003 || id == 4004)
    return true;
  if (id >= 1004 && id <= 1020) return true;
  if (id >= 1022 && id <= 1026) return true;
  if (id >= 1028 && id <= 1033) return true;
  if (id >= 1035 && id <= 1054) return true;
  if (id >= 1056 && id <= 1089) return id != 1064 && id != 1087;
  if (id >= 1091 && id <= 1504) return true;
  if (id >= 1506 && id <= 1998) return id != 1538 && id != 1539;
  return false;
}

RmcRules MakeQv() {
  RmcRules r;
  r.alwaysSentIds = {3015, 3046, 3070, 4002, 4003};
  r.followUps = {{3035, {3015, 3046}, 0, false}, {1565, {1566}, 0, false}, {3032, {3046}, 1, true}};
  r.attentionRows = {{0x10, 0, 1},     {0x20, 0, 2},      {0x40, 0, 3},       {0x80, 0, 4},
                     {0x100, 0, 5},    {0x200, 0, 6},     {0x400, 0, 7},      {0x800, 0, 8},
                     {0x1000, 0, 9},   {0x2000, 0, 10},   {0x4000, 0, 11},    {0x8000, 0, 12},
                     {0x40000, 0, 13}, {0x100000, 0, 14}, {0x200000, 0, 15},  {0x400000, 0, 16},
                     {0x800000, 0, 17}, {0x4000000, 0, 18}};
  r.burstEventMethodsOnly = true;
  r.qvPlan = true;
  r.multiAttentionAtStart = true;
  r.exposureModeMarker = true;
  r.groupShared = QvGroupShared;
  return r;
}

}  // namespace

const RmcRules& RmcRules::Wk() {
  static const RmcRules rules = MakeWk();
  return rules;
}

const RmcRules& RmcRules::Qv() {
  static const RmcRules rules = MakeQv();
  return rules;
}

QvPlanModel QvPlanModelOf(const std::string& device, bool multiAttention) {
  if (device == "DA2_") return QvPlanModel::DA2;
  if (device == "qv8 " || device == "qv8f") return QvPlanModel::DA8;
  if (device == "qv5 " || device == "qv5f" || multiAttention) return QvPlanModel::DE5;
  return QvPlanModel::Other;
}

bool CTtCmdAllManage::Complete(const ZeloFuncParam& value, const NextNumber& next, const RmcRules& rules) {
  return CompleteListItem(*this, value, next, rules);
}

bool CompleteListItem(CTtCmdAllManage& list, const ZeloFuncParam& value,
                      const CTtCmdAllManage::NextNumber& next, const RmcRules& rules) {
  bool taken = false;
  for (ZeloFuncParam& e : list) {
    if (e.nParamID != value.nParamID || e.nSeqNo != value.nSeqNo || (e.nStatus != -2 && e.nStatus != -3))
      continue;
    const int16_t index = e.nArg;
    const std::string name = e.strValue2;
    e = value;
    e.nArg = index;
    e.strValue2 = name;
    taken = true;
    break;
  }
  if (!taken || value.nStatus != 0) return taken;
  switch (value.nParamID) {
    case 4001: {
      const auto pieces = Words(value.strValue);
      for (size_t i = 1; i < pieces.size() && i <= kMaxListCount; ++i)
        list.AddInquiryAlways(4002, next, std::atoi(pieces[i].c_str()));
      return true;
    }
    case 4004:
      for (int32_t i = 0; i < Bounded(value.lValue); ++i) list.AddInquiryAlways(4003, next, i);
      return true;
    default:
      break;
  }
  for (const ListFollowUp& f : rules.followUps) {
    if (f.answered != value.nParamID) continue;
    const int32_t count = f.countsFields ? Bounded(static_cast<long>(Words(value.strValue).size()))
                                         : Bounded(std::atol(value.strValue.c_str()));
    for (int32_t j = 0; j < count; ++j)
      for (int32_t id : f.ids) list.AddInquiryAlways(id, next, j + f.firstIndex);
  }
  return true;
}

std::vector<std::pair<int32_t, int32_t>> AttentionEvents(uint32_t L, uint32_t H, const RmcRules& rules) {
  std::vector<std::pair<int32_t, int32_t>> events;
  if (L == 0 && H == 0) return events;
  if (L & 0x2) events.emplace_back(0, kNoticeArmStarted);
  if (L & 0x4) events.emplace_back(0, kNoticeRecStarted);
  if (L & 0x10000) events.emplace_back(3001, kNoticeParameterChanged);
  if (L & 0x8) events.emplace_back(0, kNoticeRecEnded);
  if (L & 0x1) events.emplace_back(1502, kNoticeParameterChanged);
  for (const AttentionRow& row : rules.attentionRows)
    if ((L & row.low) || (H & row.high)) events.emplace_back(row.row, kNoticeAttentionInqEnd);
  return events;
}

void PlanQvInquiry(InquiryPlan& p) {
  CDrpParameter& store = p.store;
  p.list.clear();
  // The DE-5 rows also hold for another model while the multiple-attention flag is set; where
  // the rows name DA2, else DA-8, else DE-5, the first model that applies wins.
  const bool da2 = p.model == QvPlanModel::DA2, da8 = p.model == QvPlanModel::DA8;
  const bool de5 = p.model == QvPlanModel::DE5 || p.multiAttention;
  auto mark = [&](std::initializer_list<int32_t> ids, bool on = true) {
    for (int32_t id : ids) store.SetInqEnable(id, on);
  };
  auto range = [&](int32_t from, int32_t to) {
    for (int32_t id = from; id <= to; ++id) store.SetInqEnable(id, true);
  };
  auto add = [&](std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) p.list.AddInquiry(id, p.next);
  };
  // DA2 marks, else DA-8 marks, else DE-5 marks.
  auto byModel = [&](const std::function<void()>& a, const std::function<void()>& b, const std::function<void()>& c) {
    if (da2) a();
    else if (da8) b();
    else if (de5) c();
  };
  switch (p.kind) {
    case 0:
      store.EnableInqAll();
      byModel([&] { mark({1086, 1101, 1570, 1571, 1567, 1569, 1565, 2066, 3066}); },
              [&] {
                mark({1105, 1107});
                range(3074, 3081);
                range(2074, 2081);
              },
              [&] {
                mark({1070, 1100, 1103, 1104, 1564, 1573, 2067, 3073});
                if (!p.firstOfGroup) {
                  store.DisableInqGeneralInfo();
                  store.DisableInqLiveSettings();
                  mark({4004, 4003, 2034, 2038, 2005, 2036, 3073}, false);
                }
              });
      break;
    case 1:
      store.EnableInqPlayAll();
      byModel([&] { mark({3066}); }, [&] { range(3074, 3081); },
              [&] {
                mark({1573, 3073});
                if (!p.firstOfGroup) mark({3073}, false);
              });
      break;
    case 2:
      store.EnableInqBlockCount();
      break;
    case 3:
      store.EnableInqAttention(p.multiAttention);
      break;
    case 4: {
      const uint32_t L = p.low & static_cast<uint32_t>(p.attentionMask);
      const auto playMarks = [&] {
        byModel([&] { mark({3066}); }, [&] { range(3074, 3081); }, [&] { mark({1573, 3073}); });
      };
      if (L & 0x2) {
        add({2500, 3500});
        store.EnableInqBlockCount();
        if (de5) mark({1573});
      }
      if (L & 0x8) {
        add({2500, 3500, 1505, 2004});
        store.EnableInqPlayAll();
        byModel([&] {
                  mark({3066});
                  add({1567, 1565});
                },
                [&] { range(3074, 3081); }, [&] { mark({1573, 3073}); });
      }
      if (L & 0x20) {
        add({1069, 1021, 2500, 3500, 2002, 2006, 1563});
        if (da2) add({1567});
        store.EnableInqBlockStatus();
        if (de5) mark({1573, 3073});
      }
      if (L & 0x40) {
        add({2500, 2004, 1079});
        if (da2) {
          add({1064});
          store.EnableInqRecordAll(false);
          mark({2066});
        }
      }
      if (L & 0x80) {
        add({3500, 1505});
        store.EnableInqPlayAll();
        playMarks();
      }
      if (L & 0x10) {
        add({1079, 1064, 2002, 2026, 2033, 2006, 2054, 4003, 2034, 2038, 2055, 2060});
        if (da2) add({2066});
        if (da8) range(2078, 2081);
      }
      if (L & 0x100) add({2021});
      if (L & 0x200) add({1538});
      if (L & 0x400) {
        store.EnableInqGeneral();
        byModel([&] { mark({1086, 1101}); }, [&] { mark({1105, 1107}); },
                [&] {
                  mark({1070, 1100, 1103, 1104});
                  if (!p.firstOfGroup) store.DisableInqGeneralInfo();
                });
      }
      if (L & 0x800) {
        store.EnableInqLive();
        if (da2) mark({1567, 1569, 1570, 1571, 1565});
        if (de5) {
          mark({1564, 1573});
          if (!p.firstOfGroup) store.DisableInqLiveSettings();
        }
      }
      if (L & 0x1000) store.EnableInqRecordImage();
      const auto recordMarks = [&] {
        byModel([&] { mark({2066}); }, [&] { range(2074, 2081); }, [&] { mark({2067}); });
      };
      if (L & 0x2000) {
        store.EnableInqRecord(false);
        recordMarks();
      }
      if (L & 0x4000) store.EnableInqPlayImage();
      if (L & 0x8000) {
        store.EnableInqPlay();
        byModel([&] { mark({3066}); }, [&] { range(3074, 3081); }, [&] { mark({3073}); });
      }
      if (L & 0x20000) add({1543});
      if (L & 0x40000) {
        add({1065, 1097, 2026, 2033});
        if (da2) add({2066});
        if (de5) add({2067});
      }
      if (L & 0x100000) store.EnableInqBlockStatus();
      if (L & 0x200000) add({1090});
      if (L & 0x400000) add({1003, 1078});
      if (L & 0x800000) {
        add({1539});
        if (da2) add({1568, 1567, 1565});
      }
      if (L & 0x80000000u) add({4001});
      if (L & 0x4000000) {
        add({1064, 1065});
        store.EnableInqRecordImage();
        store.EnableInqRecord(true);
        recordMarks();
      }
      break;
    }
    default:
      break;
  }
  for (int32_t id : store.MarkedIds()) p.list.AddInquiry(id, p.next);
}

}  // namespace zelov56
