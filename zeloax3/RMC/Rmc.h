#pragma once
// The command channel "RMC" of a camera connection. It serves every node (camera head) of the
// connection, numbered 0 to 4 (the head number of the node's record). The API channel of a
// node hands it set, inquiry and control requests; each becomes one tt command line that goes
// to the packet channel "DATAP" in a send item; the camera's replies come back as receive items
// and are filed into the node's catalogue and answered to the node's API channel. Besides single
// commands it runs passes over many parameters: the first inquiry-all after a connection, the
// play, save and second inquiry-alls and the set-all, in batches under the queueing limits.
//
// Requests the channel takes are always answered: by the camera's reply, by a refusal (busy 1,
// not supported 4, unusable value 11, not connected 3), by the command time-out (7, the only
// judge of an unanswered command; it also drops the request's reservation), by a line the
// packet channel could not deliver (1), or, when the data connection ends, with 13 (link lost)
// or 16 (every node asked for the close) before the node hears that it is disconnected.
//
// States, messages and events: RmcHandler.h. Error codes 401 to 407: RmcErrors.h.

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zeloax3/Commands/VeyTTCommand.h"
#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/RMC/CommandSequence.h"
#include "zeloax3/RMC/IfRmcDatap.h"
#include "zeloax3/RMC/MakeTTCommand.h"
#include "zeloax3/RMC/RmcCommandManage.h"
#include "zeloax3/RMC/RmcErrors.h"
#include "zeloax3/RMC/RmcHandler.h"
#include "zeloax3/RMC/TtInqAllManage.h"
#include "zeloax3/Threads/IfApiRmc.h"
#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CZeloThreadManager;

class CRmc : public CVeyTTThread {
 public:
  static constexpr std::int32_t kNodes = 5;
  // Node phases.
  enum Phase : std::int32_t {
    kPhaseNone = 0,
    kPhaseRegistered = 1,
    kPhaseInqPending = 2,
    kPhaseSetPending = 3,
    kPhaseSent = 4,
    kPhaseAnswered = 5,
    kPhaseReady = 6,
    kPhaseDisconnecting = 7,
  };
  static constexpr std::uint32_t kRetryDelayMs = 100;  // a batch that met the queueing limits
  static constexpr std::int32_t kPlayNoticePriority = 4;  // mode 20 without set-all
  // Data of 1004 from DATAP when it answers a close while it had no connection: only the state
  // that asked for the close takes it.
  static constexpr std::intptr_t kAlreadyClosed = 1;

  explicit CRmc(CZeloThreadManager* owner);
  ~CRmc() override;

  void BindChannels() override;

  // ---- settings (read once, at construction) ----
  bool InqAllEnabled() const { return inqAllEnabled_; }
  std::uint32_t SendRingSize() const { return sendRingSize_; }
  std::uint32_t ReceiveRingSize() const { return receiveRingSize_; }
  std::uint32_t Timeout() const { return timeout_; }
  std::uint16_t QueueingMax() const { return queueingMax_; }
  // Segment-change notices kept for a later play inquiry-all.
  const std::vector<std::int32_t>& HeldNotices() const { return heldNotices_; }

  // ---- shared with the packet channel ----
  CRmcDatapRing& SendRing() { return sendRing_; }
  CRmcDatapRing& ReceiveRing() { return receiveRing_; }
  // A free record of the send ring for a command text of the node manager (any thread): only
  // while the queueing maximum allows another line and the ring has a free record; null
  // otherwise.
  CIfRmcDatap* TakeCommandRecord() { return TakeSendSlot(); }
  CCommandSequence& Sequence() { return sequence_; }
  // The request tag of the next request (never 0).
  std::uint32_t NextRequestTag() { return sequence_.Next(); }
  // The line of a value for a node (its catalogue and database, the control's table).
  void MakeTTCommand(std::int32_t node, std::string& text, int form, ZeloFuncParam& value);
  // The same under the name the channel threads know it by (the line from the node's database).
  void CmndDb(std::int32_t node, std::string& text, int form, ZeloFuncParam& value) {
    MakeTTCommand(node, text, form, value);
  }
  // The line of parameter 4010 (target selection) with the node as its value.
  std::string MakeTargetCommand(std::int32_t node, int form);
  // For an inquiry reply or a notice: the 16-bit value of the last value of 4010 or 4011 it
  // carries; -1 for another type or a text without them. ZeloParamError for a value of these
  // parameters that is not 16-bit.
  std::int16_t ReadReplyStatus(const std::string& text);

  // ---- look-ups ----
  static std::int32_t GetAlias(std::int32_t parameterId);
  // Held ids wait for one reply together: below 2000, from 4000 on, and 2007, 2008, 2020,
  // 2021, 2027, 2028.
  static bool IsHeld(std::int32_t parameterId);
  // Whether a node takes part with the node mask: mask 0 or 1 serves node 0, else bit node-1.
  static bool InsideMask(std::uint8_t mask, std::int32_t node);
  static bool HasSlot(std::int32_t node) { return node >= 0 && node < kNodes; }
  // The node-text rule: false when the name already stands whole in the text.
  static bool IsNewInNodeText(const std::string& nodeText, const std::string& name);
  std::int32_t NodePhase(std::int32_t node) const;
  std::uint8_t NodeMask() const { return nodeMask_; }
  std::uint16_t CommandsOutstanding() const { return outstanding_; }
  const CRmcCommandManage& Reservations() const { return commands_; }
  const CTtInqAllManage& InqAllList(std::int32_t node) const { return inqAllLists_.at(node); }
  CRmcHandler& Handler() { return handlerObject_; }

  // ---- connection (states of RmcHandler) ----
  void RegisterNode(std::int32_t node);
  void ConnectNode(CMsgObject* message);
  void DisconnectNode(CMsgObject* message);
  void RequestDatapDisconnect(CMsgObject* message);
  void CreateBuffers();
  // Back to no connection: rings cleared, every taken request answered (13, or 16 when every
  // node asked for the close), every node told 1004; the nodes are forgotten.
  void ReturnToIdle();
  void NotifyAllDisconnected(CMsgObject* message);
  void NotifyAllNotResponding(CMsgObject* message);
  void NotifyConnectFailed(std::int32_t node);
  void RaiseNotResponding(CMsgObject* message);
  void DeferMessage(CMsgObject* message);
  void ReplayDeferred();
  void ForwardToDatap(CMsgObject* message);

  // ---- single commands ----
  void SendSetCommand(CMsgObject* message);
  void SendInqCommand(CMsgObject* message);
  void SendCtrlCommand(CMsgObject* message);
  void RejectSetBusy(CMsgObject* message);
  void RejectInqBusy(CMsgObject* message);
  void RejectOrHoldCtrl(CMsgObject* message);
  void RejectInqAll2Busy(CMsgObject* message);
  // A request while there is no data connection: status 3 at once.
  void RejectNotConnected(CMsgObject* message);
  void RejectInqAll2NotConnected(CMsgObject* message);
  void CheckCommandTimeout();
  // A line the packet channel could not deliver (its send item): the requests waiting for it
  // end with status 1.
  void OnNotDelivered(CMsgObject* message);
  void DropReply(CMsgObject* message);
  void ReleaseRequest(CIfApiRmc* record);
  // Posts to the node's API queue; with `mustExist` a node without one raises 407.
  void PostToNodeApi(std::int32_t node, std::int32_t id, void* data, bool mustExist);

  // ---- passes ----
  void StartInqAll();
  // The first inquiry-all when the registry turns it off: every node of it ends at once.
  void SkipInqAll();
  void AddNodeDuringInqAll(CMsgObject* message);
  void StartPlayInqAll(CMsgObject* message);
  void StartSaveInqAll(CMsgObject* message);
  void StartInqAll2(CMsgObject* message);
  void StartSetAll(CMsgObject* message);
  void PrepareBatchText(std::int32_t node);
  bool SendNodeBatch(std::int32_t node, bool fold);
  bool SendNodeSetBatch(std::int32_t node);
  void SendInqAllBatches();
  void SendNodeInqAllBatch(std::int32_t node);
  void SendSaveInqAll(CMsgObject* message);
  void SendSetAllBatches(CMsgObject* message);
  void FinishNodeInqAll(CMsgObject* message);
  void FinishNodeSetAll(CMsgObject* message);
  void CompleteInqAll();
  void FinishPlayInqAll();
  void FinishSaveInqAll(CMsgObject* message);
  void FinishInqAll2();
  void CheckInqAllTimeout();
  void CheckSetAllTimeout();
  bool MatchSetAllReply(std::int32_t node, const ZeloFuncParam& value);
  bool IsOutstandingAnywhere(std::int32_t parameterId) const;

  // ---- replies ----
  // The completion id of a parsed reply (0 for an error reply; -1 when its type is unknown).
  static std::int32_t CompletionId(const ttCommandV3& reply);
  void ConvertReply(const ttCommandV3& reply, std::vector<ZeloFuncParam>& values, bool notify);
  // Whether a command of the sequence is an inquiry waiting for its reply (an error reply that
  // names only the failed command's sequence).
  bool IsInquirySequence(std::int32_t sequence) const;
  // Whether a node's request waits for the parameter under the sequence.
  bool IsAwaited(std::int32_t id, std::int32_t sequence) const;
  void OnCommandReply(CMsgObject* message);
  void OnInqAllReply(CMsgObject* message);
  void OnPlayAllReply(CMsgObject* message);
  void OnSetAllReply(CMsgObject* message);
  bool MatchInqAllReply(std::int32_t node, const ZeloFuncParam& value);
  // Whether the value answers, by its line number, a request of the node sent outside a pass
  // (a reservation waits for it).
  bool AnswersReservation(std::int32_t node, const ZeloFuncParam& value) const;

  // ---- the node's catalogue ----
  // Writes the node's network identity from its connect request into its catalogue.
  void SetNodeIdentity(std::int32_t node);

 private:
  enum class Family { Command, InqAll, PlayAll, SetAll };
  struct Request {
    CIfApiRmc* record = nullptr;
    std::int32_t node = 0;
    ZeloFuncParam value;
  };

  CZeloThreadManager* NodeManager(std::int32_t node) const;
  CDrpParameter& Catalogue(std::int32_t node) const;
  const CAxTTConverter& Table() const;
  // A free send item (the queueing maximum and the ring permitting); null when there is none.
  CIfRmcDatap* TakeSendSlot();
  // Takes a slot, builds the line of the value and posts it; raises 403 when there is no slot;
  // a failure while building gives the slot back and passes on. The line counts as outstanding
  // whatever its form: the camera answers an execute line too, and that reply takes the count
  // down again.
  void SendOneCommand(std::int32_t node, int form, ZeloFuncParam& value);
  void PostLine(CIfRmcDatap* item, bool counted);
  // A copy of the request a record carries; false when the API no longer holds it.
  bool ReadRequest(CMsgObject* message, Request& request) const;
  // Writes what building the command gave the request's copy back into the pending request:
  // the sequence number, and the index in which a play-range set names its block (the catalogue
  // files the answered range under that block).
  void WriteBackBuiltFields(const Request& request);
  // Stores a copy of the value in the node's list and posts it to the node's API.
  void Deliver(std::int32_t node, const ZeloFuncParam& value, std::int32_t id, bool mustExist = true);
  // The failure table of the three request operations.
  void FailRequest(const Request& request, const ulvoException& error, std::int32_t status,
                   std::int32_t apiId, std::int32_t selfId, const char* line);
  void RefuseBusy(CMsgObject* message, std::int32_t apiId);
  // Ends every waiting request of the node (statuses -2, -3, -4) with the status.
  void AnswerWaitingRequests(std::int32_t node, std::int32_t status);
  bool IsActive(std::int32_t node) const;
  std::vector<std::int32_t> ActiveNodes() const;
  // Parses the reply of a receive item; null (with the failure reported) when malformed.
  std::unique_ptr<ttCommandV3> ParseReply(const CIfRmcDatap& item, bool report);
  // Conversion under the failure table.
  void ConvertGuarded(const ttCommandV3& reply, std::int32_t node,
                      std::vector<ZeloFuncParam>& values, bool notify, bool commandHandler);
  // Steps 6 to 8 of a command reply for one value.
  void DeliverReplyValue(std::int32_t node, const ZeloFuncParam& value, std::int32_t completion,
                         bool commandHandler, std::vector<std::pair<std::int32_t, std::int32_t>>& erase);
  // Expands a value that opens a family into the node's list; true when a batch is due.
  bool ExpandFamily(std::int32_t node, const ZeloFuncParam& value, bool clearBlocks);
  void ReplyDone(const ttCommandV3* reply, CIfRmcDatap* item);
  // Gives a reply's receive item back (ReplyDone) when its handler ends, also when a value
  // could not be delivered and the state's guard reports the exception; a null item is kept.
  struct ReplyItemBack {
    CRmc* rmc;
    const ttCommandV3* reply;
    CIfRmcDatap* item;
    ~ReplyItemBack() {
      if (item) rmc->ReplyDone(reply, item);
    }
  };
  void PostSelf(std::int32_t id, void* data = nullptr, std::int32_t priority = kNormalPriority) {
    Post("RMC", id, data, priority);
  }
  void ArmTimeout() { handlerObject_.Arm(timeout_); }
  void ReportInqAllOverdue(std::int32_t node, const std::vector<ZeloFuncParam>& overdue);
  // The time-out check of the passes; `nodeDone` is the event that ends a node's part (14 or 28).
  void CheckPassTimeout(std::int32_t nodeDone);

  CZeloThreadManager* node_;
  CRmcHandler handlerObject_;
  std::array<std::string, kNodes> nodeTexts_;
  std::array<CTtInqAllManage, kNodes> inqAllLists_;
  std::vector<std::int32_t> heldNotices_;
  bool inqAllEnabled_ = true;
  std::uint32_t sendRingSize_ = 256;
  std::uint32_t receiveRingSize_ = 256;
  CCommandSequence sequence_;
  std::uint32_t timeout_ = 15000;
  std::int32_t lastParameterId_ = -1;
  std::uint8_t nodeMask_ = 0;
  CRmcCommandManage commands_;
  std::map<std::int16_t, ulvo::CMessageQueue*> nodeQueues_;
  std::map<std::int32_t, std::int32_t> nodePhases_;
  bool setAllEnabled_ = true;
  std::list<CMsgObject> deferred_;
  std::uint16_t queueingMax_ = 64;
  std::atomic<std::uint16_t> outstanding_{0};  // also read by TakeCommandRecord
  CRmcDatapRing sendRing_;
  CRmcDatapRing receiveRing_;
  bool closeAsked_ = false;  // every node asked for the close (16 rather than 13)
};

}  // namespace zeloax3
