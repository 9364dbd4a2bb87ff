#pragma once
// The API thread of a camera node: the hub that every request of the control enters and every
// result of the channels comes back to. It runs the node's connection state machine, decides per
// state whether a request is forwarded, refused or answered at once, keeps the connected flag,
// and turns results into response records for the event thread. The server's state set
// (ApiStateSet) gives the transitions and the rules per state: the WK set (Idle, Search,
// Connect, Ready, Save, FcSave, InqFcSaveTmsDat, Disconnect, SaveDisconnect, FcSaveDisconnect)
// or the QV set (Idle, Search, Connect, Ready, Live, Save, IntDispSave, Disconnect, FcSave,
// InqFcSaveTmsDat).

#include <cstdint>
#include <map>
#include <optional>

#include "zelov56/IF2TT/ZeloFParam.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CApi;

// Statuses of the requests that a lost command link ends: the link failed (the status of a
// socket connection failure), or the caller's own Disconnect aborted them.
inline constexpr int32_t kStatusLinkLost = 13;
inline constexpr int32_t kStatusUserAbort = 16;
// The connection result of a set-up whose first inquiry got no answer in the command time-out.
inline constexpr int32_t kStatusConnectTimeout = 22;
// An event that no state acts on: what a state's key operation makes of a message it drops.
inline constexpr int32_t kEventDropped = -1;
struct NodeErrorRecord;

class CApiState : public CVeyTTStateBase {
 public:
  enum Kind {
    Search,
    Connect,
    Ready,
    Save,
    Disconnect,
    Term,
    FcSave,
    InqFcSaveTmsDat,
    SaveDisconnect,
    FcSaveDisconnect,
    Live,
    IntDispSave
  };
  CApiState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnEvent(int32_t event, void* data) override;
  int32_t TranslateEvent(int32_t event, void* data) override;

  Kind kind;
  CZeloThreadManager* node;
  void* kept = nullptr;  // InqFcSaveTmsDat: the conversion-save request it entered with

 private:
  CApi& Api() const;
  bool Waiting() const { return kind == SaveDisconnect || kind == FcSaveDisconnect; }
};

// Each state of the API thread as the class that names it (the kind tells them apart); the two
// waiting states are idle waits.
class CApiStWaitIdle : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStSearch : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStConnect : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStReady : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStSave : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStDisconnect : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStTerm : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStFcSave : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStInqFcSaveTmsDat : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStSaveDisconnect : public CApiStWaitIdle {
 public:
  using CApiStWaitIdle::CApiStWaitIdle;
};
class CApiStFcSaveDisconnect : public CApiStWaitIdle {
 public:
  using CApiStWaitIdle::CApiStWaitIdle;
};
class CApiStLive : public CApiState {
 public:
  using CApiState::CApiState;
};
class CApiStIntDspSave : public CApiState {
 public:
  using CApiState::CApiState;
};

class CApiHandler : public CVeyTTHandler {
 public:
  explicit CApiHandler(CZeloThreadManager* manager);
  ~CApiHandler() override { DropQueued(); }  // queued live images go with the queue
  int32_t EventOf(const CMsgObject& message) override;
  void FreePayload(const CMsgObject& message) override;

  std::map<int32_t, int32_t> eventTable;
  CApiStSearch search;
  CApiStConnect connect;
  CApiStReady ready;
  CApiStSave save;
  CApiStDisconnect disconnect;
  CApiStTerm term;
  CApiStFcSave fcSave;
  CApiStInqFcSaveTmsDat inqFcSaveTmsDat;
  CApiStSaveDisconnect saveDisconnect;
  CApiStFcSaveDisconnect fcSaveDisconnect;
  CApiStLive live;
  CApiStIntDspSave intDispSave;
};

class CApi : public CVeyTTThread {
 public:
  explicit CApi(CZeloThreadManager* manager);
  void ConnectChannels() override;

  // The rules of the states (the message is the one being handled).
  // The results every connected state relays (4, 6, 8, 9, 11, 18, 19); false for others.
  bool Relay(int32_t event, CMsgObject& m);
  void Busy(CMsgObject& m);
  void AlreadyConnected(CMsgObject& m);
  void NotConnected(CMsgObject& m);
  void NotNow(CMsgObject& m);
  void Command(CMsgObject& m);
  void CommandResult(CMsgObject& m, bool inquiry);
  // The QV form of a command result: a head selection's reply only completes its request.
  void ControlReply(CMsgObject& m);
  void SetRequest(CMsgObject& m);
  void Notice(CMsgObject& m);
  void InquireAllResult(CMsgObject& m);
  void SaveStarted(CMsgObject& m);
  void SaveProgress(CMsgObject& m);
  // The end of a save (`end`: the recording-data channel's end record, or none; `lostStatus`:
  // the status of a save that ends without one, 0 when nothing failed): SaveEnd, preceded by a
  // DrpError with the failure's status when a started save failed and nothing told it yet.
  void SaveEnded(const ZeloFuncParam* end, int32_t lostStatus);
  // The same for the end of a conversion save (`end` the channel's end record 7001, or none),
  // before FcEnd.
  void FcSaveFailed(const ZeloFuncParam* end, int32_t lostStatus);
  void ReportUnreportedFailure(int32_t status, const char* format);
  void DisconnectWhileSaving(CMsgObject& m);
  void StopSavingWaiting(CMsgObject& m);
  void LiveStartResult(CMsgObject& m);
  void LiveImage(CMsgObject& m);
  // A live image that arrives while only a save runs is dropped.
  void DiscardImage(CMsgObject& m);
  // A disconnect during live images: the images stop first, their end disconnects.
  void StopLiveForDisconnect(CMsgObject& m);
  void LiveStopped(CMsgObject& m);
  void ConversionStarted(CMsgObject& m);
  void ConversionText(CMsgObject& m);
  void ConversionImage(CMsgObject& m);
  void ConnectionFailed(CMsgObject& m);
  void ConnectionError(CMsgObject& m);
  // The command link ended while the connection was being set up (the first inquiry timed out,
  // or the camera closed the link): the connection failed.
  void ConnectionLost(CMsgObject& m);
  // Reports the outcome of the connection being set up: Connected with `status` (0: the node is
  // connected), once per Connect; a later outcome of the same attempt (an error after the link
  // was refused, the link's end after an error) only reaches the activity log.
  void ConnectOutcome(int32_t status);
  void Error(CMsgObject& m);
  void Disconnecting(CMsgObject& m);
  void TimeStampData(CMsgObject& m, void* kept);
  // The camera search of the Search state; posts 22 (found) or 23 (not found) to itself.
  void RunSearch(ZeloConnectParam* record);

  // Hands a response record of a kind to the event thread.
  void Respond(const ZeloFuncParam& record, int32_t kind);
  void CommandEnd(const ZeloFuncParam& record, int32_t kind = 3);
  // A result from another head than the last one relayed: ParameterChanged of 4007 first.
  void HeadChange(const ZeloFuncParam& record);
  // CommandEnd for a request with a status; the request leaves the lists.
  void EndRequest(const ZeloFuncParam* record, int32_t status);
  // Ends pending stop-saving requests (the server's stop-save ids) with status 0.
  void EndStopRequests();
  bool IsStopSave(int32_t id) const;
  // Hands a request to the command channel (message `id`), marking its pending copy as taken;
  // without `withRecord` the message carries no data.
  void ToCommandChannel(int32_t id, CMsgObject& m, bool withRecord = true);
  // The command channel lost its link: every request it had taken is answered with `status`
  // (InqAllEnd for an inquire-all, CommandEnd for the others) and leaves the pending list.
  void EndCommandChannelRequests(int32_t status);
  // An error of the node becomes a DrpError (the WK set leaves out codes 405 and 406); logged
  // first unless `alreadyLogged`.
  void RaiseError(const ulvoException& e, bool alreadyLogged);
  // The head a save of the node is for: the started download's or conversion's, else the save
  // request's still waiting for its start, else the head chosen for saving; 0 when none is known.
  int32_t SaveHead();
  void PostSelf(int32_t id, void* data = nullptr) { Post("API", id, data); }

  bool disconnectAfterSave = false;
  bool connectAnswered = false;  // the running connection attempt has had its Connected
  std::optional<ZeloFuncParam> startedSave;  // the save request whose download runs
  std::optional<ZeloFuncParam> startedFcSave;  // the conversion-save request whose conversion runs
  bool errorDuringTransfer = false;  // a DrpError was raised while the download runs
  uint32_t searchPort = 2200;
  uint32_t searchWait = 200;
  uint32_t searchRetries = 1;
  int32_t currentHead = 0;  // the head of the last result relayed
  CZeloThreadManager* node;
  CApiHandler handlerObject;
};

// The record a message carries (null for messages without one).
inline ZeloFuncParam* RecordOf(const CMsgObject& m) { return static_cast<ZeloFuncParam*>(m.data); }

}  // namespace zelov56
