// The command channel's list runs: the initial mode inquiry, the poll, the inquire-all (with
// its attention-driven kind and its time-stamp phase) and the time-stamp inquiry before a
// conversion save.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ulvolib/Utility/TextListUtil.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/RMC/RmcRules.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {


std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  ulvo::SplitString(text, ' ', words, false);
  return words;
}


bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The ids whose inquiries carry arguments: always sent, even when their command was sent.
bool AlwaysSent(int32_t id, const RmcRules& rules) {
  return std::find(rules.alwaysSentIds.begin(), rules.alwaysSentIds.end(), id) != rules.alwaysSentIds.end();
}

}  // namespace

// ---- building ----

const RmcRules& CRmc::Rules() const { return *node->Config().rmcRules; }

CWkTmsData CRmc::StampRecord(const std::string& answer) const {
  // The QV cameras' stamp is read into its fixed 32-byte record.
  if (node->Config().timeStampRecordBytes == kQvTmsBytes) return TmsReplyRecord(answer).Stored();
  return CWkTmsData(answer);
}

bool CRmc::IsNewInBatch(const std::string& name, const std::string& text) const {
  // Whole names are compared: a name inside a longer one is no repeat.
  for (const std::string& word : Words(text))
    if (word == name) return false;
  return true;
}

void CRmc::MakeTmsDatInquiry(ZeloFuncParam& out, const std::string& text, int32_t block,
                             int32_t frame, int32_t seqNo) const {
  char value[160];
  std::snprintf(value, sizeof value, "%s %d %ld", text.c_str(), block, static_cast<long>(frame));
  out = ZeloFuncParamS(3070, value, -1, seqNo);
}

bool CRmc::BuildInquiryList(int position, int kind, uint32_t low, uint32_t high, bool firstOfKey) {
  list.clear();
  CDrpParameter& store = *node->GetNode(position);
  if (Rules().qvPlan) {
    InquiryPlan plan{store, list, [this] { return node->NextRequestNumber(); }};
    plan.kind = kind;
    plan.low = low;
    plan.high = high;
    plan.firstOfGroup = firstOfKey;
    plan.multiAttention = multiAttention;
    plan.model = QvPlanModelOf(node->connectRecord.strDevType, multiAttention);
    plan.attentionMask = (uint64_t{node->attentionMask[1]} << 32) | node->attentionMask[0];
    PlanQvInquiry(plan);
    for (ZeloFuncParam& e : list) e.nCamHead = position + 1;
    MarkBatch();
    return !list.empty();
  }
  const std::string device = DeviceClass();
  const bool da2 = device == "DA2", qv5 = device == "QV5";
  auto next = [this] { return node->NextRequestNumber(); };
  // Marks only what the store holds (a mark for an id it lacks would fail the whole list).
  auto mark = [&](std::initializer_list<int32_t> ids, bool on = true) {
    for (int32_t id : ids)
      if (store.Contains(id)) store.SetInqEnable(id, on);
  };
  auto add = [&](std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) list.AddInquiry(id, next);
  };
  switch (kind) {
    case 0:
      store.EnableInqAll();
      if (da2) {
        mark({1086, 1570, 1571, 1567, 1569, 1565, 2066, 3066});
      } else if (qv5) {
        mark({1070, 1100, 1103, 1104, 1564, 1573, 2067, 3073});
        if (!firstOfKey) {
          store.DisableInqGeneralInfo();
          store.DisableInqLiveSettings();
          mark({4004, 4003, 2034, 2038, 2005, 2036, 3073}, false);
        }
      }
      break;
    case 1:
      store.EnableInqPlayAll();
      if (da2) mark({3066});
      else if (qv5) {
        mark({1573, 3073});
        if (!firstOfKey) mark({3073}, false);
      }
      break;
    case 2:
      store.EnableInqBlockCount();
      break;
    case 3:
      store.EnableInqAttention(false);
      break;
    case 4: {
      const uint32_t L = low & node->attentionMask[0];
      const uint32_t H = high & node->attentionMask[1];
      if (L & 0x2) {
        add({2500, 3500});
        store.EnableInqBlockCount();
        if (qv5) mark({1573});
      }
      if (L & 0x8) {
        add({2500, 3500, 1137, 1138, 1505});
        if (qv5) mark({1573});
        add({2004});
        store.EnableInqPlayAll();
        if (da2) {
          mark({3066});
          add({1567, 1565});
        }
      }
      if (L & 0x20) {
        add({1069, 1021, 2500, 3500, 2002, 2006, 1134, 1135, 1137, 1138});
        store.EnableInqBlockStatus();
        add({1563, 1658, 1664, 1677});
        if (da2) add({1567});
        if (qv5) mark({1573, 3073});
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
        if (da2) mark({3066});
        else if (qv5) mark({1573, 3073});
      }
      if (L & 0x10) {
        add({1079, 1064, 2002, 2026, 2033, 2006, 2054});
        list.AddInquiryAlways(4003, next, 0);
        list.AddInquiryAlways(4003, next, 1);
        add({2034, 2038, 2055, 2060, 2109, 2111, 2113, 2085, 2107, 2118});
        mark({2078, 2079, 2080, 2081, 2092, 2102});
        if (da2) add({2066});
      }
      if (L & 0x100) add({2021});
      if (L & 0x200) add({1538});
      if (L & 0x400) {
        store.EnableInqGeneral();
        if (da2) mark({1086});
        else if (qv5) {
          mark({1070, 1100, 1103, 1104});
          if (!firstOfKey) store.DisableInqGeneralInfo();
        }
      }
      if (L & 0x800) {
        store.EnableInqLive();
        if (da2) mark({1567, 1569, 1570, 1571, 1565});
        if (qv5) {
          mark({1564, 1573});
          if (!firstOfKey) store.DisableInqLiveSettings();
        }
      }
      if (L & 0x1000) store.EnableInqRecordImage();
      if (L & 0x2000) store.EnableInqRecord(false);
      if (L & 0x4000) store.EnableInqPlayImage();
      if (L & 0x8000) {
        store.EnableInqPlay();
        if (da2) mark({3066});
        else if (qv5) mark({3073});
      }
      if (L & 0x20000) add({1543});
      if (L & 0x40000) {
        add({1065, 1097, 2026, 2033, 2053, 2117, 2115});
        if (da2) add({2066});
        if (qv5) add({2067});
      }
      if (L & 0x100000) store.EnableInqBlockStatus();
      if (L & 0x200000) add({1090});
      if (H & 0x4) add({1673});
      if (H & 0x2) add({1674});
      if (L & 0x400000) add({1003, 1078});
      if (H & 0x10) add({1138, 1678});
      if (L & 0x800000) {
        add({1539});
        if (da2) add({1568, 1567, 1565});
      }
      if (L & 0x8000000) add({1653});
      if (L & 0x10000000) store.EnableInqAll();
      if (L & 0x20000000) add({1659});
      if (L & 0x40000000) add({1657});
      if (L & 0x80000000) add({4001});
      if (L & 0x4000000) {
        store.EnableInqRecordImage();
        store.EnableInqRecord(true);
        add({1064, 1065});
      }
      if (L & 0x1000000) add({1624});
      if (L & 0x2000000) add({1621});
      break;
    }
    default:
      break;
  }
  for (int32_t id : store.MarkedIds()) list.AddInquiry(id, next);
  for (ZeloFuncParam& e : list) e.nCamHead = position + 1;
  MarkBatch();
  return !list.empty();
}

void CRmc::MarkBatch() {
  batch.clear();
  std::string scratch;
  for (ZeloFuncParam& e : list) {
    if (e.nStatus != -1) continue;
    try {
      MakeTTCommand(scratch, false, e);
      const std::string name = ttCommandV3(scratch).Name;
      e.strValue2 = name;
      if (AlwaysSent(e.nParamID, Rules())) continue;
      if (!IsNewInBatch(name, batch))
        e.nStatus = -2;  // its command's one reply finishes it
      else
        batch += name + " ";
    } catch (const ulvoException&) {
      // Left as it is: sending it reports the failure.
    }
  }
  batch.clear();
}

// ---- sending and replies ----

void CRmc::SendNextEntry() {
  for (ZeloFuncParam& e : list) {
    if (e.nStatus != -1) continue;
    if ((sendLimit != 0 && outstanding >= sendLimit) || pool.InUse() >= pool.Size()) return;
    std::string* text = pool.Acquire();
    try {
      MakeTTCommand(*text, false, e);
      e.strValue2 = ttCommandV3(*text).Name;
      e.nStatus = -2;
      Post("SIO", 1027, text);
      ++outstanding;
      return;
    } catch (const ulvoException& ex) {
      pool.Release(text);
      e.nStatus = 4;
      char message[512];
      std::snprintf(message, sizeof message, "[%s] exception. Inq %d Command!\n", ex.message.c_str(), e.nParamID);
      if (ex.code == 402)  // not supported: the error log only
        node->LogError(WithMessage(ex, message));
      else
        ReportError(WithMessage(ex, message));
    }
  }
}

bool CRmc::ListEnded() const { return outstanding == 0 && list.AllAnswered(); }

void CRmc::OnListReply(std::string* text) {
  ttCommandV3 reply;
  std::list<ZeloFuncParam> records;
  bool errorReply = false;
  try {
    reply.SetCommandText(*text);
    errorReply = reply.Category == 'E';
    if (!errorReply && reply.CmdType != kCmdSet && reply.CmdType != kCmdExecute &&
        reply.CmdType != kCmdInquiry)
      throw RmcCmdNSException(__LINE__, "tt-command type is not suport.");
    ConvertReply(reply, records);
  } catch (const RmcCmdNSException& e) {
    node->LogError(e);
    records.clear();
  } catch (const ulvoException& e) {
    ReportError(e);
    records.clear();
  }
  auto next = [this] { return node->NextRequestNumber(); };
  for (ZeloFuncParam& r : records) {
    if (errorReply) r.nStatus = 4;
    if (r.nParamID == 4005 && r.nStatus == 0) {
      CAttention a(r.strValue);
      a.low |= node->pendingAttention[0] | list.attention.low;
      a.high |= node->pendingAttention[1] | list.attention.high;
      node->pendingAttention[0] = 0;
      node->pendingAttention[1] = 0;
      if (a.low != 0 || a.high != 0) {
        list.attention = a;
        PostSelf(10, IntData(4), 2);
      }
    }
    if (r.nParamID == 4006) {
      if (r.nStatus == 0)
        TakeMultiAttentions(r);
      else if (errorReply || r.nStatus > 99)
        DropMultiAttention();
    }
    list.Complete(r, next, Rules());
  }
  // Entries whose command another entry sent share its one reply.
  std::string name = reply.Name;
  if (errorReply) {
    name.clear();
    try {
      if (!reply.Params.empty()) name = ttCommandV3(UnescapeText(reply.Params[0]->GetValueText())).Name;
    } catch (const ulvoException&) {
    }
  }
  if (!name.empty()) {
    for (ZeloFuncParam& e : list) {
      if (e.nStatus != -2 || e.strValue2.empty() || e.strValue2 != name) continue;
      bool taken = false;
      for (const ZeloFuncParam& r : records)
        if (r.nParamID == e.nParamID) {
          const int16_t index = e.nArg;
          const int32_t seq = e.nSeqNo;
          e = r;
          e.nArg = index;
          e.nSeqNo = seq;
          e.strValue2 = name;
          taken = true;
        }
      if (!taken) e.nStatus = records.empty() ? 4 : records.front().nStatus;
    }
  }
  Finished(text);
}

void CRmc::CheckListTimeouts(bool endsRun) {
  std::vector<ZeloFuncParam> expired;
  list.CheckTimeouts(timeout, expired);
  if (!list.AnyTimedOut()) return;
  CRmcState* state = static_cast<CRmcState*>(handlerObject.current);
  if (state->kind == CRmcState::Init) {
    PostSelf(3, nullptr, 2);  // the mode inquiry timed out like any other
  } else if (state->kind == CRmcState::InqFcSaveTmsDat) {
    FinishTimeStampInquiry();  // what was answered stays; the save goes on
  } else if (endsRun) {
    PostSelf(11, IntData(22), 2);
  }
}

// ---- initial inquiry ----

void CRmc::StartInit() {
  if (pool.Size() < bufferCount) pool.Allocate(bufferCount - pool.Size());
  for (size_t i = 0; i < node->NodeCount(); ++i)
    node->GetNode(static_cast<int>(i))->key = i < node->storeKeys.size() ? node->storeKeys[i] : 0;
  // Ticks during the set-up let the mode inquiry time out.
  handlerObject.tick = poling > 0 && poling < 1000 ? poling : 1000;
  list.clear();
  list.AddInquiry(1502, [this] { return node->NextRequestNumber(); });
  batch.clear();
  SendNextEntry();
  // A mode inquiry that could not be built gets no reply: the set-up goes on without it.
  if (ListEnded()) PostSelf(3, nullptr, 2);
}

void CRmc::OnInitReply(std::string* text) {
  OnListReply(text);
  for (const ZeloFuncParam& e : list)
    if (e.nStatus == 0)
      for (size_t i = 0; i < node->NodeCount(); ++i) node->GetNode(static_cast<int>(i))->Update(e);
  PostSelf(3, nullptr, 2);
}

// ---- multiple attentions ----

void CRmc::DropMultiAttention() {
  multiAttention = false;
  replanPoll = true;
}

void CRmc::TakeMultiAttentions(const ZeloFuncParam& value) {
  CMultiAttentions fresh(value.strValue);
  if (!fresh.valid) {
    multiAttention = false;  // the camera has no usable list: the single attention from now on
    return;
  }
  auto& entries = fresh.attentions;
  if (kept.attentions.empty()) {
    for (CAttention& a : entries) a.low |= 0x1;
  } else if (kept.attentions.size() == entries.size()) {
    const int32_t current = node->nCamHead;
    const uint32_t ownHead = static_cast<uint32_t>(current > 0 ? current : 1);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].low |= kept.attentions[i].low;
      entries[i].high |= kept.attentions[i].high;
      if (entries[i].head == ownHead) {
        entries[i].low |= node->pendingAttention[0].exchange(0);
        entries[i].high |= node->pendingAttention[1].exchange(0);
      }
    }
    if (exposureModeMarker) {
      size_t lacking = 0, at = 0;
      for (size_t i = 0; i < entries.size(); ++i)
        if (!(entries[i].low & 0x2000)) ++lacking, at = i;
      if (lacking == 1) entries[at].low |= 0x2000;
      if (lacking <= 1) exposureModeMarker = false;
    }
  }
  kept = fresh;
  if (kept.HasAny()) PostSelf(10, IntData(4), 2);
}

// ---- poll ----

void CRmc::StartPoll() {
  if (BuildInquiryList(0, 3, 0, 0, true))
    SendNextPollEntry();
  else
    PostSelf(11, nullptr, 2);
}

void CRmc::SendNextPollEntry() {
  SendNextEntry();
  // Entries that could not be built are answered with a failure and no reply comes for them.
  if (ListEnded()) PostSelf(11, IntData(list.RunResult()), 2);
}

void CRmc::OnPollReply(std::string* text) {
  replanPoll = false;
  OnListReply(text);
  if (replanPoll) {
    // The multiple-attention list failed: the poll goes on with the single attention.
    replanPoll = false;
    if (BuildInquiryList(0, 3, 0, 0, true)) {
      SendNextPollEntry();
      return;
    }
  }
  if (list.AllAnswered())
    PostSelf(11, IntData(list.RunResult()), 2);
  else
    SendNextPollEntry();
}

void CRmc::ApplyPollResults() {
  for (const ZeloFuncParam& e : list) {
    if (e.nParamID == 4006) {
      for (const CAttention& a : kept.attentions) {
        if (a.Flags() == 0) continue;
        const int32_t head = static_cast<int32_t>(a.head > 0 ? a.head : 1);
        ZeloFuncParam value = e;
        value.nCamHead = head;
        Store(head).Update(value);
        if (a.low & 0x10000) {
          ZeloFuncParam position = Store(head).Find(3001);
          position.nStatus = kNoticeParameterChanged;
          position.nCamHead = head;
          PostApi(1009, position);
        }
      }
      continue;
    }
    CDrpParameter& store = Store(e.nCamHead);
    bool changed = false;
    try {
      changed = store.IsChanged(e);
    } catch (const ZeloParamError&) {
      changed = true;
    }
    store.Update(e);
    if (e.nParamID == 4005 && changed && (list.attention.low & 0x10000)) {
      list.attention.low &= ~0x10000u;
      ZeloFuncParam position = store.Find(3001);
      position.nStatus = kNoticeParameterChanged;
      PostApi(1009, position);
    }
  }
  list.clear();
}

// ---- inquire-all ----

void CRmc::StartInquireAll(int kind) {
  inquireKind = kind;
  timeStampPhase = false;
  work.clear();
  results.clear();
  workIndex = 0;
  workPosition = 0;
  keys.clear();
  firstHead.clear();
  if (!multiAttention) {
    kept.attentions = {list.attention};
    kept.valid = 1;
    work = kept.attentions;
  } else {
    work = kind == 4 ? kept.CopyNonEmpty().attentions : kept.attentions;
  }
  PostSelf(18, IntData(kind), 1);
}

void CRmc::NextWorkRecord() {
  while (workIndex < work.size()) {
    const CAttention& record = work[workIndex];
    const int32_t head = static_cast<int32_t>(record.head);
    if (head >= 1) workPosition = head - 1;
    node->nCamHead = head;
    const uint32_t key = node->GetNode(workPosition)->key;
    const bool newKey = keys.insert(key).second;
    if (newKey) firstHead[key] = workPosition;
    if (BuildInquiryList(workPosition, inquireKind, record.low, record.high, newKey)) {
      if (head >= 1) {
        ZeloFuncParamL select(4007, head, -3, node->NextRequestNumber());
        select.nCamHead = head;
        try {
          Send(select, true);  // its reply starts the sending
          return;
        } catch (const ulvoException& e) {
          node->LogError(e);
        }
      }
      batch.clear();
      SendNextEntry();
      if (ListEnded()) ContinueInquireAll();
      return;
    }
    results.push_back(list);
    ++workIndex;
  }
  PostSelf(11, IntData(0), 2);
}

void CRmc::OnInquireAllReply(std::string* text) {
  OnListReply(text);
  if (workIndex >= work.size()) return;
  ContinueInquireAll();
}

void CRmc::ContinueInquireAll() {
  if (!list.AllAnswered()) {
    SendNextEntry();
    // What is left could not be built: no reply will come, the list is done now.
    if (!ListEnded()) return;
  }
  const CAttention& record = work[workIndex];
  if (!timeStampPhase) {
    results.push_back(list);
    node->nCamHead = static_cast<int32_t>(record.head);
    if (BuildTimeStampList(workPosition, inquireKind, record.low, record.high)) {
      timeStampPhase = true;
      SendNextEntry();
      if (ListEnded()) ContinueInquireAll();
      return;
    }
  } else {
    std::vector<ZeloFuncParam> answers;
    list.Collect(3070, answers);
    CDrpParameter& store = *node->GetNode(workPosition);
    for (const ZeloFuncParam& a : answers) store.AddTimeStamp(false, StampRecord(a.GetText()));
  }
  // The next work record.
  ++workIndex;
  timeStampPhase = false;
  if (workIndex < work.size()) {
    PostSelf(18, IntData(inquireKind), 1);
    return;
  }
  int32_t result = 0;
  for (const CTtCmdAllManage& r : results) {
    if (r.AnyTimedOut()) {
      result = 22;
      break;
    }
    if (result == 0 && r.AnyFailed()) result = 4;
  }
  PostSelf(11, IntData(result), 2);
}

bool CRmc::BuildTimeStampList(int position, int kind, uint32_t low, uint32_t high) {
  CDrpParameter& store = *node->GetNode(position);
  const bool wanted = kind == 0 || kind == 1 || (kind == 4 && (low & (0x8 | 0x80)));
  if (!wanted) {
    if (kind == 4 && (low & (0x4 | 0x20))) store.ClearTimeStamps(false);
    list.clear();
    return false;
  }
  store.ClearTimeStamps(false);
  ZeloFuncParam value;
  const std::string enabled = list.GetAnswer(3060, value) ? value.strValue : std::string();
  std::vector<ZeloFuncParam> blocks;
  list.Collect(3015, blocks);
  const std::string method = list.GetAnswer(3038, value) ? value.strValue : std::string();
  const auto events = Words(list.GetAnswer(3032, value) ? value.strValue : std::string());
  const std::string segment = list.GetAnswer(3500, value) ? value.strValue : std::string();
  const bool singleDual = !Rules().burstEventMethodsOnly && Contains(method, "DUAL") && blocks.size() == 1;
  list.clear();
  if (enabled == "ON") {
    for (const ZeloFuncParam& b : blocks) {
      const BlockInfo info(b.strValue, 3);
      if (!info.InUse()) continue;
      std::vector<int32_t> frames = {info.recStart, info.recEnd, info.recStart <= 0 ? 0 : info.recStart};
      if (Contains(method, "EVENT") || singleDual)
        for (const std::string& e : events) frames.push_back(static_cast<int32_t>(std::atol(e.c_str())));
      for (int32_t frame : frames) {
        ZeloFuncParam entry;
        MakeTmsDatInquiry(entry, segment, info.block, frame, node->NextRequestNumber());
        entry.nCamHead = position + 1;
        list.push_back(entry);
      }
    }
  }
  MarkBatch();
  return !list.empty();
}

void CRmc::ApplyInquireAllResults(int32_t result) {
  ZeloFuncParam* pending = node->FindRequestById(5001);
  auto positionOf = [](const CAttention& a) { return a.head >= 1 ? static_cast<int>(a.head) - 1 : 0; };
  for (size_t i = 0; i < results.size() && i < work.size(); ++i) {
    const CAttention& record = work[i];
    const int32_t head = static_cast<int32_t>(record.head);
    CDrpParameter& store = Store(head);
    // The first head of a head group hands the values the group shares to the group's other
    // heads of this inquire-all; their changes are reported with its own.
    std::vector<int32_t> heads = {head};
    const int position = positionOf(record);
    const auto first = firstHead.find(store.key);
    if (Rules().groupShared && first != firstHead.end() && first->second == position) {
      for (size_t j = 0; j < work.size(); ++j) {
        const int other = positionOf(work[j]);
        if (j != i && other != position && node->GetNode(other)->key == store.key &&
            std::find(heads.begin(), heads.end(), other + 1) == heads.end())
          heads.push_back(other + 1);
      }
    }
    bool fileGroup = false, blockGroup = false, timeGroup = false;
    auto changed = [&](int32_t id, int32_t code = kNoticeParameterChanged) {
      for (int32_t h : heads) {
        CDrpParameter& s = h == head ? store : Store(h);
        if (!s.Contains(id)) continue;
        ZeloFuncParam value = s.Find(id);
        value.nStatus = code;
        value.nCamHead = h;
        PostApi(1009, value);
      }
    };
    for (const ZeloFuncParam& e : results[i]) {
      bool isChanged = false;
      if (!pending) {
        try {
          isChanged = store.IsChanged(e);
        } catch (const ZeloParamError&) {
          isChanged = true;
        }
      }
      store.Update(e);
      if (e.nStatus == 0 && Rules().groupShared && Rules().groupShared(e.nParamID))
        for (size_t k = 1; k < heads.size(); ++k) Store(heads[k]).Update(e);
      if (!isChanged) continue;
      switch (e.nParamID) {
        case 1053: case 1804: changed(1053); changed(1804); break;
        case 1565:
          if (std::atol(e.strValue.c_str()) == 0) fileGroup = true;
          else changed(1565);
          break;
        case 1566: fileGroup = true; break;
        case 1624: changed(1624, kNoticeAuxTunnel); break;
        case 2002:
          for (int32_t id : {2506, 2508, 2504, 2509, 2513, 2512, 2510, 2502, 2503, 2514}) changed(id);
          break;
        case 3002:
          for (int32_t id : {3502, 3503, 3504, 3506, 3508, 3512, 3514}) changed(id);
          break;
        case 3015: case 3096: blockGroup = true; break;
        case 3035:
          changed(3035);
          if (store.Text(3035) == "0") blockGroup = timeGroup = true;
          break;
        case 3046: case 3095: timeGroup = true; break;
        case 4002: changed(4002, kNoticeWarning); break;
        default: changed(e.nParamID); break;
      }
    }
    if (fileGroup) changed(1566);
    if (blockGroup)
      for (int32_t id : {3501, 3015, 3515, 3516, 3096, 3518, 3519}) changed(id);
    if (timeGroup)
      for (int32_t id : {3046, 3095, 3517, 3520}) changed(id);
    ReportAttention(record.low, record.high, head, store);
  }
  if (pending && inquireKind == 0) {
    ZeloFuncParam answer = *pending;
    answer.nStatus = result;
    answer.nCamHead = 0;
    PostApi(1011, answer);
  }
  list.clear();
  list.attention.low = list.attention.high = 0;
  kept.ClearFlags();
  workIndex = 0;
  results.clear();
  keys.clear();
  firstHead.clear();
}

void CRmc::ReportAttention(uint32_t L, uint32_t H, int32_t head, CDrpParameter& store) {
  if (L == 0 && H == 0) return;
  auto notice = [&](int32_t id, int32_t code) {
    ZeloFuncParam r(0, id, code);
    r.nCamHead = head;
    PostApi(1009, r);
  };
  auto stored = [&](int32_t id) {
    ZeloFuncParam r = store.Find(id);
    r.nStatus = kNoticeParameterChanged;
    r.nCamHead = head;
    PostApi(1009, r);
  };
  for (const auto& [id, code] : AttentionEvents(L, H, Rules())) {
    if (code == kNoticeParameterChanged)
      stored(id);
    else
      notice(id, code);
  }
}

// ---- time-stamp inquiry before a conversion save ----

void CRmc::StartTimeStampInquiry() {
  timeStampFetch = true;
  timeStampNumber = node->NextRequestNumber();
  const int32_t saveHead = node->nSaveHead;
  CDrpParameter& store = *node->GetNode(saveHead > 0 ? saveHead - 1 : 0);
  if (store.Text(3060) != "ON") {
    EndTimeStampInquiry();
    return;
  }
  const int32_t rate = static_cast<int32_t>(std::atol(store.Text(3502).c_str()));
  const std::string segment = store.Text(3500);
  const std::string method = store.Text(3038);
  list.clear();
  store.ClearTimeStamps(true);
  const BlockMap blocks = store.Blocks();
  WkGnBlks gn;
  gn.SetBlocks(blocks);
  const bool qvMethods = Rules().burstEventMethodsOnly;
  const bool singleDual = !qvMethods && Contains(method, "DUAL") && blocks.size() == 1;
  std::vector<std::string> events;
  if (Contains(method, "BURST") || (!qvMethods && Contains(method, "LINEAR")))
    gn.blockAware = 1;
  else if (Contains(method, "EVENT") || singleDual)
    events = Words(store.Text(3032));
  const int32_t f = static_cast<int32_t>(node->fcParams.FcConvPps);
  auto add = [&](int32_t block, int32_t frame) {
    ZeloFuncParam entry;
    MakeTmsDatInquiry(entry, segment, block, frame, timeStampNumber);
    entry.nCamHead = saveHead;
    list.push_back(entry);
  };
  for (const auto& [number, b] : blocks) {
    if (b.InUse() && b.saveEnd >= b.saveStart) {
      int32_t s = b.saveStart, e = b.saveEnd;
      if (f > 0) {
        const int32_t k = ScaleDownInBlocks(s, rate, f, number, gn);
        s = ScaleUpInBlocks(k, rate, f, number, gn);
        if (s < b.saveStart) s = ScaleUpInBlocks(k + 1, rate, f, number, gn);
        e = ScaleUpInBlocks(ScaleDownInBlocks(e, rate, f, number, gn), rate, f, number, gn);
      }
      add(number, s);
      add(number, e);
    }
    if (number == 0) {
      for (const std::string& v : events) {
        const int32_t frame = static_cast<int32_t>(std::atol(v.c_str()));
        const int32_t k = ScaleDownInBlocks(frame, rate, f, 0, gn);
        int32_t at = ScaleUpInBlocks(k, rate, f, 0, gn);
        if (at < frame) at = ScaleUpInBlocks(k + 1, rate, f, 0, gn);
        add(0, at);
      }
    }
  }
  MarkBatch();
  if (list.empty()) {
    FinishTimeStampInquiry();
    return;
  }
  SendNextTimeStampEntry();
}

void CRmc::SendNextTimeStampEntry() {
  SendNextEntry();
  // Stamps whose inquiry could not be built stay out; the save goes on with the others.
  if (ListEnded()) FinishTimeStampInquiry();
}

void CRmc::OnTimeStampReply(std::string* text) {
  if (!timeStampFetch) {
    // A reply that comes after the fetch has ended (by time-out, its return to Ready still
    // queued) belongs to nobody: its text goes back, and the fetch does not end a second time.
    Finished(text);
    return;
  }
  OnListReply(text);
  if (list.AllAnswered())
    FinishTimeStampInquiry();
  else
    SendNextTimeStampEntry();
}

void CRmc::FinishTimeStampInquiry() {
  const int32_t saveHead = node->nSaveHead;
  // The QV cameras' conversion save that follows works on the save head.
  if (node->Config().fcSaveSelectsSaveHead) node->nCamHead = saveHead;
  CDrpParameter& store = *node->GetNode(saveHead > 0 ? saveHead - 1 : 0);
  for (const ZeloFuncParam& e : list)
    if (e.nParamID == 3070 && e.nStatus == 0) store.AddTimeStamp(true, StampRecord(e.GetText()));
  list.clear();
  EndTimeStampInquiry();
}

void CRmc::EndTimeStampInquiry() {
  // A fetch ends once: a second 1038 would start the next conversion save before its own
  // stamps are read.
  if (!timeStampFetch) return;
  timeStampFetch = false;
  // The own return to Ready is queued before the API thread hears of the end. The API thread
  // may start the conversion save, see it fail and take the client's next one, whose fetch
  // (1037) reaches this queue, all before this thread posts again: behind a 21 still to come
  // that fetch would meet this state, which drops it, and the save would never end.
  PostSelf(21);
  Post("API", 1038, IntData(1));
}

void CRmc::AbandonTimeStampInquiry() {
  if (!timeStampFetch) return;
  // Whatever failed has been reported; the conversion save goes on with the stamps stored so
  // far, as after a time-out, instead of waiting for a fetch that no longer runs.
  list.clear();
  EndTimeStampInquiry();
}

}  // namespace zelov56
