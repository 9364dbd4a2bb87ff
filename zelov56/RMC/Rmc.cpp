#include "zelov56/RMC/Rmc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "ulvolib/Utility/TextListUtil.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/RMC/RmcRules.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/LinkTimeouts.h"
#include "zelov56/Util/Registry.h"
#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "RMC/rmc";
// How often a command or an inquiry list in flight is checked for its time-out when no poll
// tick comes sooner (the poll may be stopped).
constexpr uint32_t kTimeoutCheckMs = 250;

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }
CRmc& RmcOf(CxState* s) { return *static_cast<CRmc*>(static_cast<CVeyTTStateBase*>(s)->GetThread()); }

void Act(CxState* state, const char* name, const std::function<void(CRmc&)>& body) {
  CRmc& rmc = RmcOf(state);
  RunGuarded(std::string(name) + " ", 401, kSource, "os error occurred.", [&] { body(rmc); },
             [&](const ulvoException& e) { rmc.ReportError(e); });
}

void RmcActInitToReady(CxState* s, void*) {
  Act(s, "RmcActInitToReady", [](CRmc& rmc) {
    rmc.singleText = nullptr;
    if (rmc.list.AnyTimedOut()) {
      rmc.Post("API", 1023, IntData(22));
      // The API thread takes the node for disconnected: the link is closed too, so that no
      // poll keeps talking to a camera nobody uses.
      rmc.PostSelf(1022, nullptr, 2);
      return;
    }
    // The first poll is queued before the API thread hears of the connection, so that whatever
    // the client asks once it is connected comes behind it: an inquire-all ahead of the poll that
    // lists a camera's heads would cover none of them, and nothing inquires them afterwards.
    rmc.handlerObject.tick = rmc.poling;
    rmc.PostSelf(17);
    rmc.Post("API", 1002);
  });
}
void RmcActConnectToIdle(CxState* s, void* d) {
  Act(s, "RmcActConnectToIdle", [&](CRmc& rmc) {
    rmc.LinkEnded();
    rmc.Post("API", 1024, Msg(d).data);
  });
}
void RmcActReadyToIdle(CxState* s, void*) {
  Act(s, "RmcActReadyToIdle", [](CRmc& rmc) {
    rmc.LinkEnded();
    rmc.Post("API", 1023);
  });
}
// A disconnect request while there is no link is answered at once.
void RmcActIdleToIdle(CxState* s, void*) {
  Act(s, "RmcActIdleToIdle", [](CRmc& rmc) { rmc.Post("API", 1023); });
}
void RmcActAbortConnect(CxState* s, void*) {
  Act(s, "RmcActAbortConnect", [](CRmc& rmc) { rmc.Post("API", 1023); });
}
void RmcActToReady(CxState* s, void*) {
  Act(s, "RmcActToReady", [](CRmc& rmc) {
    rmc.singleText = nullptr;
    rmc.inFlightReply = 0;
    rmc.RepostDeferred();
  });
}
void RmcActPolingToReady(CxState* s, void*) {
  Act(s, "RmcActPolingToReady", [](CRmc& rmc) {
    rmc.ApplyPollResults();
    rmc.RepostDeferred();
  });
}
void RmcActInqAllToReady(CxState* s, void* d) {
  Act(s, "RmcActInqAllToReady", [&](CRmc& rmc) {
    rmc.ApplyInquireAllResults(DataInt(Msg(d).data));
    rmc.RepostDeferred();
  });
}

}  // namespace

// ---- errors ----

RmcCmdQueFullException::RmcCmdQueFullException(int line)
    : ulvoException(kSource, line, 403, 0, "Command Queue is full!") {}
RmcCmdNSException::RmcCmdNSException(int line, std::string text)
    : ulvoException(kSource, line, 402, 0, std::move(text)) {}
RmcOSException::RmcOSException(int line, const std::string& text)
    : ulvoException(kSource, line, 401, errno, text + "os error occurred.") {}

// ---- states ----

CRmcState::CRmcState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("RMC", manager, name), kind(kind), node(manager) {}

CRmc& CRmcState::Rmc() const { return *static_cast<CRmc*>(GetThread()); }

void CRmcState::Failed(CRmc& rmc, const ulvoException& e) const {
  rmc.ReportError(e);
  // A time-stamp fetch that an exception broke off still ends, or the conversion save waiting
  // for it would never end and every later fetch would be dropped.
  if (kind == InqFcSaveTmsDat) rmc.AbandonTimeStampInquiry();
}

bool CRmcState::Busy() const {
  return kind == Ctrl || kind == Set || kind == Inq || kind == InqAll || kind == Poling ||
         kind == InqFcSaveTmsDat || kind == AllBlkSet;
}

void CRmcState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  CRmc& rmc = Rmc();
  RunGuarded(LogPrefix(), 401, kSource, "os error occurred.",
             [&] {
               CMsgObject& m = Msg(data);
               switch (kind) {
                 case Connect: rmc.Post("SIO", 1001); break;
                 case Init: rmc.StartInit(); break;
                 case Ctrl: rmc.StartControl(m); break;
                 case Set: rmc.StartSet(m); break;
                 case Inq: rmc.StartInquiry(m); break;
                 case InqAll: rmc.StartInquireAll(DataInt(m.data)); break;
                 case Disconnect:
                   rmc.handlerObject.tick = -1;
                   rmc.Post("SIO", 1022);
                   break;
                 case Poling: rmc.StartPoll(); break;
                 case InqFcSaveTmsDat: rmc.StartTimeStampInquiry(); break;
                 case AllBlkSet: rmc.StartAllBlockSet(m); break;
                 default: break;
               }
             },
             [&](const ulvoException& e) { Failed(rmc, e); });
}

void CRmcState::OnEvent(int32_t event, void* data) {
  if (kind == Connect || kind == Disconnect || kind == Error || kind == Term) return;
  CRmc& rmc = Rmc();
  RunGuarded(LogPrefix(), 401, kSource, "os error occurred.",
             [&] {
               CMsgObject& m = Msg(data);
               auto* text = static_cast<std::string*>(m.data);
               const bool deferredEvent = event == 4 || event == 6 || event == 8 || event == 10 ||
                                          event == 17 || event == 20 || event == 22;
               if (Busy() && deferredEvent) {
                 if (!(kind == InqFcSaveTmsDat && event == 20)) rmc.Defer(m);
                 return;
               }
               switch (kind) {
                 case Init:
                   if (event == 12) rmc.OnInitReply(text);
                   if (event == 16) rmc.CheckListTimeouts(false);
                   break;
                 case Ready:
                   if (event == 12) rmc.OnCommandReply(text);
                   break;
                 case Ctrl:
                 case Set:
                 case Inq:
                   if (event == 12) rmc.OnCommandReply(text);
                   if (event == 16) rmc.CheckSingleTimeout(kind == Ctrl ? 5 : kind == Set ? 7 : 9);
                   break;
                 case AllBlkSet:
                   if (event == 12) rmc.OnAllBlockReply(text);
                   if (event == 16) rmc.CheckSingleTimeout(7);
                   break;
                 case InqAll:
                   if (event == 12) rmc.OnInquireAllReply(text);
                   if (event == 16) rmc.CheckListTimeouts(true);
                   if (event == 18) rmc.NextWorkRecord();
                   break;
                 case Poling:
                   if (event == 12) rmc.OnPollReply(text);
                   if (event == 16) rmc.CheckListTimeouts(true);
                   break;
                 case InqFcSaveTmsDat:
                   if (event == 12) rmc.OnTimeStampReply(text);
                   if (event == 16) rmc.CheckListTimeouts(true);
                   break;
                 default:
                   break;
               }
             },
             [&](const ulvoException& e) { Failed(rmc, e); });
}

// ---- handler ----

CRmcHandler::CRmcHandler(CZeloThreadManager* m)
    : CVeyTTHandler("RMC", m),
      connect(CRmcState::Connect, "Connect", m),
      init(CRmcState::Init, "Init", m),
      ready(CRmcState::Ready, "Ready", m),
      ctrl(CRmcState::Ctrl, "Ctrl", m),
      set(CRmcState::Set, "Set", m),
      inq(CRmcState::Inq, "Inq", m),
      inqAll(CRmcState::InqAll, "InqAll", m),
      disconnect(CRmcState::Disconnect, "Disconnect", m),
      error(CRmcState::Error, "Error", m),
      term(CRmcState::Term, "Term", m),
      poling(CRmcState::Poling, "Poling", m),
      inqFcSaveTmsDat(CRmcState::InqFcSaveTmsDat, "InqFcSaveTmsDat", m),
      allBlkSet(CRmcState::AllBlkSet, "AllBlkSet", m) {
  idle.SetTransition(1, &connect);
  idle.SetTransition(13, &idle, RmcActIdleToIdle);
  idle.SetTransition(19, &term);
  for (CRmcState* s : std::initializer_list<CRmcState*>{&connect, &init}) {
    s->SetTransition(13, &disconnect, RmcActAbortConnect);
    s->SetTransition(14, &idle, RmcActConnectToIdle);
    s->SetTransition(15, &error, RmcActConnectToIdle);
  }
  connect.SetTransition(2, &init);
  init.SetTransition(3, &ready, RmcActInitToReady);
  ready.SetTransition(4, &ctrl);
  ready.SetTransition(6, &set);
  ready.SetTransition(8, &inq);
  ready.SetTransition(10, &inqAll);
  ready.SetTransition(13, &disconnect);
  ready.SetTransition(14, &idle, RmcActReadyToIdle);
  ready.SetTransition(15, &error);
  ready.SetTransition(16, &poling);
  ready.SetTransition(17, &poling);
  ready.SetTransition(20, &inqFcSaveTmsDat);
  ready.SetTransition(22, &allBlkSet);
  ctrl.SetTransition(5, &ready, RmcActToReady);
  set.SetTransition(7, &ready, RmcActToReady);
  inq.SetTransition(9, &ready, RmcActToReady);
  inqAll.SetTransition(11, &ready, RmcActInqAllToReady);
  poling.SetTransition(11, &ready, RmcActPolingToReady);
  inqFcSaveTmsDat.SetTransition(21, &ready);
  allBlkSet.SetTransition(7, &ready, RmcActToReady);
  for (CRmcState* s :
       std::initializer_list<CRmcState*>{&ctrl, &set, &inq, &inqAll, &poling, &inqFcSaveTmsDat, &allBlkSet}) {
    s->SetTransition(13, &disconnect);
    s->SetTransition(14, &idle, RmcActReadyToIdle);
    s->SetTransition(15, &error);
  }
  disconnect.SetTransition(14, &idle, RmcActReadyToIdle);
  error.SetTransition(13, &disconnect);
  error.SetTransition(14, &idle, RmcActReadyToIdle);
}

int32_t CRmcHandler::EventOf(const CMsgObject& m) {
  static const std::pair<int32_t, int32_t> table[] = {
      {1001, 1}, {1002, 2}, {1003, 4}, {1004, 5}, {1005, 6}, {1006, 7}, {1007, 8},
      {1008, 9}, {1010, 10}, {1011, 11}, {1022, 13}, {1023, 14}, {1024, 15}, {1026, 19},
      {1029, 12}, {1037, 20}, {1038, 21}, {1048, 22}};
  for (auto [id, event] : table)
    if (m.id == id) return event;
  return m.id;
}

uint32_t CRmcHandler::Run() {
  current = &idle;
  currentName.store(idle.name);
  if (manager) manager->WriteActivityLog(StartLine());
  startEvent.Set();
  uint32_t tickTime = GetTickCount();
  uint32_t checkTime = tickTime;
  while (!terminate) {
    // While a command or an inquiry list is in flight its time-out is checked at least every
    // kTimeoutCheckMs, so that it ends with status 7 even when the poll tick is stopped.
    const bool checking =
        current != &idle && (current == &init || static_cast<CRmcState*>(current)->Busy());
    uint32_t wait = tick == -1 ? ulvo::INFINITE : static_cast<uint32_t>(tick);
    if (checking) wait = std::min(wait, kTimeoutCheckMs);
    const uint32_t result = waitSet.Wait(false, wait);
    if (result == ulvo::WAIT_OBJECT_0 + 1) {  // the stop event: it is consumed by this wait
      terminate = true;
      break;
    }
    if (tick != -1 && GetTickCount() - tickTime > static_cast<uint32_t>(tick)) {
      tickTime = GetTickCount();
      // The poll comes at every period even under a steady stream of messages; a busy state
      // looks at its time-outs instead.
      if (current == &ready) {
        queue.Post(CMsgObject("RMC", 17), kNormalPriority, true, false);
      } else {
        CMsgObject none;
        Dispatch(16, &none);
      }
      if (result != ulvo::WAIT_OBJECT_0) continue;
    } else if (checking && result == ulvo::WAIT_OBJECT_0 &&
               GetTickCount() - checkTime >= kTimeoutCheckMs) {
      // Messages that keep arriving never let the wait time out: the check comes all the same.
      checkTime = GetTickCount();
      CMsgObject none;
      Dispatch(16, &none);
    }
    if (result == ulvo::WAIT_OBJECT_0) {
      DrainQueue();
    } else if (result == ulvo::WAIT_TIMEOUT) {
      if (manager) manager->WriteActivityLog("[RMC ]    ev: RMC => RMC:[TM_O/PL]");
      CMsgObject none;
      Dispatch(16, &none);
      checkTime = GetTickCount();
      if (!checking) tickTime = GetTickCount();  // a time-out check does not move the poll
    }
  }
  if (manager) manager->WriteActivityLog(DoneLine());
  return 0;
}

// ---- thread ----

CRmc::CRmc(CZeloThreadManager* manager)
    : CVeyTTThread(&handlerObject, "RMC", manager), node(manager), handlerObject(manager) {
  timeout = 15000;
  poling = 1000;
  uint32_t sendBufCount = 64, polingValue = 1000;
  const std::string& key = manager->Config().rmcKey;
  ReadRegistryDword(key, "SendBufCount", sendBufCount);
  ReadRegistryDword(key, "Poling", polingValue);
  const uint32_t timeoutValue = CommandTimeoutMs(manager->Config());
  ReadRegistryDword(manager->Config().liveKey, "LivePolingTime", livePolingTime);
  bufferCount = std::min<uint32_t>(sendBufCount, 4096) * 4;
  poling = static_cast<int32_t>(polingValue);
  timeout = timeoutValue;
  for (size_t i = 0; i < manager->NodeCount(); ++i) {
    CDrpParameter* store = manager->GetNode(static_cast<int>(i));
    store->Update(ZeloFuncParamL(1801, static_cast<int32_t>(livePolingTime), 0));
    store->Update(ZeloFuncParamL(1803, poling, 0));
  }
  const char* texts[] = {"Zelo status is bussy ",
                         "Node already connected ",
                         "Node not connected ",
                         "Zelo command not support ",
                         "TORMAVEX connection error ",
                         "TORMAVEX command not responding ",
                         "command timeout occurred ",
                         "Zelo command queue is full ",
                         "Zelo OS error occurred ",
                         "receive command illegal format ",
                         "receive command illegal parameter ",
                         "Zelo fail open fail ",
                         "Socket connection fail ",
                         "TORMAVEX Live command not responding ",
                         "receive Live header illigal format ",
                         "command aborted couse user request ",
                         "command aborted couse TORMAVEX canceled "};
  for (int i = 0; i < 17; ++i) statusTexts[i + 1] = texts[i];
  multiAttention = manager->Config().rmcRules->multiAttentionAtStart;
}

CRmc::~CRmc() { pool.Clear(); }

void CRmc::ConnectChannels() {
  for (const char* peer : {"API", "RMC", "SIO"}) AddChannel(peer);
}

CDrpParameter& CRmc::Store(int32_t head) const { return *node->HeadStore(head); }

void CRmc::PostApi(int32_t id, const ZeloFuncParam& record) {
  Post("API", id, node->AddReply(record));
}

// ---- pool and deferral ----

void CRmc::Finished(std::string* text) {
  if (outstanding > 0) --outstanding;
  pool.Release(text);
}

void CRmc::ResetPool() {
  // The connection is gone: no socket thread holds a text any more.
  pool.ClearFlags();
  outstanding = 0;
  singleText = nullptr;
  inFlightReply = 0;
}

void CRmc::LinkEnded() {
  ResetPool();
  handlerObject.tick = -1;  // no poll and no time-out check without a link
  timeStampFetch = false;  // the API thread ends the conversion save on the link's end
  allBlockRequest.reset();
  allBlockList.clear();
  // The API thread answers every request this channel had taken; none of them is sent later.
  std::lock_guard guard(deferredLock);
  deferred.clear();
}

void CRmc::TakeInFlight(const ZeloFuncParam& request, int32_t replyId) {
  inFlight = request;
  inFlightReply = replyId;
}

namespace {

// The result id of a request the API thread handed over (a control, set, inquiry or all-block
// set with its pending record); 0 for any other message.
int32_t RequestReplyId(const CMsgObject& m) {
  if (!m.data) return 0;
  switch (m.id) {
    case 1003: return 1004;
    case 1005: return 1006;
    case 1007: return 1008;
    case 1048: return 1006;
    default: return 0;
  }
}

}  // namespace

void CRmc::ExpireDeferred() {
  const uint32_t now = GetTickCount();
  std::vector<std::pair<int32_t, ZeloFuncParam>> expired;
  {
    // The API thread drops a handed-over request only once this channel has answered it (or
    // the link has ended, which empties this list first): a deferred record is still there.
    std::lock_guard guard(deferredLock);
    std::vector<CMsgObject> kept;
    kept.reserve(deferred.size());
    for (const CMsgObject& m : deferred) {
      const int32_t replyId = RequestReplyId(m);
      const auto* request = static_cast<const ZeloFuncParam*>(m.data);
      if (replyId != 0 && now - request->dwTime >= timeout)
        expired.emplace_back(replyId, *request);
      else
        kept.push_back(m);
    }
    deferred.swap(kept);
  }
  for (auto& [replyId, result] : expired) {
    result.nStatus = 7;
    PostApi(replyId, result);
  }
}

void CRmc::Defer(CMsgObject& m) {
  char text[96];
  std::snprintf(text, sizeof text, "QMF Id:[%d] From [%s] ", m.id, m.sender ? m.sender : "(NULL)");
  node->WriteActivityLog(text);
  std::lock_guard guard(deferredLock);
  deferred.push_back(m);
}

void CRmc::RepostDeferred() {
  std::vector<CMsgObject> messages;
  {
    std::lock_guard guard(deferredLock);
    messages.swap(deferred);
  }
  for (const CMsgObject& m : messages) {
    const bool own = m.sender && std::string(m.sender) == "RMC";
    handler->queue.Post(m, own ? 1 : 4, true, false);
  }
}

// ---- single commands ----

void CRmc::Send(ZeloFuncParam& request, bool set) {
  if ((sendLimit != 0 && outstanding >= sendLimit)) throw RmcCmdQueFullException(__LINE__);
  std::string* text = pool.Acquire();
  if (!text) throw RmcCmdQueFullException(__LINE__);
  try {
    MakeTTCommand(*text, set, request);
  } catch (...) {
    pool.Release(text);
    throw;
  }
  Post("SIO", 1027, text);
  ++outstanding;
  singleText = text;
}

void CRmc::AnswerFailure(ZeloFuncParam& request, int32_t status, int32_t apiId, int32_t ownId,
                         const char* what, ulvoException e) {
  // Once the result is posted the API thread may drop the request: nothing of it is read after,
  // and the own finishing event carries none of it.
  const int32_t id = request.nParamID;
  ZeloFuncParam result = request;
  result.nStatus = status;
  PostApi(apiId, result);
  PostSelf(ownId, nullptr, 2);
  char text[512];
  std::snprintf(text, sizeof text, "[%s] exception. %s %d Command!\n", e.message.c_str(), what, id);
  e.message = text;
  node->LogError(e);
}

void CRmc::StartControl(CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  try {
    Send(*request, true);
    TakeInFlight(*request, 1004);
    Store(request->nCamHead).SetModeWait();
  } catch (const RmcCmdQueFullException& e) {
    AnswerFailure(*request, 1, 1006, 1004, "Ctrl", e);
  } catch (const ulvoException& e) {
    AnswerFailure(*request, 4, 1006, 1004, "Ctrl", e);
  }
}

void CRmc::StartSet(CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  lastHead = request->nCamHead;
  auto answerAtOnce = [&](int32_t status) {
    request->nStatus = status;
    PostSelf(1006, nullptr, 2);
    PostApi(1006, *request);
  };
  switch (request->nParamID) {
    case 1803: {
      poling = request->lValue;
      for (size_t i = 0; i < node->NodeCount(); ++i) {
        ZeloFuncParamL value(1803, poling, 0, request->nSeqNo);
        node->GetNode(static_cast<int>(i))->Update(value);
      }
      handlerObject.tick = poling;
      answerAtOnce(0);
      return;
    }
    case 1805: {
      const std::string text = request->Has(ZFP_TEXT) ? request->strValue : std::string();
      const long head = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
      if (head < 1 || head > 8) {
        answerAtOnce(11);
        return;
      }
      for (size_t i = 0; i < node->NodeCount(); ++i)
        node->GetNode(static_cast<int>(i))->Update(ZeloFuncParamS(1805, std::to_string(head), 0));
      node->nSaveHead = static_cast<int32_t>(head);
      answerAtOnce(0);
      return;
    }
    case 2056:
      if (multiAttention && Rules().exposureModeMarker) exposureModeMarker = true;
      break;
    case 1804: {
      const std::string mode = request->Has(ZFP_TEXT) ? request->strValue : std::string();
      if (mode != "ALWAYS" && mode != "STOP") {
        answerAtOnce(11);
        return;
      }
      CDrpParameter& store = Store(request->nCamHead);
      std::string text = store.Text(1053);
      const std::string from = mode == "ALWAYS" ? "STOP" : "ON";
      const std::string to = mode == "ALWAYS" ? "ON" : "STOP";
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
      store.Update(ZeloFuncParamS(1053, text, 0));
      request->strValue = text;
      break;
    }
    default:
      break;
  }
  try {
    Send(*request, true);
    TakeInFlight(*request, 1006);
  } catch (const RmcCmdQueFullException& e) {
    AnswerFailure(*request, 1, 1006, 1006, "Set", e);
  } catch (const RmcCmdNSException& e) {
    AnswerFailure(*request, 4, 1006, 1006, "Set", e);
  } catch (const ZeloParamError& e) {
    AnswerFailure(*request, 4, 1006, 1006, "Set", e);
  } catch (const ulvoException& e) {
    AnswerFailure(*request, 11, 1006, 1006, "Set", e);
  }
}

void CRmc::StartInquiry(CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  lastHead = request->nCamHead;
  try {
    Send(*request, false);
    TakeInFlight(*request, 1008);
  } catch (const RmcCmdQueFullException& e) {
    AnswerFailure(*request, 1, 1008, 1008, "Inq", e);
  } catch (const ulvoException& e) {
    AnswerFailure(*request, 4, 1008, 1008, "Inq", e);
  }
}

void CRmc::CheckSingleTimeout(int32_t finishEvent) {
  // Only what this channel holds times out here: the requests waiting behind the command, and
  // the command itself. Another pending request (a save or a live start of the other channels,
  // a request the API thread has not handed over yet) is none of its business, and one still
  // waiting does not end the command that is in flight.
  ExpireDeferred();
  if (inFlightReply == 0 || GetTickCount() - inFlight.dwTime < timeout) return;
  ZeloFuncParam result = inFlight;
  const int32_t id = inFlightReply;
  inFlightReply = 0;
  result.nStatus = 7;
  // The place in flight is given back now; the text returns when a late reply or the end of
  // the connection frees it.
  if (outstanding > 0) --outstanding;
  singleText = nullptr;
  // An all-block run ends with its request.
  allBlockRequest.reset();
  allBlockList.clear();
  if (id == 1004) Store(result.nCamHead).RestoreMode("");
  PostApi(id, result);
  PostSelf(finishEvent, nullptr, 2);
}

// ---- all-block set ----

int32_t CRmc::AllBlkRequestId(int32_t parameterId) const {
  int32_t id = parameterId;
  for (const AllBlockRow& row : allBlockTable)
    if (row.parameterId == parameterId) id = row.requestId;
  return id;
}

int32_t CRmc::AllBlkParameterId(int32_t requestId) const {
  int32_t id = requestId;
  for (const AllBlockRow& row : allBlockTable)
    if (row.requestId == requestId) id = row.parameterId;
  return id;
}

uint32_t CRmc::ArmAllBlkAttention(int32_t requestId) {
  uint32_t low = 0, high = 0;
  for (const AllBlockRow& row : allBlockTable)
    if (row.requestId == requestId) low = row.low, high = row.high;
  node->pendingAttention[0] = low;
  node->pendingAttention[1] = high;
  return high;
}

void CRmc::StartAllBlockSet(CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  lastHead = request->nCamHead;
  allBlockStatus = 0;
  allBlockList.clear();
  allBlockRequest = *request;
  // The run is the command in flight; its time-out counts from the request.
  TakeInFlight(*request, 1006);
  const int32_t parameterId = AllBlkParameterId(request->nParamID);
  std::vector<std::string> pieces;
  ulvo::SplitAtChar(request->GetText(), ',', pieces, true);
  for (const std::string& piece : pieces) {
    ZeloFuncParamS record(parameterId, piece, -1, node->NextRequestNumber());
    record.nCamHead = request->nCamHead;
    allBlockList.push_back(record);
  }
  SendNextAllBlock();
}

void CRmc::SendNextAllBlock() {
  int32_t failure = 0;
  bool sentBefore = false;
  for (ZeloFuncParam& record : allBlockList) {
    if (record.nStatus == -3 || record.nStatus == 0 || record.nStatus > 100) sentBefore = true;
    if (record.nStatus != -1) continue;
    auto failed = [&](const ulvoException& e, int32_t status) {
      record.nStatus = status;
      failure = status;
      char text[512];
      std::snprintf(text, sizeof text, "[%s] exception. Set %d Command!\n", e.message.c_str(), record.nParamID);
      node->LogError(WithMessage(e, text));
    };
    try {
      Send(record, true);
      record.nStatus = -3;
      return;  // its reply sends the next one
    } catch (const RmcCmdQueFullException& e) {
      failed(e, 1);
    } catch (const RmcCmdNSException& e) {
      failed(e, 4);
    } catch (const ZeloParamError& e) {
      failed(e, 4);
    } catch (const ulvoException& e) {
      failed(e, 11);
    }
  }
  // Nothing left to send. A run whose records could not be sent reports that failure.
  if (allBlockStatus == 0) allBlockStatus = failure;
  ArmAllBlkAttention(allBlockRequest ? allBlockRequest->nParamID : 0);
  if (poling != -1) PostSelf(17, nullptr, 1);
  PostSelf(1006, nullptr, sentBefore ? 5 : 2);
  if (allBlockRequest) {
    ZeloFuncParam result = *allBlockRequest;
    result.nStatus = allBlockStatus;
    result.nCamHead = lastHead;
    Store(lastHead).Update(result);
    PostApi(1006, result);
  }
  allBlockStatus = 0;
  allBlockRequest.reset();
  inFlightReply = 0;  // the run's result is posted
}

void CRmc::OnAllBlockReply(std::string* text) {
  std::list<ZeloFuncParam> records;
  ttCommandV3 reply;
  bool errorReply = false;
  try {
    reply.SetCommandText(*text);
    errorReply = reply.Category == 'E';
    ConvertReply(reply, records);
  } catch (const ulvoException& e) {
    node->LogError(e);
  }
  for (const ZeloFuncParam& r : records) {
    for (ZeloFuncParam& record : allBlockList) {
      if (record.nParamID != r.nParamID || record.nSeqNo != r.nSeqNo) continue;
      record.nStatus = r.nStatus;
      Store(record.nCamHead).Update(record);
      if (errorReply || r.nStatus != 0) allBlockStatus = r.nStatus;
    }
  }
  Finished(text);
  SendNextAllBlock();
}

const char* CRmc::DeviceClass() const {
  const std::string& device = node->connectRecord.strDevType;
  return device == "DA2_" ? "DA2" : device == "qv5 " ? "QV5" : "";
}

}  // namespace zelov56
