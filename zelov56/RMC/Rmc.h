#pragma once
// The RMC thread of a camera node: the command channel. Every control command, set and
// inquiry reaches the camera here as one tt command text, sent through SIO; the reply becomes
// request records, stored values and a result for the API thread. Between requests it polls
// the camera; attention flags start automatic inquiries. Requests that arrive while a command
// is in flight wait in a deferred list.

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/IF2TT/TtCmdAllManage.h"
#include "ulvolib/Utility/RingBuffer.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CRmc;
class CDrpParameter;
struct RmcRules;

// The errors of the command channel (source "RMC/rmc").
class RmcCmdQueFullException : public ulvoException {
 public:
  explicit RmcCmdQueFullException(int line);
};
class RmcCmdNSException : public ulvoException {
 public:
  RmcCmdNSException(int line, std::string text);
};
class RmcOSException : public ulvoException {
 public:
  RmcOSException(int line, const std::string& text);
};

class CRmcState : public CVeyTTStateBase {
 public:
  enum Kind {
    Connect,
    Init,
    Ready,
    Ctrl,
    Set,
    Inq,
    InqAll,
    Disconnect,
    Error,
    Term,
    Poling,
    InqFcSaveTmsDat,
    AllBlkSet
  };
  CRmcState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  bool Busy() const;

  Kind kind;
  CZeloThreadManager* node;

 private:
  CRmc& Rmc() const;
  // Reports what an entry or an event raised; a time-stamp fetch it broke off ends.
  void Failed(CRmc& rmc, const ulvoException& e) const;
};

// Each state of the command channel as the class that names it (the kind tells them apart).
class CRmcStateConnect : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateInit : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateReady : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateCtrl : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateSet : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateInq : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateInqAll : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateDisconnect : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateError : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateTerm : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStatePoling : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStInqFcSaveTmsDat : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateAllBlkSet : public CRmcState {
 public:
  using CRmcState::CRmcState;
};

class CRmcHandler : public CVeyTTHandler {
 public:
  explicit CRmcHandler(CZeloThreadManager* manager);
  int32_t EventOf(const CMsgObject& message) override;
  uint32_t Run() override;

  // The tick period: -1 none; the polling period once connected.
  int32_t tick = -1;
  CRmcStateConnect connect;
  CRmcStateInit init;
  CRmcStateReady ready;
  CRmcStateCtrl ctrl;
  CRmcStateSet set;
  CRmcStateInq inq;
  CRmcStateInqAll inqAll;
  CRmcStateDisconnect disconnect;
  CRmcStateError error;
  CRmcStateTerm term;
  CRmcStatePoling poling;
  CRmcStInqFcSaveTmsDat inqFcSaveTmsDat;
  CRmcStateAllBlkSet allBlkSet;
};

class CRmc : public CVeyTTThread {
 public:
  explicit CRmc(CZeloThreadManager* manager);
  ~CRmc() override;
  void ConnectChannels() override;

  // ---- sending ----
  // Builds the command of a request into a pool text and hands it to SIO. Throws
  // RmcCmdQueFullException (no room), RmcCmdNSException or ulvoException.
  void Send(ZeloFuncParam& request, bool set);
  void MakeTTCommand(std::string& text, bool set, ZeloFuncParam& request);
  // Converts a parsed reply into records (their status and request number set).
  void ConvertReply(const ttCommandV3& reply, std::list<ZeloFuncParam>& out);
  // A reply to a single command (control, set, inquiry).
  void OnCommandReply(std::string* text);
  // A reply's text goes back to the pool and its place in the outstanding count.
  void Finished(std::string* text);
  // Connection lost: every text and place is free again.
  void ResetPool();
  // The link is gone (or never came up): the pool is free, the tick stops, the all-block run
  // and the deferred requests are dropped (the API thread answers those requests).
  void LinkEnded();

  // ---- flows ----
  void StartControl(CMsgObject& m);
  void StartSet(CMsgObject& m);
  void StartInquiry(CMsgObject& m);
  void StartAllBlockSet(CMsgObject& m);
  void OnAllBlockReply(std::string* text);
  void SendNextAllBlock();
  // The time-out of the single command in flight (counted from its send) and of the requests
  // deferred behind it (counted from their issue).
  void CheckSingleTimeout(int32_t finishEvent);
  // The command just sent is the one in flight; its result goes to the API thread as `replyId`.
  void TakeInFlight(const ZeloFuncParam& request, int32_t replyId);
  // Deferred requests that have waited the time-out are answered with status 7 and leave the
  // list: none of their messages is left to start them after the API thread has dropped them.
  void ExpireDeferred();
  void Defer(CMsgObject& m);
  void RepostDeferred();
  // A failed build or send: the exception logged, a result of `status` for the API thread.
  void AnswerFailure(ZeloFuncParam& request, int32_t status, int32_t apiId, int32_t ownId,
                     const char* what, ulvoException e);

  // ---- lists ----
  bool BuildInquiryList(int position, int kind, uint32_t low, uint32_t high, bool firstOfKey);
  void MarkBatch();
  void SendNextEntry();
  // Nothing in flight and every entry answered (sent and replied, or failed to build): the
  // run's completion will not come from a reply.
  bool ListEnded() const;
  void OnListReply(std::string* text);
  void CheckListTimeouts(bool endsRun);
  void StartInit();
  void OnInitReply(std::string* text);
  void StartPoll();
  void SendNextPollEntry();
  void OnPollReply(std::string* text);
  void ApplyPollResults();
  void StartInquireAll(int kind);
  void NextWorkRecord();
  void OnInquireAllReply(std::string* text);
  // The inquire-all after a reply or a send: the next entry, else the time-stamp phase or the
  // next work record.
  void ContinueInquireAll();
  bool BuildTimeStampList(int position, int kind, uint32_t low, uint32_t high);
  void ApplyInquireAllResults(int32_t result);
  void ReportAttention(uint32_t low, uint32_t high, int32_t head, CDrpParameter& store);
  void StartTimeStampInquiry();
  void OnTimeStampReply(std::string* text);
  void SendNextTimeStampEntry();
  void FinishTimeStampInquiry();
  // Ends the time-stamp fetch: back to Ready, then the API thread is told. Only the first call
  // of a fetch does so.
  void EndTimeStampInquiry();
  // Ends a fetch that an exception broke off, when it has not ended yet.
  void AbandonTimeStampInquiry();
  bool IsNewInBatch(const std::string& name, const std::string& batch) const;
  void MakeTmsDatInquiry(ZeloFuncParam& out, const std::string& text, int32_t block,
                         int32_t frame, int32_t seqNo) const;

  // ---- helpers ----
  CDrpParameter& Store(int32_t head) const;
  void PostApi(int32_t id, const ZeloFuncParam& record);
  void PostSelf(int32_t id, void* data = nullptr, int32_t priority = 5) {
    Post("RMC", id, data, priority);
  }
  int32_t AllBlkRequestId(int32_t parameterId) const;
  int32_t AllBlkParameterId(int32_t requestId) const;
  uint32_t ArmAllBlkAttention(int32_t requestId);
  const char* DeviceClass() const;
  const RmcRules& Rules() const;
  // A P_TMSDAT answer as the node's time-stamp lists keep it, in the family's record.
  CWkTmsData StampRecord(const std::string& answer) const;

  CZeloThreadManager* node;
  uint32_t timeout = 20000;
  int32_t poling = 1000;
  uint32_t bufferCount = 256;
  uint32_t livePolingTime = 300;
  std::map<int32_t, std::string> statusTexts;
  std::vector<CMsgObject> deferred;
  ulvo::CLockSection deferredLock{true};
  int16_t sendLimit = 64;
  int16_t outstanding = 0;
  ulvo::CRingBuffer<std::string> pool;
  std::string* singleText = nullptr;  // the text of the single command in flight
  // A copy of the request of the single command in flight (its time is that of the send) and
  // the message id of its result; 0 when no single command is in flight. The API thread owns
  // the request itself and drops it once it has the result.
  ZeloFuncParam inFlight;
  int32_t inFlightReply = 0;
  int32_t lastHead = 0;
  std::vector<ZeloFuncParam> allBlockList;
  std::optional<ZeloFuncParam> allBlockRequest;  // a copy of the API's pending request of the run
  int32_t allBlockStatus = 0;
  struct AllBlockRow {
    int32_t requestId, parameterId;
    uint32_t low, high;
  };
  std::vector<AllBlockRow> allBlockTable = {{3521, 3012, 0x100000, 0}, {3522, 3047, 0x100000, 0}};

  CTtCmdAllManage list;
  std::string batch;
  int inquireKind = 0;
  std::vector<CAttention> work;
  size_t workIndex = 0;
  int workPosition = 0;
  bool timeStampPhase = false;
  std::vector<CTtCmdAllManage> results;
  std::set<uint32_t> keys;
  std::map<uint32_t, int> firstHead;
  int32_t timeStampNumber = 0;
  bool timeStampFetch = false;  // a time-stamp fetch is under way and has not ended
  // Whether polls and inquire-alls ask for the multiple-attention list (the QV cameras' start).
  bool multiAttention = false;
  // The last multiple-attention reply (its entries' flags gathered until an inquire-all ends).
  CMultiAttentions kept;
  // A set of R_EXPMODE is waiting for the next multiple-attention reply.
  bool exposureModeMarker = false;
  // A multiple-attention inquiry failed during a poll: the poll asks again for the single one.
  bool replanPoll = false;
  void TakeMultiAttentions(const ZeloFuncParam& value);
  // A set that succeeded on one head: the values the heads share go to the list's other heads
  // (a change there is reported for that head). A refused mode change: every listed head takes
  // its mode from the list again.
  void CopyToListedHeads(const ZeloFuncParam& value);
  void RestoreListedModes();
  void DropMultiAttention();

  CRmcHandler handlerObject;
};

}  // namespace zelov56
