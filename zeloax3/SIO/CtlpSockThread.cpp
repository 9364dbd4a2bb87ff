#include "zeloax3/SIO/CtlpSockThread.h"

#include <poll.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "ulvolib/Utility/DebugOutput.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/SIO/SockErrors.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "zeloax3/SIO/CtlpSockThread";

const TokenReadTexts kCtlpReadTexts = {
    "Read token TagCheck error.",      "Read token LengthCheck error.",
    "Read token ValidLenCheck error.", "Read token TokenTypeCheck error.",
    "Read token payload exceeds the buffer.", "Read token ", "Read token ",
};

enum : std::int32_t {
  kEvConnected = 2,
  kEvConfigurationRead = 4,
  kEvConfigurationWritten = 5,
  kEvReady = 6,
  kEvStarted = 7,
  kEvStopped = 9,
  kEvClosed = 11,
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

}  // namespace

CTLPCheckReadyException::CTLPCheckReadyException(int line)
    : ulvoException(kSource, line, kCtlpCheckReadyError, 0, "CTLP CheckReady Retry Over!\n") {}

// ---- handler ----

CCtlpSockHandler::CCtlpSockHandler(const char* name, CThreadManager* owner)
    : CCtlpHandler(name, owner) {}

std::uint32_t CCtlpSockHandler::NextWaitTimeout() const {
  if (!replyDeadline) return waitTimeout;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*replyDeadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<std::uint32_t>(left.count());
}

void CCtlpSockHandler::OnWaitTimeout() {
  replyDeadline.reset();  // told once; a state that does not take it waits as before
  queue.Post(CMsgObject(name, 1041, 0, nullptr), kNormalPriority, true, false);
}

void CCtlpSockHandler::OnHandle(std::uint32_t index) {
  if (index == 2 && thread != nullptr) static_cast<CCtlpSockThread*>(thread)->SockEventHandler();
}

// ---- thread ----

CCtlpSockThread::CCtlpSockThread(CZeloThreadManager* owner)
    : CCtlp(&handlerObject_, owner),
      CTokenSocket(kFdRead | kFdClose, kCtlpReadTexts),
      keepAliveInterval(ReadKeepAliveInterval("KeepAliveInterval")),
      handlerObject_("CTLP", owner) {
  handlerObject_.thread = this;
  handlerObject_.waitSet.Add(socketEvent.Handle());
  m_dwRecvTimeout = kReadTimeoutMs;
}

CCtlpSockThread::~CCtlpSockThread() { CloseConnection(); }

CSio& CCtlpSockThread::Sio() const { return *static_cast<CSio*>(owner->GetChannel("SIO")); }

void CCtlpSockThread::SignalStop() {
  Abort();
  CCtlp::SignalStop();
}

void CCtlpSockThread::Arm() {
  awaiting_ = true;
  handlerObject_.waitTimeout = replyTimeout;
  handlerObject_.replyDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeout);
}

void CCtlpSockThread::Disarm() {
  awaiting_ = false;
  handlerObject_.waitTimeout = ulvo::INFINITE;
  handlerObject_.replyDeadline.reset();
}

void CCtlpSockThread::TraceToken(const char* what, std::uint8_t type, std::size_t bytes) {
  Sio().TokenLog().Write(Format("Token %s. Type[%d], length[%d].\n", what, type,
                                static_cast<int>(bytes)));
}

void CCtlpSockThread::Connect(const SockConnectArg& argument) {
  static const char* const kTexts[] = {
      "", "CSockClientThread() Failed connect.",
      "CSockClientThread() Failed setsockopt SO_RCVTIMEO. ",
      "CSockClientThread() Failed setsockopt SO_KEEPALIVE. ",
      "CSockClientThread() Failed setsockopt TCP_NODELAY. ",
      "CSockClientThread() Cannot create WSA event. "};
  int error = 0;
  const ConnectStep step = OpenConnection(argument.localPort, *argument.host, argument.port, error);
  if (step != ConnectStep::None)
    throw ulvoException(kSource, __LINE__, error, errno, kTexts[static_cast<int>(step)]);
  ulvo::DebugOutput(
      "    CSockClientThread() ClientPort[%d] ServerName[%s] ServerPort[%d] Connect successed. "
      "Handle[%08x]\n",
      argument.localPort, argument.host->c_str(), argument.port, SocketHandle());
  Post("CTLP", kEvConnected);
  node_->WriteActLog(Format("%s connected. LocalP[%d] Server[%s] port[%d]", name,
                            argument.localPort, argument.host->c_str(), argument.port));
}

void CCtlpSockThread::ReportConnected() { Post("SIO", 1002); }

void CCtlpSockThread::Disconnect() {
  Disarm();
  if (IsOpen()) {
    ulvo::DebugOutput("    CSockClientThread() Closed. Handle[%08x]\n", SocketHandle());
    CloseConnection();
  }
  Post("CTLP", kEvClosed);
  node_->WriteActLog(Format("%s disconnected.", name));
}

void CCtlpSockThread::OnIdleTick() {
  if (!awaiting_) return;
  // The camera did not answer the request within the reply time-out.
  Disarm();
  throw ulvoException(kSource, __LINE__, kCtlpReplyTimeout, 0,
                      Format("CTLP reply time out (request %d).", awaited_));
}

void CCtlpSockThread::NotifyError(CMsgObject* message) {
  const std::int32_t code = DataInt(MsgData(message));
  Post("SIO", 1005, IntData(code));
  node_->WriteActLog(Format("%s error occured. error[%d]", name, code));
}

void CCtlpSockThread::SendRequest(Request request) {
  CTokenPool* pool = Sio().TransmitPool("CTLP");
  v3link::CTcpToken* token = pool ? pool->Acquire() : nullptr;
  if (token == nullptr) throw SockOSException(__LINE__, "CTLP no free token. ", 0);
  try {
    Arm();
    awaited_ = request;
    const bool read = request == kGetConf || request == kCheckReady;
    token->head = v3link::CTokenHead(
        v3link::CTcpTokenDevCtrl(read ? v3link::kTokenCtlRead : v3link::kTokenCtlWrite), request);
    token->head.SetDataSize(read ? kCtlpReadSize : 0);
    token->data = nullptr;
    token->dataLength = 0;
    if (request == kSetConf) {
      buffer_.fill(0);
      configuration.Serialize(buffer_.data(), buffer_.size());
      const std::uint32_t length = configuration.Length();
      if (length > buffer_.size())
        throw ulvoException(kSource, __LINE__, kCtlpOSError, 0, "CTLP configuration too long.");
      const std::uint8_t subCode = token->head.SubCode();
      token->SetData(buffer_.data(), length);
      token->head.SetSubCode(subCode);
    }
    const std::size_t bytes = WriteToken(*token);
    TraceToken("Send", token->head.TokenType(), bytes);
  } catch (...) {
    token->SetData(nullptr, 0);
    pool->Release(token);
    throw;
  }
  token->SetData(nullptr, 0);
  pool->Release(token);
}

bool CCtlpSockThread::ReadReply(bool withBuffer, v3link::CTokenHead& head,
                                std::uint32_t& payload) {
  CTokenPool* pool = Sio().ReceivePool("CTLP");
  v3link::CTcpToken* token = pool ? pool->Acquire() : nullptr;
  if (token == nullptr) throw SockOSException(__LINE__, "CTLP no free token. ", 0);
  std::size_t bytes = 0;
  ReadResult result = ReadResult::Complete;
  try {
    buffer_.fill(0);
    const std::uint32_t capacity = withBuffer ? kCtlpReadSize : 0;
    token->SetData(withBuffer ? buffer_.data() : nullptr, capacity);
    result = ReadToken(*token, capacity, bytes);
    head = token->head;
  } catch (...) {
    token->SetData(nullptr, 0);
    pool->Release(token);
    throw;
  }
  token->SetData(nullptr, 0);
  pool->Release(token);
  if (result == ReadResult::CutShort) {  // the connection is being closed
    node_->WriteActLog(Format("%s receive aborted.", name));
    return false;
  }
  payload = static_cast<std::uint32_t>(bytes - v3link::kTokenHeadSize);
  TraceToken("Recv", head.TokenType(), bytes);
  return true;
}

void CCtlpSockThread::RecvGetConf() {
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  if (!ReadReply(true, head, payload)) return;
  if (head.SubCode() != kGetConf) {
    SendGetConf();
    return;
  }
  // A record that cannot be taken leaves the request armed: without a usable answer the step
  // ends when the reply time-out runs out.
  try {
    const v3link::CCtlCpp answer(buffer_.data(), payload);
    Disarm();
    if (!TakeConfiguration(answer)) {
      SendGetConf();  // not yet valid: at once again
      return;
    }
  } catch (const v3link::CCtlCpp::XTag&) {
    throw InvalidTokenException(__LINE__, std::string(name) + " CCP Tag is invalid.");
  } catch (const v3link::CCtlCpp::XLength&) {
    throw InvalidTokenException(__LINE__, std::string(name) + " CCP Length is invalid.");
  }
  Post("CTLP", kEvConfigurationRead);
}

void CCtlpSockThread::RecvSetConf() {
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  if (!ReadReply(true, head, payload)) return;
  if (head.SubCode() != kSetConf) {
    SendSetConf();
    return;
  }
  Disarm();
  Post("CTLP", kEvConfigurationWritten);
}

void CCtlpSockThread::RecvCheckReady() {
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  if (!ReadReply(true, head, payload)) return;
  if (head.SubCode() != kCheckReady) return;
  Disarm();
  // Status bytes the answer does not carry read as 0 (the buffer was cleared before the read).
  if (CountReady(buffer_.data())) {
    Post("CTLP", kEvReady);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(retryInterval));
  SendCheckReady();
  ulvo::DebugOutput("Node(%d) CTLP::CheckReady Retry.[%d]\n", GetNodeNumber(), notReadyCount);
}

void CCtlpSockThread::ReportStarted() {
  Post("SIO", 1047, &configuration);
  handlerObject_.waitTimeout = keepAliveInterval;
}

void CCtlpSockThread::RecvStart() {
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  if (!ReadReply(true, head, payload)) return;
  if (head.SubCode() != kStart) {
    Disarm();
    Post("CTLP", kCtlpErrorEvent, IntData(kCtlpErrorEvent));
    return;
  }
  Disarm();
  Post("CTLP", kEvStarted);
}

void CCtlpSockThread::KeepAlive() {
  CTokenPool* pool = Sio().TransmitPool("CTLP");
  v3link::CTcpToken* token = pool ? pool->Acquire() : nullptr;
  if (token == nullptr) return;
  token->head = v3link::CTokenHead();
  token->data = nullptr;
  token->dataLength = 0;
  try {
    WriteToken(*token);
  } catch (...) {
    pool->Release(token);
    throw;
  }
  pool->Release(token);
}

void CCtlpSockThread::Drain() {
  // The socket's read event can be noticed again before the answer it announced has been
  // taken. With nothing waiting, the read (which has no time limit on this link) would hold
  // the channel, and the stop request queued behind it, for good.
  pollfd waiting{SocketHandle(), POLLIN, 0};
  if (::poll(&waiting, 1, 0) <= 0) return;
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  ReadReply(true, head, payload);  // read and dropped
}

void CCtlpSockThread::ReportStopped() { Post("SIO", 1049); }

void CCtlpSockThread::RecvStop() {
  v3link::CTokenHead head;
  std::uint32_t payload = 0;
  if (!ReadReply(false, head, payload)) return;
  if (head.SubCode() != kStop) return;
  Disarm();
  Post("CTLP", kEvStopped);
}

void CCtlpSockThread::ReportDisconnected() { Post("SIO", 1004); }

ulvoException CCtlpSockThread::CheckReadyRetryOver(int line) const {
  return CTLPCheckReadyException(line);
}

void CCtlpSockThread::SockEventHandler() {
  const std::uint32_t events = TakeSocketEvents();
  if (events & kFdClose) {
    const std::string line = Format("FD_CLOSE CSockClientThread  thread %s", name);
    ulvo::DebugOutput("%s\n", line.c_str());
    node_->WriteActLog(line);
    Post("CTLP", 1003);
  } else if (events & kFdRead) {
    Post("CTLP", 1052);
  }
}

}  // namespace zeloax3
