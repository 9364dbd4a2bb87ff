#pragma once
// The state machine of a node's API channel: the framework's "Idle" and 23 states of its own,
// the message-to-event map and the transition table.
//
//   connect:    Idle -1-> RMCConnect -2-> IMCConnect -2-> YCConnect -2-> Ready
//   disconnect: Ready -28/29-> YCDisconnect -29-> IMCDisconnect -29-> RMCDisconnect -29-> Idle
//   live:       Ready -8-> LiveStart -9-> LiveSuspend <-40/41-> Live; -11-> LiveStop -12-> Ready
//   download:   Ready -50-> SaveInit -36-> ImcOpen -15-> SaveStart -13-> Save -18/19-> ImcClose
//               -20-> Ready (and the format-conversion download through the Fc states, -51-)
//
// Every entry operation writes the state's trace prefix ("API:[<state>] ") and runs its step
// guarded; actions and the handling of events without a transition run guarded too. What a
// guarded step throws gets the prefix (and the action's name) in front of its message, any
// other failure becomes code 101 "os error occured.", and the record goes to the node's error
// hook and to the container as DrpError; the state change stands.

#include <cstdint>
#include <memory>
#include <vector>

#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CApi;

enum class ApiState : std::int32_t {
  Idle,
  RMCConnect,
  IMCConnect,
  YCConnect,
  Ready,
  LiveStart,
  Live,
  LiveStop,
  SaveInit,
  ImcOpen,
  SaveStart,
  Save,
  SaveAbort,
  ImcClose,
  YCDisconnect,
  IMCDisconnect,
  RMCDisconnect,
  Term,
  LiveSuspend,
  FcSaveInit,
  FcSaveStart,
  FcSave,
  FcSaveAbort,
  FcImcClose,
};

// Events of the channel (message ids map to them; self-posted events come as their number).
enum ApiEvent : std::int32_t {
  kApiEvConnect = 1,
  kApiEvConnected = 2,
  kApiEvSave = 3,
  kApiEvControl = 4,
  kApiEvSet = 5,
  kApiEvCommand = 6,
  kApiEvInquiry = 7,
  kApiEvLiveStart = 8,
  kApiEvLiveOpened = 9,
  kApiEvLiveImage = 10,
  kApiEvLiveStop = 11,
  kApiEvLiveClosed = 12,
  kApiEvSaveStarted = 13,
  kApiEvFcStartRefused = 14,
  kApiEvFileOpen = 15,
  kApiEvFileRefused = 16,
  kApiEvAbort = 17,
  kApiEvClose = 18,
  kApiEvCloseByCamera = 19,
  kApiEvFileClosed = 20,
  kApiEvProgress = 21,
  kApiEvSetReply = 23,
  kApiEvControlReply = 24,
  kApiEvInqReply = 25,
  kApiEvInqReply2 = 26,
  kApiEvNotification = 27,
  kApiEvDisconnect = 28,
  kApiEvDisconnected = 29,
  kApiEvStatus = 31,
  kApiEvInqAll = 33,
  kApiEvInqAllEnd = 34,
  kApiEvError = 35,
  kApiEvSaveReady = 36,
  kApiEvSaveRefused = 37,
  kApiEvSuspend = 38,
  kApiEvResume = 39,
  kApiEvSuspended = 40,
  kApiEvResumed = 41,
  kApiEvFcSave = 42,
  kApiEvFcStarted = 43,
  kApiEvFcText = 44,
  kApiEvFcClosed = 45,
  kApiEvFcProgress = 46,
  kApiEvSaveChecked = 50,
  kApiEvFcSaveChecked = 51,
};

// The state names the trace lines use ("SaveAbort" twice: the format-conversion abort too).
const char* ApiStateName(ApiState state);

class CApiState : public CVeyTTStateBase {
 public:
  CApiState(ApiState id, CApi* api, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

  const ApiState id;
  CApi* const api;
};

// Each state as the class that names it (the id tells them apart).
template <ApiState Id>
class CApiStateOf : public CApiState {
 public:
  CApiStateOf(CApi* api, CThreadManager* owner) : CApiState(Id, api, owner) {}
};
using CApiStateRMCConnect = CApiStateOf<ApiState::RMCConnect>;
using CApiStateIMCConnect = CApiStateOf<ApiState::IMCConnect>;
using CApiStateYCConnect = CApiStateOf<ApiState::YCConnect>;
using CApiStateReady = CApiStateOf<ApiState::Ready>;
using CApiStateLiveStart = CApiStateOf<ApiState::LiveStart>;
using CApiStateLive = CApiStateOf<ApiState::Live>;
using CApiStateLiveStop = CApiStateOf<ApiState::LiveStop>;
using CApiStateSaveInit = CApiStateOf<ApiState::SaveInit>;
using CApiStateImcOpen = CApiStateOf<ApiState::ImcOpen>;
using CApiStateSaveStart = CApiStateOf<ApiState::SaveStart>;
using CApiStateSave = CApiStateOf<ApiState::Save>;
using CApiStateSaveAbort = CApiStateOf<ApiState::SaveAbort>;
using CApiStateImcClose = CApiStateOf<ApiState::ImcClose>;
using CApiStateYCDisconnect = CApiStateOf<ApiState::YCDisconnect>;
using CApiStateIMCDisconnect = CApiStateOf<ApiState::IMCDisconnect>;
using CApiStateRMCDisconnect = CApiStateOf<ApiState::RMCDisconnect>;
using CApiStateTerm = CApiStateOf<ApiState::Term>;
using CApiStateLiveSuspend = CApiStateOf<ApiState::LiveSuspend>;
// The format-conversion download states, on the same base.
using StFcApiBase = CApiState;
using StApiFcSaveInit = CApiStateOf<ApiState::FcSaveInit>;
using StApiFcSaveStart = CApiStateOf<ApiState::FcSaveStart>;
using StApiFcSave = CApiStateOf<ApiState::FcSave>;
using StApiFcSaveAbort = CApiStateOf<ApiState::FcSaveAbort>;
using StApiFcImcClose = CApiStateOf<ApiState::FcImcClose>;

class CApiHandler : public CVeyTTHandler {
 public:
  CApiHandler(CApi* api, CThreadManager* owner);
  ~CApiHandler() override;

  // The state object of an id (Idle is the framework's).
  CVeyTTStateBase* State(ApiState id);
  // The id of the current state (the channel's thread, or once the channel is idle).
  ApiState CurrentState() const;

  // The message-to-event map, in the order it is built.
  static const std::vector<std::pair<std::int32_t, std::int32_t>>& EventMap();

 protected:
  CxState* InitialState() override { return idleState_.get(); }

 private:
  friend class CApiState;
  void BuildTransitions();
  void Link(ApiState from, std::initializer_list<std::int32_t> events, ApiState to,
            ulvo::StateAction action = nullptr);

  CApi* api_;
  std::unique_ptr<CApiState> idleState_;            // "Idle", where the machine starts
  std::vector<std::unique_ptr<CApiState>> states_;  // in construction order; destroyed reversed
};

}  // namespace zeloax3
