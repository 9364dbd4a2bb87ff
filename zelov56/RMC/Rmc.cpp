#include "zelov56/RMC/Rmc.h"

#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "RMC\\rmc";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }

void Act(CxState* state, const char* name, const std::function<void(CRmc&)>& body) {
  auto* s = static_cast<CRmcState*>(state);
  auto* rmc = static_cast<CRmc*>(s->GetThread());
  RunGuarded(std::string(name) + " ", 401, kSource, "os error occurred.", [&] { body(*rmc); },
             [&](const ulvoException& e) { rmc->ReportError(e); });
}

void RmcActInitToReady(CxState* s, void*) {
  Act(s, "RmcActInitToReady", [](CRmc& rmc) { rmc.Post("API", 1002); });
}
void RmcActConnectToIdle(CxState* s, void* d) {
  Act(s, "RmcActConnectToIdle", [&](CRmc& rmc) { rmc.Post("API", 1024, Msg(d).data); });
}
void RmcActReadyToIdle(CxState* s, void*) {
  Act(s, "RmcActReadyToIdle", [](CRmc& rmc) { rmc.Post("API", 1023); });
}
void RmcActAbortConnect(CxState* s, void*) {
  Act(s, "RmcActAbortConnect", [](CRmc& rmc) { rmc.Post("API", 1023); });
}

}  // namespace

CRmcState::CRmcState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("RMC", manager, name), kind(kind), node(manager) {}

void CRmcState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  auto* rmc = static_cast<CRmc*>(GetThread());
  RunGuarded(LogPrefix(), 401, kSource, "os error occurred.",
             [&] {
               if (kind == Connect) rmc->Post("SIO", 1001);
               if (kind == Init) rmc->Post("RMC", 3, nullptr, 2);
               if (kind == Disconnect) rmc->Post("SIO", 1022);
             },
             [&](const ulvoException& e) { rmc->ReportError(e); });
}

void CRmcState::OnEvent(int32_t event, void* data) {
  if (kind != Ready) return;
  auto* rmc = static_cast<CRmc*>(GetThread());
  // Requests that no command of this channel serves are answered as not supported.
  if (event == 4 || event == 6 || event == 8 || event == 10 || event == 22)
    rmc->Answer(Msg(data), 4);
}

CRmcHandler::CRmcHandler(CZeloThreadManager* m)
    : CVeyTTHandler("RMC", m),
      connect(CRmcState::Connect, "Connect", m),
      init(CRmcState::Init, "Init", m),
      ready(CRmcState::Ready, "Ready", m),
      disconnect(CRmcState::Disconnect, "Disconnect", m),
      error(CRmcState::Error, "Error", m),
      term(CRmcState::Term, "Term", m) {
  idle.SetTransition(1, &connect);
  idle.SetTransition(19, &term);
  for (CRmcState* s : {&connect, &init}) {
    s->SetTransition(13, &disconnect, RmcActAbortConnect);
    s->SetTransition(14, &idle, RmcActConnectToIdle);
    s->SetTransition(15, &error, RmcActConnectToIdle);
  }
  connect.SetTransition(2, &init);
  init.SetTransition(3, &ready, RmcActInitToReady);
  ready.SetTransition(13, &disconnect);
  ready.SetTransition(14, &idle, RmcActReadyToIdle);
  ready.SetTransition(15, &error);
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

CRmc::CRmc(CZeloThreadManager* manager)
    : CVeyTTThread(&handlerObject, "RMC", manager), node(manager), handlerObject(manager) {}

void CRmc::ConnectChannels() {
  for (const char* peer : {"API", "RMC", "SIO"}) AddChannel(peer);
}

void CRmc::Answer(CMsgObject& m, int32_t status) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  ZeloFuncParam result = *request;
  result.nStatus = status;
  const int32_t id = m.id == 1003 ? 1004 : m.id == 1007 ? 1008 : m.id == 1010 ? 1011 : 1006;
  Post("API", id, node->AddReply(result));
}

}  // namespace zelov56
