#include "zelov56/SIO/Sio.h"

#include <cstring>
#include <functional>

#include "zelov56/SIO/SockClientThread.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/LinkTimeouts.h"
#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = ".\\SIO\\sio";
constexpr const char* kOsText = "OS exception occurred.";

CMsgObject* Msg(void* data) { return static_cast<CMsgObject*>(data); }

void Report(CZeloThreadManager* node, const ulvoException& e) {
  node->ReportError("SIO", e, true);
}

// An action runs for the state it leaves, which may be the handler's own idle state (no
// CSioState): the actions take the common state base and reach the channel through the node.
void SioAction(CxState* state, const char* name, const std::function<void(CSio&)>& body) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  auto& sio = *static_cast<CSio*>(s->manager->Find("SIO"));
  RunGuarded(s->LogPrefix() + name, 601, kSource, kOsText, [&] { body(sio); },
             [&](const ulvoException& e) { Report(sio.node, e); });
}

void SioActIdleToIdle(CxState* state, void* data) {
  SioAction(state, "SioActIdleToIdle ", [](CSio& sio) { sio.Post("RMC", 1023); });
}

void SioActConnectToIdle(CxState* state, void* data) {
  SioAction(state, "SioActConnectToIdle ", [&](CSio& sio) {
    const int32_t code = ConvertConnectFailure(DataInt(Msg(data)->data));
    sio.Post("RMC", 1024, IntData(code));
  });
}

// The end of the disconnect the command channel asked for (QV): the command connection is down.
void SioActReadyToIdle(CxState* state, void* data) {
  SioAction(state, "SioActReadyToIdle ", [&](CSio& sio) {
    sio.commandConnected = false;
    const int32_t code = DataInt(Msg(data) ? Msg(data)->data : nullptr);
    sio.Post("RMC", 1023, IntData(code == 0 ? 13 : code));
  });
}

}  // namespace

int32_t ConvertConnectFailure(int32_t code) {
  if (code == 0) return 13;
  if (code == 10060) return 24;
  return code;
}

// ---- states ----

CSioState::CSioState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("SIO", manager, name), kind(kind), node(manager) {}

CSio& CSioState::Sio() const { return *static_cast<CSio*>(manager->Find("SIO")); }

void CSioState::Guard(const std::function<void()>& operation) {
  RunGuarded(LogPrefix(), 601, kSource, kOsText, operation,
             [&](const ulvoException& e) { Report(node, e); });
}

void CSioState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  Guard([&] {
    CSio& sio = Sio();
    switch (kind) {
      case Connect: {
        const ZeloConnectParam& record = node->connectRecord;
        const uint16_t ports[3] = {record.nCmdPort, record.nDataPort, record.nLivePort};
        for (int i = 0; i < 3; ++i) sio.targets[i] = SockConnectInfo{0, &record.strHost, ports[i]};
        sio.Post("CmdSock", 1001, &sio.targets[0]);
        break;
      }
      case Ready:
        sio.commandConnected = true;
        sio.Post("RMC", 1002);
        break;
      case WaitDisconnected:
        sio.commandConnected = false;
        sio.waitDisconnectedSince = GetTickCount();
        if (sio.dataConnected) sio.CloseSocket("PKVDSock");
        if (sio.liveConnected) sio.CloseSocket("LiveSock");
        if (!sio.dataConnected && !sio.liveConnected) sio.Post("SIO", 23);
        break;
      case Disconnect:
        // Every connection closes; the blocked reads end at once.
        sio.CloseSocket("CmdSock");
        if (sio.dataConnected) sio.CloseSocket("PKVDSock");
        if (sio.liveConnected) sio.CloseSocket("LiveSock");
        break;
      default:
        break;
    }
  });
}

void CSioState::OnExit(void* data) {
  if (kind != WaitDisconnected) return;
  Guard([&] {
    CSio& sio = Sio();
    sio.commandConnected = false;
    // Ended by the time-out: the connections that never reported count as closed.
    if (sio.dataConnected) {
      sio.dataConnected = false;
      sio.Post("IMC", 1023);
    }
    if (sio.liveConnected) {
      sio.liveConnected = false;
      sio.Post("LIVE", 1023);
    }
    void* code = Msg(data) && Msg(data)->data ? Msg(data)->data : IntData(13);
    sio.Post("RMC", 1023, code);
  });
}

void CSioState::OnEvent(int32_t event, void* data) {
  if (kind == Term) return;
  Guard([&] {
    CSio& sio = Sio();
    CMsgObject* m = Msg(data);
    const bool ready = kind == Ready;
    switch (event) {
      case 3:  // RMC command
        if (ready) {
          if (auto* text = static_cast<std::string*>(m->data)) node->WriteCmdLog("< " + *text);
          sio.Post("CmdSock", 1027, m->data);
        }
        break;
      case 4:  // command reply
        if (ready) {
          if (auto* text = static_cast<std::string*>(m->data)) node->WriteCmdLog("> " + *text);
          sio.Post("RMC", 1029, m->data);
        }
        break;
      case 5:
        if (ready) sio.Post("PKVDSock", 1027, m->data);
        break;
      case 6:
        if (ready) sio.Post("IMC", 1029, m->data);
        break;
      case 7:
        if (ready) {
          sio.Post("LiveSock", 1027, m->data);
          node->StampLiveToken(event == 8);
        }
        break;
      case 8:
        if (ready) {
          node->StampLiveToken(event == 8);
          sio.Post("LIVE", 1029, m->data);
        }
        break;
      case 9:
        if (ready) sio.Post("PKVDSock", 1001, &sio.targets[1]);
        break;
      case 10:
        if (ready) {
          sio.dataConnected = true;
          sio.Post("IMC", 1002);
        }
        break;
      case 11:
        if (ready) sio.CloseSocket("PKVDSock");
        break;
      case 12:
        sio.dataConnected = false;
        sio.Post("IMC", 1023);
        if (kind == WaitDisconnected && !sio.commandConnected && !sio.dataConnected &&
            !sio.liveConnected)
          sio.Post("SIO", 23);
        break;
      case 13:
        if (ready) sio.Post("LiveSock", 1001, &sio.targets[2]);
        break;
      case 14:
        if (ready) {
          sio.liveConnected = true;
          sio.Post("LIVE", 1002);
        }
        break;
      case 15:
        if (ready) sio.CloseSocket("LiveSock");
        break;
      case 16:
        sio.liveConnected = false;
        sio.Post("LIVE", 1023);
        if (kind == WaitDisconnected && !sio.commandConnected && !sio.dataConnected &&
            !sio.liveConnected)
          sio.Post("SIO", 23);
        break;
      case 17:
        if (kind == Connect || ready) sio.CloseSocket("CmdSock");
        break;
      case 20:
        if (ready) sio.Post("PKVDSock", 1028, m->data);
        break;
      case 26:  // IMC streams a download
        if (ready) sio.Post("PKVDSock", 1050, m->data);
        break;
      default:
        break;  // dropped
    }
  });
}

// ---- handler ----

CSioHandler::CSioHandler(CZeloThreadManager* manager)
    : CVeyTTHandler("SIO", manager),
      connect(CSioState::Connect, "Connect", manager),
      ready(CSioState::Ready, "Ready", manager),
      error(CSioState::Error, "Error", manager),
      term(CSioState::Term, "Term", manager),
      waitDisconnected(CSioState::WaitDisconnected, "WaitDisconnected", manager),
      disconnect(CSioState::Disconnect, "Disconnect", manager) {
  idle.SetTransition(1, &connect);
  idle.SetTransition(17, &idle, SioActIdleToIdle);
  idle.SetTransition(21, &term);
  connect.SetTransition(2, &ready);
  connect.SetTransition(18, &waitDisconnected);
  connect.SetTransition(19, &error, SioActConnectToIdle);
  ready.SetTransition(18, &waitDisconnected);
  ready.SetTransition(19, &error);
  error.SetTransition(18, &waitDisconnected);
  waitDisconnected.SetTransition(23, &idle);
  if (manager->Config().sioDisconnectState) {
    for (CSioState* from : std::initializer_list<CSioState*>{&connect, &ready, &error})
      from->SetTransition(17, &disconnect);
    disconnect.SetTransition(18, &idle, SioActReadyToIdle);
  }
}

uint32_t CSioHandler::WaitTime() {
  if (current != &waitDisconnected) return ulvo::INFINITE;
  const auto& sio = *static_cast<CSio*>(manager->Find("SIO"));
  const uint32_t limit = DeadPeerTimeoutMs(static_cast<CZeloThreadManager*>(manager)->Config());
  const uint32_t spent = GetTickCount() - sio.waitDisconnectedSince;
  return spent >= limit ? 1 : limit - spent;
}

void CSioHandler::OnTimeout() {
  if (current != &waitDisconnected) return;
  auto& sio = *static_cast<CSio*>(manager->Find("SIO"));
  const uint32_t limit = DeadPeerTimeoutMs(static_cast<CZeloThreadManager*>(manager)->Config());
  if (GetTickCount() - sio.waitDisconnectedSince < limit) return;
  sio.waitDisconnectedSince = GetTickCount();  // one completion only
  sio.Post("SIO", 23);
}

int32_t CSioHandler::EventOf(const CMsgObject& m) {
  if (m.id == 1026) return 21;
  if (m.id == 1050) return m.sender && std::strcmp(m.sender, "IMC") == 0 ? 26 : 0;
  const char* senders[] = {"RMC", "IMC", "LIVE", "CmdSock", "PKVDSock", "LiveSock"};
  int column = 6;
  for (int i = 0; i < 6; ++i)
    if (m.sender && std::strcmp(m.sender, senders[i]) == 0) column = i;
  static const int32_t table[][7] = {
      // RMC IMC LIVE CmdSock PKVDSock LiveSock other
      {1, 9, 13, 0, 0, 0, 0},                 // 1001
      {0, 0, 0, 2, 10, 14, 0},                // 1002
      {17, 11, 15, 0, 0, 0, 0},               // 1022
      {0, 0, 0, 18, 12, 16, 0},               // 1023
      {0, 0, 0, 19, 25, 24, 0},               // 1024
      {3, 5, 7, 0, 0, 0, 0},                  // 1027
      {1028, 20, 1028, 1028, 1028, 1028, 1028},  // 1028
      {0, 0, 0, 4, 6, 8, 0},                  // 1029
  };
  const int32_t ids[] = {1001, 1002, 1022, 1023, 1024, 1027, 1028, 1029};
  for (int row = 0; row < 8; ++row)
    if (m.id == ids[row]) return table[row][column];
  return m.id;
}

// ---- thread ----

CSio::CSio(CZeloThreadManager* manager)
    : CVeyTTThread(&handlerObject, "SIO", manager), node(manager), handlerObject(manager) {}

void CSio::CloseSocket(const char* thread) {
  Post(thread, 1022);
  // Socket threads only: a test may put a recorder in a socket thread's place.
  if (auto* socket = dynamic_cast<CSockClientThread*>(manager->TryFind(thread))) socket->AbortExchange();
}

void CSio::ConnectChannels() {
  for (const char* peer : {"RMC", "IMC", "LIVE", "SIO", "LiveSock", "PKVDSock", "CmdSock"})
    AddChannel(peer);
}

}  // namespace zelov56
