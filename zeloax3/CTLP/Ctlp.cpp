#include "zeloax3/CTLP/Ctlp.h"

#include <cstring>

#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "zeloax3/CTLP/Ctlp";
constexpr const char* kOsText = "CTLP exception occured.";

enum : std::int32_t {
  kEvConnect = 1,
  kEvConnected = 2,
  kEvConfigure = 3,
  kEvConfigurationRead = 4,
  kEvConfigurationWritten = 5,
  kEvReady = 6,
  kEvStarted = 7,
  kEvStop = 8,
  kEvStopped = 9,
  kEvDisconnect = 10,
  kEvClosed = 11,
  kEvTick = 12,
  kEvError = 13,
  kEvNotice = 14,
  kEvData = 15,
  kEvTerm = 16,
};

// Actions run with the state being left, which may be the framework's Idle state.
CCtlp& CtlpOf(CxState* state) {
  return *static_cast<CCtlp*>(static_cast<CVeyTTStateBase*>(state)->GetThread());
}

template <class Op>
void Guard(CVeyTTStateBase* state, const char* label, Op&& operation) {
  CCtlp& ctlp = CtlpOf(state);
  RunGuarded(state->GetTracePrefix() + label, kCtlpOSError, kSource, kOsText, operation,
             [&](const ulvoException& e) { ctlp.OnError(e); });
}

void CCtlpActionConnectToStoped(CxState* state, void*) {
  Guard(static_cast<CVeyTTStateBase*>(state), "CCtlpActionConnectToStoped ",
        [&] { CtlpOf(state).NotifyConnected(); });
}

void CCtlpActionStopToStoped(CxState* state, void*) {
  Guard(static_cast<CVeyTTStateBase*>(state), "CCtlpActionStopToStoped ",
        [&] { CtlpOf(state).NotifyStopped(); });
}

void CCtlpActionDisconnectToIdle(CxState* state, void*) {
  Guard(static_cast<CVeyTTStateBase*>(state), "CCtlpActionDisconnectToIdle ",
        [&] { CtlpOf(state).NotifyDisconnected(); });
}

}  // namespace

// ---- states ----

CCtlpState::CCtlpState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("CTLP", owner, name), kind(kind) {}

CCtlp& CCtlpState::Ctlp() const { return *static_cast<CCtlp*>(GetThread()); }

void CCtlpState::OnEnter(void* data) {
  if (kind == Term) return;
  WriteTrace();
  CCtlp& ctlp = Ctlp();
  CMsgObject* message = Msg(data);
  Guard(this, "", [&] {
    switch (kind) {
      case Connect:
        ctlp.ConnectFrom(MsgData(data));
        break;
      case GetConf:
        ctlp.RequestConfiguration();
        break;
      case SetConf:
        ctlp.SendConfiguration();
        break;
      case ChkRedy:
        // Not-ready answers of an earlier start do not count against this one.
        ctlp.ResetNotReadyCount();
        ctlp.RequestReadyStatus();
        break;
      case Start:
        ctlp.RequestStart();
        break;
      case Started:
        ctlp.NotifyStarted();
        break;
      case Stop:
        ctlp.RequestStop();
        break;
      case Disconnect:
        ctlp.Disconnect();
        break;
      case Error:
        ctlp.NotifyError(message);
        break;
      default:
        break;
    }
  });
}

void CCtlpState::OnEvent(std::int32_t event, void*) {
  CCtlp& ctlp = Ctlp();
  auto run = [&](void (CCtlp::*operation)()) { Guard(this, "", [&] { (ctlp.*operation)(); }); };
  switch (kind) {
    case Connect:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      break;
    case GetConf:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      if (event == kEvData) run(&CCtlp::OnConfiguration);
      break;
    case SetConf:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      if (event == kEvData) run(&CCtlp::OnConfigurationSet);
      break;
    case ChkRedy:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      if (event == kEvData) run(&CCtlp::OnReadyStatus);
      break;
    case Start:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      if (event == kEvData) run(&CCtlp::OnStartReply);
      break;
    case Started:
      if (event == kEvTick) run(&CCtlp::KeepAlive);
      if (event == kEvNotice) run(&CCtlp::OnStartedNotice);
      if (event == kEvData) run(&CCtlp::OnStartedData);
      break;
    case Stop:
      if (event == kEvTick) run(&CCtlp::OnIdleTick);
      if (event == kEvData) run(&CCtlp::OnStopReply);
      break;
    default:
      break;
  }
}

// ---- handler ----

CCtlpHandler::CCtlpHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      connect(CCtlpState::Connect, "Connect", owner),
      stoped(CCtlpState::Stoped, "Stoped", owner),
      getConf(CCtlpState::GetConf, "GetConf", owner),
      setConf(CCtlpState::SetConf, "SetConf", owner),
      chkRedy(CCtlpState::ChkRedy, "ChkRedy", owner),
      start(CCtlpState::Start, "Start", owner),
      started(CCtlpState::Started, "Started", owner),
      stop(CCtlpState::Stop, "Stop", owner),
      disconnect(CCtlpState::Disconnect, "Disconnect", owner),
      error(CCtlpState::Error, "Error", owner),
      term(CCtlpState::Term, "Term", owner) {
  translation = {{1001, kEvConnect}, {1003, kEvDisconnect}, {1046, kEvConfigure},
                 {1048, kEvStop},    {1052, kEvData},       {1041, kEvTick}};
  idle.SetTransition(kEvConnect, &connect);
  idle.SetTransition(kEvDisconnect, &idle, CCtlpActionDisconnectToIdle);
  idle.SetTransition(kEvTerm, &term);
  connect.SetTransition(kEvConnected, &stoped, CCtlpActionConnectToStoped);
  stoped.SetTransition(kEvConfigure, &getConf);
  getConf.SetTransition(kEvConfigurationRead, &setConf);
  setConf.SetTransition(kEvConfigurationWritten, &chkRedy);
  chkRedy.SetTransition(kEvReady, &start);
  start.SetTransition(kEvStarted, &started);
  started.SetTransition(kEvStop, &stop);
  stop.SetTransition(kEvStopped, &stoped, CCtlpActionStopToStoped);
  for (CCtlpState* working : std::initializer_list<CCtlpState*>{
           &connect, &stoped, &getConf, &setConf, &chkRedy, &start, &started, &stop}) {
    working->SetTransition(kEvDisconnect, &disconnect);
    working->SetTransition(kEvError, &error);
  }
  disconnect.SetTransition(kEvClosed, &idle, CCtlpActionDisconnectToIdle);
  disconnect.SetTransition(kEvError, &error);
  error.SetTransition(kEvDisconnect, &disconnect);
  error.SetTransition(kEvClosed, &idle, CCtlpActionDisconnectToIdle);
}

// ---- channel ----

CCtlp::CCtlp(CCtlpHandler* handler, CZeloThreadManager* owner)
    : CVeyTTThread("CTLP", handler, owner),
      ctlpHandler(handler),
      retryCount(static_cast<std::int32_t>(ReadZeloDword(kCtlpKey, "RetryCount"))),
      watchdogEnabled(ReadZeloDword(kCtlpKey, "EnableWDT") != 0),
      retryInterval(ReadZeloDword(kCtlpKey, "RetryInterval")),
      node_(owner) {
  loopErrorCode = kCtlpOSError;
}

void CCtlp::ConnectFrom(void* data) {
  const auto* argument = static_cast<const SockConnectArg*>(data);
  if (argument == nullptr || argument->host == nullptr)
    throw ulvoException(kSource, __LINE__, kCtlpOSError, 0, "no connection target");
  Connect(*argument);
}

void CCtlp::BindChannels() {
  AddChannel("CTLP");
  AddChannel("SIO");
}

void CCtlp::OnError(const ulvoException& error) {
  ReportError(error, true);
  if (error.osError == 0 && (error.code == 703 || error.code == 803)) return;
  Post("CTLP", kEvError, IntData(kCtlpErrorEvent));
}

bool CCtlp::TakeConfiguration(const v3link::CCtlCpp& answer) {
  std::memcpy(configuration.head, answer.head, sizeof configuration.head);
  configuration.dlps = answer.dlps;
  configuration.tkps = answer.tkps;
  if (configuration.CtlpStatus() & v3link::kCtlpStatusNotValid) return false;
  configuration.SetWatchdogDisable(!watchdogEnabled);
  configuration.SetCtlpStatus(configuration.CtlpStatus() & v3link::kCtlpStatusKeep);
  return true;
}

bool CCtlp::CountReady(const std::uint8_t* answer) {
  readyStatus.bytes[0] = answer[0];
  readyStatus.bytes[3] = answer[3];
  if (readyStatus.Ready()) return true;
  ++notReadyCount;
  if (notReadyCount >= retryCount) throw CheckReadyRetryOver(__LINE__);
  return false;
}

}  // namespace zeloax3
