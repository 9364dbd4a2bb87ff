#include "zeloax3/SIO/Sio.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "v3link/PacketList.h"
#include "zeloax3/SIO/SockClientThread.h"
#include "zeloax3/SIO/TokenSocket.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/YC/Yc.h"

namespace zeloax3 {

namespace {

constexpr const char* kOsText = "OS exception occured.";
constexpr std::uint32_t kHeads = 5;  // head numbers 0 to 4 of a multi-head camera
constexpr std::uint8_t kMultiHeadStatus = 31;

// Events.
enum : std::int32_t {
  kEvConnect = 1,
  kEvConnected = 2,
  kEvCommand = 3,
  kEvCommandReceived = 4,
  kEvPkvd = 5,
  kEvPkvdReceived = 6,
  kEvLive = 7,
  kEvLiveReceived = 8,
  kEvDisconnect = 9,
  kEvClosed = 10,
  kEvControlStarted = 11,
  kEvControlStopped = 12,
  kEvAllConnected = 13,
  kEvAllClosed = 14,
  kEvError = 15,
  kEvPoll = 19,
  kEvTerm = 20,
  kEvIgnored = -1,  // no state has a transition or an operation for it
};

bool SenderIs(const CMsgObject* message, const char* name) {
  return message && message->sender && std::strcmp(message->sender, name) == 0;
}

void CSioActionConnectToReady(CxState* state, void* data);
void CSioActionDisconnectToIdle(CxState* state, void* data);
void CSioActionAbortConnect(CxState* state, void* data);

}  // namespace

const char* const CSio::kConnectionNames[CSio::kConnections] = {
    "CTLP", "YcTxSock", "YcRxSock", "PKVDTxSock", "PKVDRxSock", "CmdTxSock", "CmdRxSock"};

// ---- states ----

CSioState::CSioState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("SIO", owner, name), kind(kind) {}

CSio& CSioState::Sio() const { return *static_cast<CSio*>(GetThread()); }

template <class Op>
void CSioState::Guard(Op&& operation, const char* label) {
  CSio& sio = Sio();
  RunGuarded([&] { return GetTracePrefix() + label; }, kSioOSError, kSioSource, kOsText, operation,
             [&](const ulvoException& e) { sio.RaiseError(e); });
}

void CSioState::OnEnter(void* data) {
  WriteTrace();
  CMsgObject* message = Msg(data);
  switch (kind) {
    case CtlpConnect:
      Guard([&] { Sio().ConnectControl(message); });
      break;
    case ComStart:
      Guard([&] { Sio().StartControl(message); });
      break;
    case Connect:
      Guard([&] { Sio().ConnectSockets(message); });
      break;
    case ComStop:
      Guard([&] { Sio().StopControl(message); });
      break;
    case Disconnect:
      Guard([&] { Sio().DisconnectAll(message); });
      break;
    case Error:
    case Error2:
      Guard([&] { Sio().ReportTransportError(message); });
      break;
    default:
      break;
  }
}

void CSioState::OnEvent(std::int32_t event, void* data) {
  CMsgObject* message = Msg(data);
  switch (kind) {
    case Connect:
      if (event == kEvConnected) Guard([&] { Sio().OnSocketConnected(message); });
      break;
    case Ready:
      switch (event) {
        case kEvCommand:
          Guard([&] { Sio().SendCommand(message); });
          break;
        case kEvCommandReceived:
          Guard([&] { Sio().OnCommandReceived(message); });
          break;
        case kEvPkvd:
          Guard([&] { Sio().RequestPkvd(message); });
          break;
        case kEvPkvdReceived:
          Guard([&] { Sio().OnPkvdReceived(message); });
          break;
        case kEvLive:
          Guard([&] { Sio().RequestLive(message); });
          break;
        case kEvLiveReceived:
          Guard([&] { Sio().OnLiveReceived(message); });
          break;
        case 21:
        case 22:
        case 23:
        case 24:
          Guard([&] { Sio().OnLogEvent(event, message); });
          break;
        case kEvPoll:
          Guard([&] { Sio().PollCommand(message); });
          break;
        default:
          break;  // 15 does nothing here
      }
      break;
    case Disconnect:
    case Error:
    case Error2:
      if (event == kEvClosed) Guard([&] { Sio().OnSocketDisconnected(message); });
      break;
    default:
      break;
  }
}

std::int32_t CSioState::TranslateEvent(std::int32_t event, void* data) {
  const CMsgObject* message = Msg(data);
  // Only the control connection opens the connection and only its close ends the start-up.
  if (kind == CtlpConnect && event == kEvConnected && !SenderIs(message, "CTLP"))
    return kEvIgnored;
  if (kind == ComStart && event == kEvClosed && !SenderIs(message, "CTLP")) return kEvIgnored;
  return event;
}

namespace {

// Actions run with the state being left.
CSio& SioOf(CxState* state) {
  return *static_cast<CSio*>(static_cast<CVeyTTStateBase*>(state)->GetThread());
}

template <class Op>
void GuardAction(CxState* state, const char* label, Op&& operation) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CSio& sio = SioOf(state);
  RunGuarded([&] { return s->GetTracePrefix() + label; }, kSioOSError, kSioSource, kOsText, operation,
             [&](const ulvoException& e) { sio.RaiseError(e); });
}

void CSioActionConnectToReady(CxState* state, void* data) {
  GuardAction(state, "CSioActionConnectToReady ", [&] { SioOf(state).OnAllConnected(Msg(data)); });
}

void CSioActionDisconnectToIdle(CxState* state, void* data) {
  GuardAction(state, "CSioActionDisconnectToIdle ",
              [&] { SioOf(state).OnAllDisconnected(Msg(data)); });
}

void CSioActionAbortConnect(CxState* state, void* data) {
  GuardAction(state, "CSioActionAbortConnect ",
              [&] { SioOf(state).OnSocketDisconnected(Msg(data)); });
}

}  // namespace

// ---- handler ----

CSioHandler::CSioHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      ctlpConnect(CSioState::CtlpConnect, "CtlpConnect", owner),
      comStart(CSioState::ComStart, "ComStart", owner),
      connect(CSioState::Connect, "Connect", owner),
      ready(CSioState::Ready, "Ready", owner),
      comStop(CSioState::ComStop, "ComStop", owner),
      disconnect(CSioState::Disconnect, "Disconnect", owner),
      error(CSioState::Error, "Error", owner),
      error2(CSioState::Error2, "Error2", owner),
      term(CSioState::Term, "Term", owner) {
  translation = {{1001, 1},  {1002, 2},  {1047, 11}, {1049, 12}, {1042, 3},  {1013, 5},
                 {1027, 7},  {1029, 17}, {1003, 9},  {1004, 10}, {1005, 15}, {1006, 15},
                 {1043, 4},  {1028, 8},  {1014, 6},  {1064, 21}, {1065, 22}, {1066, 23},
                 {1067, 24}};
  idle.SetTransition(kEvConnect, &ctlpConnect);
  idle.SetTransition(kEvTerm, &term);
  ctlpConnect.SetTransition(kEvConnected, &comStart);
  ctlpConnect.SetTransition(kEvDisconnect, &disconnect);
  ctlpConnect.SetTransition(kEvError, &error);
  comStart.SetTransition(kEvControlStarted, &connect);
  comStart.SetTransition(kEvDisconnect, &disconnect);
  comStart.SetTransition(kEvError, &error);
  comStart.SetTransition(kEvClosed, &idle, CSioActionDisconnectToIdle);
  connect.SetTransition(kEvAllConnected, &ready, CSioActionConnectToReady);
  connect.SetTransition(kEvDisconnect, &disconnect);
  connect.SetTransition(kEvError, &error);
  connect.SetTransition(kEvClosed, &disconnect, CSioActionAbortConnect);
  ready.SetTransition(kEvDisconnect, &comStop);
  ready.SetTransition(kEvError, &error2);
  ready.SetTransition(kEvClosed, &disconnect, CSioActionAbortConnect);
  comStop.SetTransition(kEvControlStopped, &disconnect);
  comStop.SetTransition(kEvError, &error);
  comStop.SetTransition(kEvClosed, &disconnect, CSioActionAbortConnect);
  disconnect.SetTransition(kEvAllClosed, &idle, CSioActionDisconnectToIdle);
  disconnect.SetTransition(kEvError, &error);
  error.SetTransition(kEvDisconnect, &disconnect);
  error.SetTransition(kEvAllClosed, &idle, CSioActionDisconnectToIdle);
  error2.SetTransition(kEvDisconnect, &disconnect);
  error2.SetTransition(kEvAllClosed, &idle, CSioActionDisconnectToIdle);
}

void CSioHandler::OnWaitTimeout() {
  CMsgObject empty;
  Dispatch(kEvPoll, &empty);
}

// ---- channel ----

CSio::CSio(CZeloThreadManager* owner)
    : CVeyTTThread("SIO", &handlerObject_, owner),
      node_(owner),
      handlerObject_("SIO", owner),
      tokenLog_(&owner->tknLog),
      commandPolingTime_(ReadZeloDword(kSioKey, "CommandPolingTime")) {
  handlerObject_.thread = this;
  loopErrorCode = kSioOSError;
  CreatePools();
  connectArgs_[kCtlp].port = kControlPort;
}

CSio::~CSio() {
  ClearPools();
  accessArgs_.Clear();
}

void CSio::BindChannels() {
  for (const char* peer : {"DATAP", "IMC", "YC", "SIO", "CTLP", "YcTxSock", "YcRxSock",
                           "PKVDTxSock", "PKVDRxSock", "CmdTxSock", "CmdRxSock"})
    AddChannel(peer);
  pkvdSender_ = dynamic_cast<CRequestTxClientThread*>(owner->FindChannel("PKVDTxSock"));
}

void CSio::CreatePools() {
  for (CTokenPool& pool : framePools_) pool.Allocate(kFramePoolSize);
  // Command transmit, command receive, PKVD transmit, PKVD receive, live transmit, live receive.
  transmitPools_ = {{"CTLP", &framePools_[0]}, {"CmdTxSock", &framePools_[0]},
                    {"PKVDTxSock", &framePools_[2]}, {"YcTxSock", &framePools_[4]}};
  receivePools_ = {{"CTLP", &framePools_[1]}, {"CmdRxSock", &framePools_[1]},
                   {"PKVDRxSock", &framePools_[3]}, {"YcRxSock", &framePools_[5]}};
}

void CSio::ClearPools() {
  for (CTokenPool& pool : framePools_) pool.Clear();
}

CTokenPool* CSio::TransmitPool(const std::string& channel) {
  const auto it = transmitPools_.find(channel);
  return it == transmitPools_.end() ? nullptr : it->second;
}

CTokenPool* CSio::ReceivePool(const std::string& channel) {
  const auto it = receivePools_.find(channel);
  return it == receivePools_.end() ? nullptr : it->second;
}

int CSio::ConnectionOf(const char* sender) const {
  if (sender == nullptr) return -1;
  for (int i = 0; i < kConnections; ++i)
    if (std::strcmp(sender, kConnectionNames[i]) == 0) return i;
  return -1;
}

void CSio::Pause(std::uint32_t ms) const {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CSio::SetHost(const std::string& host) {
  host_ = host;
  for (SockConnectArg& arg : connectArgs_) arg.host = &host_;
}

const v3link::CCtlTkp* CSio::GetTkp(int pair) const {
  if (configuration_ == nullptr || pair < 0 || pair > 2) return nullptr;
  return configuration_->FindTkp(static_cast<std::uint8_t>(v3link::kTkpCommand + pair));
}

v3link::CSockAccessArg* CSio::PrepareAccessArg(std::uint8_t tokenType, std::uint32_t dataSize,
                                               void* data) {
  v3link::CSockAccessArg* argument = accessArgs_.Acquire();
  if (argument == nullptr) return nullptr;
  *argument->devCtrl = v3link::CTcpTokenDevCtrl(tokenType, dataSize, dataSize, false, 0);
  argument->data = data;
  argument->word = 0;
  return argument;
}

void CSio::ReleaseAccessArg(v3link::CSockAccessArg* argument) { accessArgs_.Release(argument); }

// ---- connecting ----

void CSio::ConnectControl(CMsgObject* message) {
  connectRequest_ = static_cast<ZeloConnectParam*>(MsgData(message));
  if (connectRequest_ == nullptr) connectRequest_ = &node_->connectRequest;
  SetHost(connectRequest_->address);
  // A new connection starts from nothing: no connection is up, no receive is cut short.
  connected_.fill(false);
  disconnectRequested_ = false;
  configuration_ = nullptr;
  for (const char* name : {"CTLP", "YcRxSock", "CmdRxSock", "PKVDRxSock"})
    if (auto* socket = dynamic_cast<CTokenSocket*>(owner->GetChannel(name))) socket->ClearStop();
  if (connectRequest_->useControlConnection != 0) {
    connectArgs_[kCtlp].localPort = GetClientPort();
    Post("CTLP", 1001, &connectArgs_[kCtlp]);
  } else {
    Post("SIO", 1005, IntData(kSioNoControlConnection));
  }
}

void CSio::StartControl(CMsgObject*) {
  connected_[kCtlp] = true;
  Post("CTLP", 1046, &connectArgs_[kCtlp]);
}

void CSio::ConnectSockets(CMsgObject* message) {
  configuration_ = static_cast<const v3link::CCtlCpp*>(MsgData(message));
  if (configuration_ == nullptr) throw ulvoException(kSioSource, __LINE__, kSioOSError, 0, "no configuration record");
  std::ostringstream dump;
  configuration_->Dump(dump);
  tokenLog_->Write(dump.str());

  // The camera must be the one the node was registered for. The record's four characters of a
  // shorter code ("jd3", "jd4", "jd6") are padded with blanks or zeros, which the node file
  // cannot hold.
  const unsigned long serial = std::strtoul(connectRequest_->third.c_str(), nullptr, 10);
  std::string recordType = configuration_->DeviceType();
  while (!recordType.empty() && (recordType.back() == ' ' || recordType.back() == '\0')) recordType.pop_back();
  if (recordType != connectRequest_->deviceType ||
      configuration_->ProductSerial() != serial) {
    Post("SIO", kEvError, IntData(kSioNotRegisteredCamera));
    throw SioCtlpParamError(__LINE__);
  }

  for (const v3link::CCtlDlp& link : configuration_->dlps) {
    for (std::uint32_t head = 0; head < kHeads; ++head) {
      ZeloConnectParam& request = node_->GetNodeManager(head)->connectRequest;
      const std::uint8_t* ip = link.IpAddressBytes();
      if (link.DlpType() == 1 || link.DlpType() == 3) {
        request.linkAddress = {ip[3], ip[2], ip[1], ip[0]};
        std::memcpy(request.linkUla.data(), link.Ula(), request.linkUla.size());
      } else if (link.DlpType() == 2) {
        request.linkWord = ip[0];
        std::memcpy(request.secondUla.data(), link.Ula(), request.secondUla.size());
      }
    }
  }

  poolSize_ = configuration_->NumToken();
  for (const v3link::CCtlTkp& pair : configuration_->tkps) {
    int transmit = -1;
    if (pair.Type() == v3link::kTkpCommand) transmit = kCmdTx;
    if (pair.Type() == v3link::kTkpPkvd) transmit = kPkvdTx;
    if (pair.Type() == v3link::kTkpLive) transmit = kYcTx;
    if (transmit < 0) continue;
    connectArgs_[transmit].port = pair.Port0();
    connectArgs_[transmit + 1].port = pair.Port1();
    connectArgs_[transmit].localPort = connectArgs_[transmit + 1].localPort = GetClientPort();
  }
  for (int i = kYcTx; i < kConnections; ++i) Post(kConnectionNames[i], 1001, &connectArgs_[i]);
  // No transfer of an earlier connection holds an access argument any more.
  accessArgs_.Clear();
  accessArgs_.Allocate(poolSize_);
  const bool multiHead = configuration_->CamHeadSts() > kMultiHeadStatus;
  for (std::uint32_t head = 0; head < kHeads; ++head)
    node_->GetNodeManager(head)->multiHead = multiHead ? 1 : 0;
}

void CSio::OnSocketConnected(CMsgObject* message) {
  const int connection = ConnectionOf(message ? message->sender : nullptr);
  if (connection <= kCtlp) return;
  // A late "connected" of a thread that is not connected (its answer to an earlier disconnect)
  // does not count.
  auto* socket = dynamic_cast<CTokenSocket*>(owner->FindChannel(kConnectionNames[connection]));
  if (socket == nullptr || !socket->IsOpen()) return;
  connected_[connection] = true;
  for (bool up : connected_)
    if (!up) return;
  Post("SIO", kEvAllConnected);
}

void CSio::OnAllConnected(CMsgObject*) { Post("DATAP", 1002, const_cast<v3link::CCtlTkp*>(GetTkp(0))); }

// ---- transfers ----

void CSio::SendCommand(CMsgObject* message) {
  auto* list = static_cast<v3link::CPacketList*>(MsgData(message));
  if (v3link::CSockAccessArg* argument = PrepareAccessArg(v3link::kTokenCommand, 0, list)) {
    Post("CmdTxSock", 1050, argument);
    Pause(kCommandReplyDelayMs);
    Post("CmdRxSock", 1052, argument);
    return;
  }
  Pause(kRetryDelayMs);
  const CMsgObject retry(name, kEvCommand, 0, list);
  if (list != nullptr && list->Count() > 0)
    PostMessageAhead("SIO", retry, kRetryAheadPriority);
  else
    PostMessageTo("SIO", retry, kNormalPriority);
}

void CSio::OnCommandReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  auto* list = static_cast<v3link::CPacketList*>(argument->data);
  // The answer block lies in the list's own text area; it is taken apart there.
  const bool taken = list == nullptr || list->Deserialize(list->Text(), argument->word);
  Post("DATAP", 1043, list);
  ReleaseAccessArg(argument);
  if (!taken)
    throw ulvoException(kSioSource, __LINE__, kSioBlockError, 0,
                        "Received packet block is invalid.");
}

void CSio::RequestPkvd(CMsgObject* message) {
  void* record = MsgData(message);
  if (v3link::CSockAccessArg* argument = PrepareAccessArg(v3link::kTokenPkvd, 0, nullptr)) {
    argument->data = record;
    HandPkvdRequest(argument);
    return;
  }
  Pause(kRetryDelayMs);
  Post("SIO", kEvPkvd, record);
}

bool CSio::PassPkvdRequest(void* record) {
  if (handlerObject_.CurrentStateName() != handlerObject_.ready.name) return false;
  v3link::CSockAccessArg* argument = PrepareAccessArg(v3link::kTokenPkvd, 0, record);
  if (argument == nullptr) return false;
  HandPkvdRequest(argument);
  return true;
}

void CSio::HandPkvdRequest(v3link::CSockAccessArg* argument) {
  std::lock_guard guard(pkvdRequestLock_);
  if (pkvdSender_ == nullptr || !pkvdSender_->SendNow(argument)) Post("PKVDTxSock", 1050, argument);
  Post("PKVDRxSock", 1052, argument);
}

void CSio::OnPkvdReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  Post("IMC", 1053, argument->data);
  ReleaseAccessArg(argument);
}

void CSio::RequestLive(CMsgObject* message) {
  void* record = MsgData(message);
  if (v3link::CSockAccessArg* argument = PrepareAccessArg(v3link::kTokenLive, 0, nullptr)) {
    argument->data = record;
    Post("YcTxSock", 1050, argument);
    if (auto* yc = dynamic_cast<CYc*>(owner->FindChannel("YC"))) yc->StampTokenSent();
    Post("YcRxSock", 1052, argument);
    return;
  }
  Pause(kRetryDelayMs);
  Post("SIO", kEvLive, record);
}

void CSio::OnLiveReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  if (auto* yc = dynamic_cast<CYc*>(owner->FindChannel("YC"))) yc->StampTokenReceived();
  Post("YC", 1053, argument->data);
  ReleaseAccessArg(argument);
}

// ---- disconnecting ----

void CSio::StopControl(CMsgObject*) {
  connected_[kCtlp] = true;
  disconnectRequested_ = true;
  Post("CTLP", 1048);
}

void CSio::DisconnectControl() { Post("CTLP", 1003); }

void CSio::DisconnectAll(CMsgObject*) {
  disconnectRequested_ = true;
  // Receives in progress end at once.
  for (const char* name : {"CTLP", "YcRxSock", "CmdRxSock", "PKVDRxSock"})
    if (auto* socket = dynamic_cast<CTokenSocket*>(owner->GetChannel(name))) socket->Abort();
  for (const char* name : kConnectionNames) Post(name, 1003);
}

void CSio::OnSocketDisconnected(CMsgObject* message) {
  const int connection = ConnectionOf(message ? message->sender : nullptr);
  if (connection >= 0) {
    connected_[connection] = false;
    connectArgs_[connection].localPort = 0;
  }
  for (bool up : connected_)
    if (up) return;
  Post("SIO", kEvAllClosed);
  // Every connection is closed: no transfer holds an access argument any more.
  accessArgs_.Clear();
}

void CSio::OnAllDisconnected(CMsgObject*) {
  disconnectRequested_ = false;
  Post("DATAP", 1004);
}

void CSio::ReportTransportError(CMsgObject* message) {
  Post("DATAP", 1005, MsgData(message));
  // An error while the connection was being taken down: go on taking it down.
  if (disconnectRequested_) Post("SIO", kEvDisconnect);
}

}  // namespace zeloax3
