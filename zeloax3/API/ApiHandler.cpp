#include "zeloax3/API/ApiHandler.h"

#include "zeloax3/API/Api.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

namespace {

using S = ApiState;

struct StateInfo {
  ApiState id;
  const char* name;
  std::unique_ptr<CApiState> (*make)(CApi*, CThreadManager*);
};

template <class State>
std::unique_ptr<CApiState> Make(CApi* api, CThreadManager* owner) {
  return std::make_unique<State>(api, owner);
}

// Construction order of the state objects.
constexpr StateInfo kStates[] = {
    {S::RMCConnect, "RMCConnect", Make<CApiStateRMCConnect>},
    {S::IMCConnect, "IMCConnect", Make<CApiStateIMCConnect>},
    {S::YCConnect, "YCConnect", Make<CApiStateYCConnect>},
    {S::Ready, "Ready", Make<CApiStateReady>},
    {S::LiveStart, "LiveStart", Make<CApiStateLiveStart>},
    {S::Live, "Live", Make<CApiStateLive>},
    {S::LiveStop, "LiveStop", Make<CApiStateLiveStop>},
    {S::SaveInit, "SaveInit", Make<CApiStateSaveInit>},
    {S::ImcOpen, "ImcOpen", Make<CApiStateImcOpen>},
    {S::SaveStart, "SaveStart", Make<CApiStateSaveStart>},
    {S::Save, "Save", Make<CApiStateSave>},
    {S::SaveAbort, "SaveAbort", Make<CApiStateSaveAbort>},
    {S::ImcClose, "ImcClose", Make<CApiStateImcClose>},
    {S::YCDisconnect, "YCDisconnect", Make<CApiStateYCDisconnect>},
    {S::IMCDisconnect, "IMCDisconnect", Make<CApiStateIMCDisconnect>},
    {S::RMCDisconnect, "RMCDisconnect", Make<CApiStateRMCDisconnect>},
    {S::Term, "Term", Make<CApiStateTerm>},
    {S::LiveSuspend, "LiveSuspend", Make<CApiStateLiveSuspend>},
    {S::FcSaveInit, "FcSaveInit", Make<StApiFcSaveInit>},
    {S::FcSaveStart, "FcSaveStart", Make<StApiFcSaveStart>},
    {S::FcSave, "FcSave", Make<StApiFcSave>},
    {S::FcSaveAbort, "SaveAbort", Make<StApiFcSaveAbort>},
    {S::FcImcClose, "FcImcClose", Make<StApiFcImcClose>},
};

CApi* ApiOf(ulvo::CxState* state) { return static_cast<CApiState*>(state)->api; }
CMsgObject* MessageOf(void* data) { return data ? Msg(data) : nullptr; }

// Actions: the state's trace prefix and the action's name lead the message of what they throw.
template <class Op>
void RunAction(ulvo::CxState* state, const char* label, Op&& op) {
  auto* s = static_cast<CApiState*>(state);
  s->api->Guard([&] { return s->GetTracePrefix() + label; }, op);
}

void CApiActionIdleToReady(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionIdleToReady ", [&] { ApiOf(s)->OnConnected(); });
}
void CApiActionReadyToIdle(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionReadyToIdle ", [&] { ApiOf(s)->OnDisconnected(); });
}
void CApiActionAbortConnect(ulvo::CxState* s, void* d) {
  RunAction(s, "CApiActionAbortConnect ", [&] { ApiOf(s)->OnConnectAborted(MessageOf(d)); });
}
void CApiActionCmdNotConnected(ulvo::CxState* s, void* d) {
  RunAction(s, "CApiActionCmdNotConnected ",
            [&] { ApiOf(s)->RejectCommandNotConnected(MessageOf(d)); });
}
void CApiActionInqNotConnected(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionInqNotConnected ", [&] { ApiOf(s)->RejectInquireAllNotConnected(); });
}
void CApiActionNotConnected(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionNotConnected ", [&] { ApiOf(s)->RejectDisconnectNotConnected(); });
}
void CApiActionLiveToReady(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionLiveToReady ", [&] { ApiOf(s)->OnLiveStopped(); });
}
void CApiActionSuspendToReady(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionSuspendToReady ", [&] { ApiOf(s)->ResumeYcLive(); });
}
void CApiActionSaveOpenReply(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionSaveOpenReply ", [&] { ApiOf(s)->OnSaveStarted(); });
}
// On SaveInit and FcSaveInit the mode was refused; on ImcOpen the file.
void CApiActSaveOpenFailReply(ulvo::CxState* s, void* d) {
  RunAction(s, "CApiActSaveOpenFailReply ", [&] {
    const S id = static_cast<CApiState*>(s)->id;
    if (id != S::ImcOpen) {
      ApiOf(s)->FailSaveInit(id == S::FcSaveInit ? 7000 : 5004, CApi::kStatusSaveRefused);
      return;
    }
    CMsgObject* m = MessageOf(d);
    ZeloFuncParam value;
    std::int32_t status = CApi::kStatusSaveRefused;
    if (ApiOf(s)->ReadValue(m, value)) {
      if (value.status != 0) status = value.status;
      ApiOf(s)->Node()->ReleaseParameter(value);
    }
    ApiOf(s)->FailSaveOpen(status);
  });
}
void CApiActionSaveEnded(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActionSaveEnded ", [&] { ApiOf(s)->OnSaveEnded(false); });
}
void CApiActFcSaveEnded(ulvo::CxState* s, void*) {
  RunAction(s, "CApiActFcSaveEnded ", [&] { ApiOf(s)->OnFcSaveEnded(); });
}
void ActOpenDownloadFile(ulvo::CxState* s, void*) {
  auto* state = static_cast<CApiState*>(s);
  state->WriteTrace();
  state->api->Guard(state->GetTracePrefix(), [&] { state->api->OpenDownloadFile(false); });
}
void ActMarkDisconnectAfterLive(ulvo::CxState* s, void*) { ApiOf(s)->MarkDisconnectAfterLive(); }

}  // namespace

const char* ApiStateName(ApiState state) {
  if (state == S::Idle) return "Idle";
  for (const StateInfo& info : kStates)
    if (info.id == state) return info.name;
  return "";
}

// ---- states ----

CApiState::CApiState(ApiState id, CApi* api, CThreadManager* owner)
    : CVeyTTStateBase("API", owner, ApiStateName(id)), id(id), api(api) {}

void CApiState::OnEnter(void* data) {
  if (id == S::Idle) return;
  if (id != S::ImcOpen) WriteTrace();
  api->Guard([this] { return GetTracePrefix(); }, [&] { api->Enter(id, MessageOf(data)); });
}

void CApiState::OnEvent(std::int32_t event, void* data) {
  api->Guard([this] { return GetTracePrefix(); }, [&] { api->Unhandled(id, event, MessageOf(data)); });
}

// ---- handler ----

const std::vector<std::pair<std::int32_t, std::int32_t>>& CApiHandler::EventMap() {
  static const std::vector<std::pair<std::int32_t, std::int32_t>> map = {
      {1001, 1},  {1002, 2},  {1007, 3},  {1008, 17}, {1024, 9},  {1054, 10}, {1025, 12},
      {1032, 4},  {1033, 5},  {1034, 6},  {1035, 7},  {1010, 15}, {1011, 16}, {1022, 21},
      {1017, 20}, {1036, 23}, {1037, 24}, {1038, 25}, {1039, 26}, {1040, 27}, {1003, 28},
      {1004, 29}, {1005, 31}, {1006, 31}, {1056, 33}, {1057, 34}, {1055, 35}, {1058, 36},
      {1059, 37}, {1068, 38}, {1070, 39}, {1069, 40}, {1071, 41}, {1072, 42}, {1073, 43},
      {1074, 44}, {1075, 45}, {1076, 46},
  };
  return map;
}

CApiHandler::CApiHandler(CApi* api, CThreadManager* owner) : CVeyTTHandler("API", owner), api_(api) {
  for (const auto& [id, event] : EventMap()) translation.emplace(id, event);
  idleState_ = std::make_unique<CApiState>(S::Idle, api, owner);
  for (const StateInfo& info : kStates) states_.push_back(info.make(api, owner));
  BuildTransitions();
}

CApiHandler::~CApiHandler() {
  while (!states_.empty()) states_.pop_back();  // reverse order of construction
}

CVeyTTStateBase* CApiHandler::State(ApiState id) {
  if (id == S::Idle) return idleState_.get();
  for (auto& state : states_)
    if (state->id == id) return state.get();
  return nullptr;
}

ApiState CApiHandler::CurrentState() const {
  const auto* state = dynamic_cast<const CApiState*>(current_);
  return state ? state->id : S::Idle;
}

void CApiHandler::Link(ApiState from, std::initializer_list<std::int32_t> events, ApiState to,
                       ulvo::StateAction action) {
  for (std::int32_t event : events) State(from)->SetTransition(event, State(to), action);
}

void CApiHandler::BuildTransitions() {
  Link(S::Idle, {1}, S::RMCConnect);
  Link(S::Idle, {28}, S::Idle, CApiActionNotConnected);
  Link(S::Idle, {33}, S::Idle, CApiActionInqNotConnected);
  Link(S::Idle, {3, 4, 5, 6, 7, 8, 11}, S::Idle, CApiActionCmdNotConnected);

  Link(S::RMCConnect, {2}, S::IMCConnect);
  Link(S::RMCConnect, {28}, S::RMCDisconnect);
  Link(S::RMCConnect, {29}, S::RMCDisconnect, CApiActionAbortConnect);
  Link(S::IMCConnect, {2}, S::YCConnect);
  Link(S::IMCConnect, {28}, S::IMCDisconnect);
  Link(S::IMCConnect, {29}, S::IMCDisconnect, CApiActionAbortConnect);
  Link(S::YCConnect, {2}, S::Ready, CApiActionIdleToReady);
  Link(S::YCConnect, {28}, S::YCDisconnect);
  Link(S::YCConnect, {29}, S::YCDisconnect, CApiActionAbortConnect);

  Link(S::Ready, {8}, S::LiveStart);
  Link(S::Ready, {50}, S::SaveInit);
  Link(S::Ready, {51}, S::FcSaveInit);
  Link(S::Ready, {28, 29}, S::YCDisconnect);

  Link(S::LiveStart, {11}, S::LiveStop);
  Link(S::LiveStart, {9}, S::LiveSuspend);
  Link(S::LiveStart, {12}, S::Ready, CApiActionLiveToReady);
  Link(S::LiveStart, {28}, S::LiveStop, ActMarkDisconnectAfterLive);
  Link(S::LiveStart, {29}, S::YCDisconnect);
  Link(S::Live, {11}, S::LiveStop);
  Link(S::Live, {40}, S::LiveSuspend);
  Link(S::Live, {28}, S::LiveStop, ActMarkDisconnectAfterLive);
  Link(S::Live, {29}, S::YCDisconnect);
  Link(S::LiveSuspend, {11}, S::LiveStop, CApiActionSuspendToReady);
  Link(S::LiveSuspend, {41}, S::Live);
  Link(S::LiveSuspend, {28}, S::LiveStop, ActMarkDisconnectAfterLive);
  Link(S::LiveSuspend, {29}, S::YCDisconnect);
  Link(S::LiveStop, {12}, S::Ready, CApiActionLiveToReady);
  Link(S::LiveStop, {9}, S::Live);
  Link(S::LiveStop, {28, 29}, S::YCDisconnect);

  Link(S::SaveInit, {36}, S::ImcOpen, ActOpenDownloadFile);
  Link(S::SaveInit, {37}, S::Ready, CApiActSaveOpenFailReply);
  Link(S::SaveInit, {28, 29}, S::YCDisconnect);
  Link(S::ImcOpen, {15}, S::SaveStart);
  Link(S::ImcOpen, {16}, S::Ready, CApiActSaveOpenFailReply);
  Link(S::ImcOpen, {17}, S::SaveAbort);
  Link(S::ImcOpen, {18, 19}, S::ImcClose);
  Link(S::ImcOpen, {28, 29}, S::YCDisconnect);
  Link(S::SaveStart, {13}, S::Save, CApiActionSaveOpenReply);
  Link(S::SaveStart, {18, 19}, S::ImcClose);
  Link(S::SaveStart, {28, 29}, S::YCDisconnect);
  Link(S::Save, {17}, S::SaveAbort);
  Link(S::Save, {18, 19}, S::ImcClose);
  Link(S::Save, {28, 29}, S::YCDisconnect, CApiActionSaveEnded);
  Link(S::SaveAbort, {18, 19}, S::ImcClose);
  Link(S::SaveAbort, {28, 29}, S::YCDisconnect, CApiActionSaveEnded);
  Link(S::ImcClose, {20}, S::Ready, CApiActionSaveEnded);
  Link(S::ImcClose, {28, 29}, S::YCDisconnect, CApiActionSaveEnded);

  Link(S::YCDisconnect, {29}, S::IMCDisconnect);
  Link(S::IMCDisconnect, {29}, S::RMCDisconnect);
  Link(S::RMCDisconnect, {29}, S::Idle, CApiActionReadyToIdle);

  Link(S::FcSaveInit, {36}, S::FcSaveStart);
  Link(S::FcSaveInit, {37}, S::Ready, CApiActSaveOpenFailReply);
  Link(S::FcSaveInit, {28, 29}, S::YCDisconnect);
  Link(S::FcSaveStart, {43}, S::FcSave);
  Link(S::FcSaveStart, {14, 18, 19}, S::FcImcClose);
  Link(S::FcSaveStart, {28, 29}, S::YCDisconnect);
  Link(S::FcSave, {17}, S::FcSaveAbort);
  Link(S::FcSave, {18, 19}, S::FcImcClose);
  Link(S::FcSave, {28, 29}, S::YCDisconnect, CApiActFcSaveEnded);
  Link(S::FcSaveAbort, {18, 19}, S::FcImcClose);
  Link(S::FcSaveAbort, {28, 29}, S::YCDisconnect, CApiActFcSaveEnded);
  Link(S::FcImcClose, {45}, S::Ready, CApiActFcSaveEnded);
  Link(S::FcImcClose, {28, 29}, S::YCDisconnect, CApiActFcSaveEnded);
}

}  // namespace zeloax3
