#include "zeloax3/SIO/SockClientThread.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "ulvolib/Utility/DebugOutput.h"
#include "v3link/PacketList.h"
#include "zeloax3/IMC/Imc.h"
#include "zeloax3/SIO/SockErrors.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/YC/Yc.h"

namespace zeloax3 {

namespace {

constexpr std::intptr_t kErrorOfException = 5;  // the code an exception moves the thread with

enum : std::int32_t {
  kEvConnect = 1,
  kEvConnected = 2,
  kEvReceive = 3,
  kEvSend = 4,
  kEvError = 6,
  kEvDisconnect = 7,
  kEvClosed = 8,
  kEvKeepAlive = 9,
  kEvTerm = 10,
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Actions run with the state being left, which may be the framework's Idle state.
CSockClientThread& ThreadOf(CxState* state) {
  return *static_cast<CSockClientThread*>(static_cast<CVeyTTStateBase*>(state)->GetThread());
}

void GuardedAction(CxState* state, const char* label, void (CSockClientThread::*operation)()) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CSockClientThread& thread = ThreadOf(state);
  RunGuarded([&] { return s->GetTracePrefix() + label; }, kSockOSError, kSockSource, "OS exception occured.",
             [&] { (thread.*operation)(); },
             [&](const ulvoException& e) { thread.HandleException(e); });
}

void CSockActionConnectToReady(CxState* state, void*) {
  GuardedAction(state, "CSockActionConnectToReady ", &CSockClientThread::ReportConnected);
}

void CSockActionDisconnectToIdle(CxState* state, void*) {
  GuardedAction(state, "CSockActionDisconnectToIdle ", &CSockClientThread::ReportDisconnected);
}

// Gives a frame back to its pool however the transfer ends.
class TokenLease {
 public:
  TokenLease(CSockClientThread* owner, v3link::CTcpToken* token, bool transmit,
             void (CSockClientThread::*give)(v3link::CTcpToken*, bool))
      : owner_(owner), token_(token), transmit_(transmit), give_(give) {}
  ~TokenLease() {
    if (token_ != nullptr) (owner_->*give_)(token_, transmit_);
  }
  explicit operator bool() const { return token_ != nullptr; }
  v3link::CTcpToken* operator->() const { return token_; }
  v3link::CTcpToken& operator*() const { return *token_; }

 private:
  CSockClientThread* owner_;
  v3link::CTcpToken* token_;
  bool transmit_;
  void (CSockClientThread::*give_)(v3link::CTcpToken*, bool);
};

}  // namespace

// ---- states ----

CSockState::CSockState(Kind kind, const char* channel, const char* name, CThreadManager* owner)
    : CVeyTTStateBase(channel, owner, name), kind(kind) {}

CSockClientThread& CSockState::Thread() const {
  return *static_cast<CSockClientThread*>(GetThread());
}

void CSockState::OnEnter(void* data) {
  WriteTrace();
  CSockClientThread& thread = Thread();
  const std::string prefix = GetTracePrefix();
  switch (kind) {
    case Connect:
      try {
        const auto* argument = static_cast<const SockConnectArg*>(MsgData(data));
        if (argument == nullptr || argument->host == nullptr)
          throw SockConnectException(__LINE__, 0);
        thread.Connect(*argument);
      } catch (const SockConnectException& e) {
        thread.Post(thread.name, kEvError, IntData(e.osError));
        thread.HandleException(WithMessage(e, prefix + e.message));
      } catch (const ulvoException& e) {
        thread.HandleException(WithMessage(e, prefix + e.message));
      } catch (...) {
        thread.HandleException(SockOSException(__LINE__, prefix, errno));
      }
      break;
    case Disconnect:
      try {
        thread.Disconnect();
      } catch (const ulvoException& e) {
        thread.Post(thread.name, kEvError, IntData(e.code));
      } catch (...) {
        thread.Post(thread.name, kEvError, IntData(kSockOSError));
      }
      break;
    case Error:
      try {
        thread.ReportError(DataInt(MsgData(data)));
      } catch (const ulvoException& e) {
        thread.Post(thread.name, kEvError, IntData(e.code));
      } catch (...) {
        thread.Post(thread.name, kEvError, IntData(kSockOSError));
      }
      break;
    default:
      break;
  }
}

void CSockState::OnEvent(std::int32_t event, void* data) {
  if (kind != Ready) return;  // outside Ready an event without a transition does nothing
  CSockClientThread& thread = Thread();
  RunGuarded([this] { return GetTracePrefix(); }, kSockOSError, kSockSource, "OS exception occured.",
             [&] {
               if (event == kEvReceive && data) thread.Receive(*Msg(data));
               if (event == kEvSend && data) thread.Send(*Msg(data));
               if (event == kEvKeepAlive) thread.KeepAlive();
             },
             [&](const ulvoException& e) { thread.HandleException(e); });
}

// ---- handler ----

CSockClientHandler::CSockClientHandler(const char* name, CThreadManager* owner, bool transmit,
                                       ReadyStateMaker makeReady)
    : CVeyTTHandler(name, owner),
      connect(CSockState::Connect, name, "Connect", owner),
      readyState_(makeReady(name, owner)),
      ready(*readyState_),
      disconnect(CSockState::Disconnect, name, "Disconnect", owner),
      error(CSockState::Error, name, "Error", owner),
      term(CSockState::Term, name, "Term", owner) {
  translation = {{1001, kEvConnect}, {1003, kEvDisconnect}, {1041, kEvKeepAlive}};
  translation[transmit ? 1050 : 1052] = transmit ? kEvSend : kEvReceive;
  idle.SetTransition(kEvConnect, &connect);
  idle.SetTransition(kEvDisconnect, &idle, CSockActionConnectToReady);
  idle.SetTransition(kEvTerm, &term);
  connect.SetTransition(kEvConnected, &ready, CSockActionConnectToReady);
  connect.SetTransition(kEvDisconnect, &disconnect);
  connect.SetTransition(kEvError, &error);
  ready.SetTransition(kEvDisconnect, &disconnect);
  ready.SetTransition(kEvError, &error);
  disconnect.SetTransition(kEvClosed, &idle, CSockActionDisconnectToIdle);
  disconnect.SetTransition(kEvError, &error);
  error.SetTransition(kEvDisconnect, &disconnect);
  error.SetTransition(kEvClosed, &idle, CSockActionDisconnectToIdle);
}

void CSockClientHandler::OnWaitTimeout() {
  queue.Post(CMsgObject(name, 1041, 0, nullptr), kNormalPriority, true, false);
}

void CSockClientHandler::OnHandle(std::uint32_t index) {
  if (index == 2 && thread != nullptr) static_cast<CSockClientThread*>(thread)->SockEventHandler();
}

// ---- thread ----

CSockClientThread::CSockClientThread(const char* name, CSockClientHandler* handler,
                                     CZeloThreadManager* owner)
    : CVeyTTThread(name, handler, owner), CTokenSocket(kFdClose, kDataReadTexts), node(owner) {
  loopErrorCode = kSockOSError;
}

CSockClientThread::~CSockClientThread() { CloseConnection(); }

void CSockClientThread::AttachHandler() {
  handler->thread = this;
  handler->waitSet.Add(socketEvent.Handle());
  handler->waitTimeout = keepAliveInterval;
}

CSio& CSockClientThread::Sio() const { return *static_cast<CSio*>(owner->GetChannel("SIO")); }

void CSockClientThread::BindChannels() {
  AddChannel("SIO");
  AddChannel(name);
}

void CSockClientThread::SignalStop() {
  Abort();
  CVeyTTThread::SignalStop();
}

void CSockClientThread::SockEventHandler() {
  const std::uint32_t events = TakeSocketEvents();
  if (events & kFdClose) {
    const std::string line = Format("FD_CLOSE CSockClientThread  thread %s", name);
    ulvo::DebugOutput("%s\n", line.c_str());
    node->WriteActLog(line);
    Post(name, 1003);
  } else if (events & kFdRead) {
    Post(name, 1052);
  }
}

void CSockClientThread::Connect(const SockConnectArg& argument) {
  int error = 0;
  if (OpenConnection(argument.localPort, *argument.host, argument.port, error) !=
      ConnectStep::None)
    throw SockConnectException(__LINE__, error);
  ulvo::DebugOutput(
      "    CSockClientThread() ClientPort[%d] ServerName[%s] ServerPort[%d] Connect successed. "
      "Handle[%08x]\n",
      argument.localPort, argument.host->c_str(), argument.port, SocketHandle());
  Post(name, kEvConnected);
  node->WriteActLog(
      Format("%s connected. Server[%s] port[%d]", name, argument.host->c_str(), argument.port));
}

void CSockClientThread::Disconnect() {
  if (IsOpen()) {
    ulvo::DebugOutput("    CSockClientThread() Closed. Handle[%08x]\n", SocketHandle());
    std::lock_guard guard(socketLock_);
    CloseConnection();
  }
  Post(name, kEvClosed);
  node->WriteActLog(Format("%s disconnected.", name));
}

void CSockClientThread::ReportConnected() { Post("SIO", 1002); }

void CSockClientThread::ReportDisconnected() { Post("SIO", 1004, nullptr, kClosedPriority); }

void CSockClientThread::ReportError(std::int32_t code) {
  Post("SIO", 1005, IntData(code), kClosedPriority);
  node->WriteActLog(Format("%s error occured. error[%d]", name, code));
}

void CSockClientThread::HandleException(const ulvoException& error) {
  ReportError(error, true);
  if (error.code == kInvalidToken && error.osError == 0) return;  // the connection stays
  Post(name, kEvError, IntData(kErrorOfException));
}

v3link::CTcpToken* CSockClientThread::TakeToken(bool transmit) {
  CTokenPool* pool = transmit ? Sio().TransmitPool(name) : Sio().ReceivePool(name);
  v3link::CTcpToken* token = pool ? pool->Acquire() : nullptr;
  if (token == nullptr) node->WriteErrLog(Format("%s no free token: nothing %s.", name, transmit ? "sent" : "received"));
  return token;
}

void CSockClientThread::GiveToken(v3link::CTcpToken* token, bool transmit) {
  token->SetData(nullptr, 0);
  if (CTokenPool* pool = transmit ? Sio().TransmitPool(name) : Sio().ReceivePool(name))
    pool->Release(token);
}

void CSockClientThread::TraceToken(const char* what, const v3link::CToken& token,
                                   std::size_t bytes) {
  ulvoLogWFile& log = Sio().TokenLog();
  if (!log.IsOpen()) return;  // nothing formatted for a log that is not written
  log.Write(Format("Token %s. Type[%d], length[%d].\n", what, token.head.TokenType(),
                   static_cast<int>(bytes)));
}

bool CSockClientThread::CheckStatus(const v3link::CToken& token, const char* text) {
  const std::uint32_t status = token.head.Status();
  if (status == v3link::kTokenStatusDrop) {
    node->WriteActLog(Format("%s token dropped: status %08x.", name, status));
    return false;
  }
  if (status != 0)
    node->OnError(ulvoException(kSockSource, __LINE__, kInvalidToken, 0, Format(text, status)));
  return true;
}

std::uint32_t CSockClientThread::ReceivedPayload(ReadResult result, std::size_t bytes) {
  if (result == ReadResult::CutShort) node->WriteActLog(Format("%s receive cut short.", name));
  return bytes > v3link::kTokenHeadSize ? static_cast<std::uint32_t>(bytes - v3link::kTokenHeadSize) : 0;
}

void CSockClientThread::WriteEmptyToken() {
  TokenLease token(this, TakeToken(true), true, &CSockClientThread::GiveToken);
  if (!token) return;
  std::lock_guard guard(socketLock_);
  token->head = v3link::CTokenHead();
  token->data = nullptr;
  token->dataLength = 0;
  WriteToken(*token);
}

void CSockClientThread::ReadEmptyToken() {
  TokenLease token(this, TakeToken(false), false, &CSockClientThread::GiveToken);
  if (!token) return;
  token->SetData(nullptr, 0);
  std::size_t bytes = 0;
  ReadToken(*token, 0, bytes);
}

// ---- command pair ----

CCmdTxClientThread::CCmdTxClientThread(CZeloThreadManager* owner)
    : CSockClientThread("CmdTxSock", &handlerObject_, owner),
      handlerObject_(owner) {
  AttachHandler();
}

void CCmdTxClientThread::Send(CMsgObject& message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(message.data);
  if (argument == nullptr) return;
  auto* list = static_cast<v3link::CPacketList*>(argument->data);
  block_.assign(std::max<std::size_t>(kCommandBufferSize, list ? list->BlockSize() : 0), '\0');
  std::size_t written = 0;
  if (list != nullptr && !list->Serialize(block_.data(), block_.size(), written)) {
    // The camera still gets a (empty) list, so that its answer brings the list back.
    HandleException(InvalidTokenException(__LINE__, "Write token packet block cannot be encoded."));
    written = 0;
  }
  TokenLease token(this, TakeToken(true), true, &CSockClientThread::GiveToken);
  if (!token) return;
  token->head = v3link::CTokenHead(*argument->devCtrl, 0);
  token->SetData(written ? block_.data() : nullptr, static_cast<std::uint32_t>(written));
  const std::size_t bytes = WriteToken(*token);
  TraceToken("Send", *token, bytes);
}

CCmdRxClientThread::CCmdRxClientThread(CZeloThreadManager* owner)
    : CSockClientThread("CmdRxSock", &handlerObject_, owner),
      handlerObject_(owner) {
  AttachHandler();
}

void CCmdRxClientThread::Receive(CMsgObject& message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(message.data);
  if (argument == nullptr) return;
  auto* list = static_cast<v3link::CPacketList*>(argument->data);
  const std::uint32_t capacity = list ? list->BlockSize() : 0;
  TokenLease token(this, TakeToken(false), false, &CSockClientThread::GiveToken);
  if (!token) return;
  token->head = v3link::CTokenHead(*argument->devCtrl, 0);
  token->SetData(list ? list->Text() : nullptr, capacity);
  std::size_t bytes = 0;
  const ReadResult result = ReadToken(*token, capacity, bytes);
  if (bytes >= v3link::kTokenHeadSize &&
      !CheckStatus(*token, "CCmdRxClientThread Receive Token status error(%08x).")) {
    Sio().ReleaseAccessArg(argument);
    return;
  }
  argument->word = ReceivedPayload(result, bytes);
  Post("SIO", 1043, argument, kReplyPriority);
  TraceToken("Recv", *token, bytes);
}

// ---- recorded-data and live-image pairs ----

CRequestTxClientThread::CRequestTxClientThread(const char* name, CSockClientHandler* handler,
                                               CZeloThreadManager* owner,
                                               const char* keepAliveValue)
    : CSockClientThread(name, handler, owner) {
  keepAliveInterval = ReadKeepAliveInterval(keepAliveValue);
  m_dwRecvTimeout = kDataReadTimeoutMs;
}

void CRequestTxClientThread::Send(CMsgObject& message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(message.data);
  if (argument == nullptr) return;
  std::lock_guard guard(socketLock_);
  WriteRequest(*argument);
}

bool CRequestTxClientThread::SendNow(v3link::CSockAccessArg* argument) {
  if (argument == nullptr) return false;
  auto& states = *static_cast<CSockClientHandler*>(handler);
  std::lock_guard guard(socketLock_);
  // Ready comes after the connection is open, and the connection closes under the lock.
  if (states.CurrentStateName() != states.ready.name || !IsOpen()) return false;
  RunGuarded([&] { return states.ready.GetTracePrefix(); }, kSockOSError, kSockSource, "OS exception occured.",
             [&] { WriteRequest(*argument); }, [&](const ulvoException& e) { HandleException(e); });
  return true;
}

void CRequestTxClientThread::WriteRequest(v3link::CSockAccessArg& argument) {
  const auto* record = static_cast<const ZeloBdpParam*>(argument.data);
  TokenLease token(this, TakeToken(true), true, &CSockClientThread::GiveToken);
  if (!token) return;
  token->head = v3link::CTokenHead(*argument.devCtrl, 0);
  token->SetData(nullptr, 0);
  token->head.SetDataSize(record ? record->Room() : 0);
  lastRequest_ = std::chrono::steady_clock::now();
  const std::size_t bytes = WriteToken(*token);
  TraceToken("Send", *token, bytes);
}

void CRequestTxClientThread::KeepAlive() {
  {
    std::lock_guard guard(socketLock_);
    if (std::chrono::steady_clock::now() - lastRequest_ < std::chrono::milliseconds(keepAliveInterval)) return;
  }
  WriteEmptyToken();
}

CPkvdTxClientThread::CPkvdTxClientThread(CZeloThreadManager* owner)
    : CRequestTxClientThread("PKVDTxSock", &handlerObject_, owner, "PkvdKeepAliveInterval"),
      handlerObject_(owner) {
  AttachHandler();
}

CYcTxClientThread::CYcTxClientThread(CZeloThreadManager* owner)
    : CRequestTxClientThread("YcTxSock", &handlerObject_, owner, "YcKeepAliveInterval"),
      handlerObject_(owner) {
  AttachHandler();
}

CPkvdRxClientThread::CPkvdRxClientThread(CZeloThreadManager* owner)
    : CSockClientThread("PKVDRxSock", &handlerObject_, owner),
      handlerObject_(owner) {
  keepAliveInterval = ReadKeepAliveInterval("PkvdKeepAliveInterval");
  m_dwRecvTimeout = kDataReadTimeoutMs;
  AttachHandler();
}

void CPkvdRxClientThread::Receive(CMsgObject& message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(message.data);
  if (argument == nullptr) return;
  auto* record = static_cast<ZeloBdpParam*>(argument->data);
  const std::uint32_t room = record ? record->Room() : 0;
  TokenLease token(this, TakeToken(false), false, &CSockClientThread::GiveToken);
  if (!token) return;
  token->head = v3link::CTokenHead(*argument->devCtrl, 0);
  token->SetData(record ? record->buffer : nullptr, room);
  std::size_t bytes = 0;
  const ReadResult result = ReadToken(*token, room, bytes);
  if (bytes >= v3link::kTokenHeadSize &&
      !CheckStatus(*token, "CPkvdRxClientThread Receive Token status error(%08x).")) {
    Sio().ReleaseAccessArg(argument);
    return;
  }
  if (record) record->received = ReceivedPayload(result, bytes);
  TraceToken("Recv", *token, bytes);
  // The access argument goes back first: the block's arrival may send the next requests.
  Sio().ReleaseAccessArg(argument);
  // A file save's block is written and reported from here; any other goes to the channel.
  if (imc_ == nullptr || !imc_->BlockArrived(record)) Post("IMC", 1053, record);
}

void CPkvdRxClientThread::OnReceiveWait() {
  if (imc_ != nullptr) imc_->WakeForHeldProgress();
}

void CPkvdRxClientThread::BindChannels() {
  CSockClientThread::BindChannels();
  AddChannel("IMC");
  imc_ = dynamic_cast<CImc*>(owner->FindChannel("IMC"));
}

CYcRxClientThread::CYcRxClientThread(CZeloThreadManager* owner)
    : CSockClientThread("YcRxSock", &handlerObject_, owner),
      handlerObject_(owner) {
  keepAliveInterval = ReadKeepAliveInterval("YcKeepAliveInterval");
  m_dwRecvTimeout = kDataReadTimeoutMs;
  AttachHandler();
}

void CYcRxClientThread::Receive(CMsgObject& message) {
  auto* argument = static_cast<v3link::CSockAccessArg*>(message.data);
  if (argument == nullptr) return;
  auto* record = static_cast<ZeloBdpParam*>(argument->data);
  const std::uint32_t room = record ? record->Room() : 0;
  TokenLease token(this, TakeToken(false), false, &CSockClientThread::GiveToken);
  if (!token) return;
  token->head = v3link::CTokenHead(*argument->devCtrl, 0);
  token->SetData(record ? record->buffer : nullptr, room);
  std::size_t bytes = 0;
  const ReadResult result = ReadToken(*token, room, bytes);
  const bool headCame = bytes >= v3link::kTokenHeadSize;
  if (headCame && !CheckStatus(*token, "CYcRxClientThread Receive Token status error(%08x).")) {
    Sio().ReleaseAccessArg(argument);
    return;
  }
  if (record) {
    record->received = ReceivedPayload(result, bytes);
    record->kind = headCame ? token->head.SubCode() : 0;
  }
  Post("SIO", 1028, argument, kReplyPriority);
  TraceToken("Recv", *token, bytes);
}

void CYcRxClientThread::KeepAlive() {
  auto* yc = dynamic_cast<CYc*>(owner->FindChannel("YC"));
  ZeloBdpParam* buffer = yc ? yc->AcquireLiveBuffer() : nullptr;
  if (buffer == nullptr) return;
  {
    TokenLease token(this, TakeToken(false), false, &CSockClientThread::GiveToken);
    if (!token) {
      yc->ReleaseLiveBuffer(buffer);
      return;
    }
    token->SetData(buffer->buffer, buffer->capacity);
    std::size_t bytes = 0;
    ReadToken(*token, buffer->capacity, bytes);
  }
  buffer->received = 0;
  yc->ReleaseLiveBuffer(buffer);
}

}  // namespace zeloax3
