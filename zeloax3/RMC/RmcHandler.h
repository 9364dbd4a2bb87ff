#pragma once
// The state machine of the command channel: fifteen states (the framework's "Idle" and
// fourteen of its own), the message-to-event map and the transition table.
//
//   Idle -1-> DatapConnect -2-> InqAll -23-> Ready; Ready -6/3/5-> Ctrl/Set/Inq -15/16/17->
//   Ready; Ready -18/19/13/26-> PlayAll/SaveAll/InqAll2/SetAll -> Ready; -25-> DatapDisconnect
//   -9-> Idle (every state but Term returns to Idle on 9, the closed data connection).
//
// Every entry, exit, transition action and in-place handler runs guarded: an ulvoException gets
// the state's trace prefix ("RMC:[<state>] ", for an action also the action's name) before its
// text, any other failure becomes 401 with "os error occured.", and the record is reported with
// the API notification on; the state change stands.
//
// The loop waits on the queue and the stop event. While the time-out is armed (commands or a
// pass under way) it also runs event 12, the time-out check, every kCheckPeriodMs at most
// (never later than the time-out itself), whether messages keep arriving or not.

#include <cstdint>

#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CRmc;

// Events (message ids map to them; the rest arrive under their own number).
enum RmcEvent : std::int32_t {
  kRmcEvConnect = 1,
  kRmcEvDatapConnected = 2,
  kRmcEvSet = 3,
  kRmcEvInq = 5,
  kRmcEvCtrl = 6,
  kRmcEvReply = 7,
  kRmcEvDisconnect = 8,
  kRmcEvDatapClosed = 9,
  kRmcEvTerm = 10,
  kRmcEvNotResponding = 11,
  kRmcEvTimeout = 12,
  kRmcEvInqAllAgain = 13,
  kRmcEvNodeInqAllDone = 14,
  kRmcEvCtrlDone = 15,
  kRmcEvSetDone = 16,
  kRmcEvInqDone = 17,
  kRmcEvPlayInqAll = 18,
  kRmcEvSaveInqAll = 19,
  kRmcEvRetryBatch = 20,
  kRmcEvNormalPacing = 21,
  kRmcEvSavePacing = 22,
  kRmcEvAllInqAllDone = 23,
  kRmcEvCloseData = 25,
  kRmcEvSetAll = 26,
  kRmcEvNextSetAllBatch = 27,
  kRmcEvNodeSetAllDone = 28,
  kRmcEvAllSetAllDone = 29,
  kRmcEvNotDelivered = 30,
  kRmcEvIgnored = -1,
};

// Message ids of the channel.
enum RmcMessage : std::int32_t {
  kMsgConnect = 1001,
  kMsgConnected = 1002,
  kMsgDisconnect = 1003,
  kMsgDisconnected = 1004,
  kMsgNotResponding = 1005,
  kMsgNotResponding2 = 1006,
  kMsgCtrl = 1032,
  kMsgSet = 1033,
  kMsgInq = 1035,
  kMsgCtrlDone = 1036,
  kMsgSetDone = 1037,
  kMsgInqDone = 1039,
  kMsgNotice = 1040,
  kMsgTimeout = 1041,
  kMsgReply = 1043,
  kMsgSendText = 1050,
  kMsgNotDelivered = 1051,
  kMsgInqAllAgain = 1056,
  kMsgInqAll2Done = 1057,
  kMsgSaveReady = 1058,
  kMsgNormalPacing = 1061,
  kMsgSavePacing = 1062,
};

class CRmcState : public CVeyTTStateBase {
 public:
  enum Kind {
    Idle, DatapConnect, InqAll, Ready, Ctrl, Set, Inq, DatapDisconnect, Error, Term, PlayAll,
    SaveAll, InqAll2, ConnectError, SetAll,
  };

  CRmcState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  // A close that answers an earlier request (1004 with kAlreadyClosed) counts only where a
  // close was asked for.
  std::int32_t TranslateEvent(std::int32_t event, void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

  // Runs an operation of the channel under the guard of this state (`label` after the prefix).
  template <class Op>
  void Guard(Op&& operation, const char* label = "");
  CRmc& Rmc() const;

  const Kind kind;
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CRmcStateDatapConnect : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateInqAll : public CRmcState {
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
class CRmcStateDatapDisconnect : public CRmcState {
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
class CRmcStatePlayAll : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateSaveAll : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateInqAll2 : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateConnectError : public CRmcState {
 public:
  using CRmcState::CRmcState;
};
class CRmcStateSetAll : public CRmcState {
 public:
  using CRmcState::CRmcState;
};

class CRmcHandler : public CVeyTTHandler {
 public:
  // The event number of a message: its id looked up in the handler's map (an id not in the map
  // is its own event).
  std::int32_t MapEvent(const CMsgObject& message) { return CVeyTTHandler::TranslateMessage(message); }
  std::int32_t TranslateMessage(const CMsgObject& message) override { return MapEvent(message); }
  static constexpr std::uint32_t kCheckPeriodMs = 250;

  CRmcHandler(const char* name, CThreadManager* owner);

  std::uint32_t Run() override;
  // The time-out: armed with a time (the registry's Timeout), disarmed (no checks).
  void Arm(std::uint32_t timeoutMs);
  void Disarm();
  bool Armed() const { return armed_; }
  // The current state of the machine (for the channel's own operations).
  CRmcState* Current() const { return static_cast<CRmcState*>(current_); }

  CRmcState idleState;
  CRmcStateDatapConnect datapConnect;
  CRmcStateInqAll inqAll;
  CRmcStateReady ready;
  CRmcStateCtrl ctrl;
  CRmcStateSet set;
  CRmcStateInq inq;
  CRmcStateDatapDisconnect datapDisconnect;
  CRmcStateError error;
  CRmcStateTerm term;
  CRmcStatePlayAll playAll;
  CRmcStateSaveAll saveAll;
  CRmcStateInqAll2 inqAll2;
  CRmcStateConnectError connectError;
  CRmcStateSetAll setAll;

 protected:
  CxState* InitialState() override { return &idleState; }

 private:
  void RunCheck();

  bool armed_ = false;
  std::uint32_t timeoutMs_ = 0;
  std::uint32_t lastCheck_ = 0;
};

}  // namespace zeloax3
