#include "zelov56/SIO/SockClientThread.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/net/SocketErrors.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/LinkTimeouts.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = ".\\SIO\\SockClientThread";
constexpr uint32_t kCloseCheckMs = 200;  // how soon a close by the camera is noticed when idle
// A streamed download tells its progress after a slot's worth of bytes, or after this long when
// fewer came (slow links).
constexpr auto kStreamProgressEvery = std::chrono::milliseconds(100);
constexpr size_t kSkipChunk = 16384;  // bytes of a reply that are not data, dropped in pieces

// Whether the connection is still open and merely silent (no close from the peer has arrived).
bool PeerStillOpen(int socket) {
  char c;
  const ssize_t n = ::recv(socket, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

CMsgObject* Msg(void* data) { return static_cast<CMsgObject*>(data); }

void CSockActionConnectToReady(CxState* state, void*) {
  auto* s = static_cast<CSockState*>(state);
  auto* thread = static_cast<CSockClientThread*>(s->GetThread());
  RunGuarded(s->LogPrefix() + "CSockActionConnectToReady ", 701, kSource, "OS exception occurred.",
             [&] { thread->Post("SIO", 1002); },
             [&](const ulvoException& e) { thread->Fail(e); });
}

void CSockActionDisconnectToIdle(CxState* state, void* data) {
  auto* s = static_cast<CSockState*>(state);
  auto* thread = static_cast<CSockClientThread*>(s->GetThread());
  RunGuarded(s->LogPrefix() + "CSockActionDisconnectToIdle ", 701, kSource,
             "OS exception occurred.",
             [&] { thread->Post("SIO", 1023, Msg(data) ? Msg(data)->data : nullptr, 3); },
             [&](const ulvoException& e) { thread->Fail(e); });
}

}  // namespace

// ---- errors ----

SockOSException::SockOSException(int line, const std::string& text, int osError)
    : ulvoException(kSource, line, 701, osError, text + "OS exception occurred.") {}
SockConnectException::SockConnectException(int line, const std::string& text, int socketError)
    : ulvoException(kSource, line, 702, socketError, text + " os error occurred.") {}
InvalidTokenException::InvalidTokenException(int line, const std::string& text, int socketError)
    : ulvoException(kSource, line, 703, socketError, text) {}
PacketNoReturnException::PacketNoReturnException(int line, const std::string& thread, int error)
    : ulvoException(kSource, line, 704, error, thread + " send packet not returned!") {}
PacketWriteException::PacketWriteException(int line, const std::string& thread, int socketError)
    : ulvoException(kSource, line, 705, socketError, thread + " write packet error occured") {}

// ---- states ----

CSockState::CSockState(Kind kind, const char* thread, const char* name,
                       CZeloThreadManager* manager)
    : CVeyTTStateBase(thread, manager, name), kind(kind), node(manager) {}

CSockClientThread& CSockState::Thread() const {
  return *static_cast<CSockClientThread*>(GetThread());
}

void CSockState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  CSockClientThread& thread = Thread();
  switch (kind) {
    case Connect:
      RunGuarded(LogPrefix(), 701, kSource, "OS exception occurred.",
                 [&] {
                   auto* info = static_cast<const SockConnectInfo*>(Msg(data)->data);
                   if (!info) throw SockConnectException(__LINE__, "no connection target", 0);
                   thread.OpenConnection(*info);
                 },
                 [&](const ulvoException& e) { thread.Fail(e); });
      break;
    case Error: {
      ulvo::DebugOutput("CSockStateError::onEnter:%s\n", threadName);
      const int32_t code = DataInt(Msg(data) ? Msg(data)->data : nullptr);
      thread.Post("SIO", 1024, IntData(code), 3);
      node->WriteActivityLog(Format("%s error occurred. error[%d]", threadName, code));
      thread.Post(threadName, 7);
      break;
    }
    case Disconnect:
      thread.CloseConnection();
      break;
    default:
      break;
  }
}

void CSockState::OnEvent(int32_t event, void* data) {
  if (kind != Ready) return;
  CSockClientThread& thread = Thread();
  if (event != 4 && event != 3 && event != 5) return;
  try {
    if (event == 4)
      thread.Exchange(*Msg(data));
    else if (event == 3)
      thread.ReadMore(*Msg(data));
    else
      thread.Stream(*Msg(data));
  } catch (const ulvoException& e) {
    thread.Fail(e);  // the exchange's own message
  } catch (...) {
    thread.Fail(SockOSException(__LINE__, LogPrefix(), errno));
  }
}

// ---- handler ----

CSockClientHandler::CSockClientHandler(const char* name, CZeloThreadManager* manager,
                                       bool readsMore, ReadyStateMaker makeReady)
    : CVeyTTHandler(name, manager),
      connect(CSockState::Connect, name, "Connect", manager),
      readyState_(makeReady(name, manager)),
      ready(*readyState_),
      disconnect(CSockState::Disconnect, name, "Disconnect", manager),
      error(CSockState::Error, name, "Error", manager),
      term(CSockState::Term, name, "Term", manager),
      readsMore_(readsMore) {
  idle.SetTransition(1, &connect);
  idle.SetTransition(10, &term);
  connect.SetTransition(2, &ready, CSockActionConnectToReady);
  connect.SetTransition(6, &error);
  connect.SetTransition(7, &disconnect);
  ready.SetTransition(6, &error);
  ready.SetTransition(7, &disconnect);
  disconnect.SetTransition(8, &idle, CSockActionDisconnectToIdle);
  error.SetTransition(7, &disconnect);
}

int32_t CSockClientHandler::EventOf(const CMsgObject& m) {
  switch (m.id) {
    case 1001: return 1;
    case 1022: return 7;
    case 1027: return 4;
    case 1028: return readsMore_ ? 3 : m.id;
    case 1050: return readsMore_ ? 5 : m.id;
    default: return m.id;
  }
}

std::string CSockClientHandler::EventLine(const CMsgObject& m, int32_t event) const {
  return Format("[TCP]     ev: %s => %s:[%d]", m.sender ? m.sender : "(APP)", name, event);
}

uint32_t CSockClientHandler::WaitTime() {
  return thread && thread->Connected() ? kCloseCheckMs : ulvo::INFINITE;
}

void CSockClientHandler::OnTimeout() {
  if (!thread || !thread->Connected() || current != &ready) return;
  pollfd p{thread->SocketHandle(), POLLRDHUP, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
    thread->SockEventHandler();
}

// ---- thread ----

CSockClientThread::CSockClientThread(CSockClientHandler* handler, const char* name,
                                     CZeloThreadManager* manager)
    : CVeyTTThread(handler, name, manager), node(manager), sendBuffer_(kMaxSendPacket) {
  // A camera that sends nothing for this long is taken for dead; an unanswered command has
  // ended with its own time-out long before.
  m_dwRecvTimeout = DeadPeerTimeoutMs(manager->Config());
  rcvTimeoutOption = static_cast<int32_t>(ReceiveWaitMs(m_dwRecvTimeout));
}

CSockClientThread::~CSockClientThread() = default;

void CSockClientThread::ConnectChannels() {
  AddChannel("SIO");
  AddChannel(name);
}

void CSockClientThread::RequestStop() {
  Abort();
  CVeyTTThread::RequestStop();
}

void CSockClientThread::AbortExchange() {
  closing_ = true;
  Abort();  // the stop flag and a shutdown end a read, write or connection attempt at once
}

void CSockClientThread::Fail(const ulvoException& error, bool report) {
  if (closing_) {
    Post(name, 7);  // the close that was asked for ended it: no failure to report
    return;
  }
  if (report) ReportError(error);
  // The failure overtakes the exchanges still queued: they would each wait the dead-peer time
  // on a connection that is already lost. Outside Ready they are dropped, and their requesters
  // are answered when the link-down report reaches them.
  handler->queue.Post(CMsgObject(name, 6, 0, IntData(error.osError != 0 ? error.osError : error.code)),
                      kNormalPriority, true, true);
}

void CSockClientThread::OpenConnection(const SockConnectInfo& info) {
  manager->Find("SIO");
  closing_ = false;
  ClearStop();  // an abort belonged to the previous connection
  const std::string host = info.host ? *info.host : std::string();
  if (!Connect(info.clientPort, host, info.serverPort))
    throw SockConnectException(
        __LINE__, Format("cli_port[%d] host[%s] svr_port[%d]", info.clientPort, host.c_str(), info.serverPort),
        LastError());
  if (SetOption(SOL_SOCKET, SO_RCVTIMEO, rcvTimeoutOption) != 0)
    throw SockConnectException(__LINE__, Format("SetIntOption SO_RCVTIMEO [%d]", rcvTimeoutOption), LastError());
  if (SetOption(SOL_SOCKET, SO_KEEPALIVE, keepAlive ? 1 : 0) != 0)
    throw SockConnectException(__LINE__, Format("SetIntOption SO_KEEPALIVE [%d]", keepAlive ? 1 : 0), LastError());
  if (SetOption(IPPROTO_TCP, TCP_NODELAY, noDelay) != 0)
    throw SockConnectException(__LINE__, Format("SetIntOption TCP_NODELAY [%d]", noDelay), LastError());
  ulvo::DebugOutput(
      "    CSockClientThread() ClientPort[%d] ServerName[%s] ServerPort[%d] Connect successed. Handle[%08x]\n",
      info.clientPort, host.c_str(), info.serverPort, SocketHandle());
  connected_ = true;
  Post(name, 2);
  node->WriteActivityLog(Format("%s connected. Server[%s] port[%d]", name, host.c_str(), info.serverPort));
}

void CSockClientThread::CloseConnection() {
  manager->Find("SIO");
  if (IsOpen()) {
    ulvo::DebugOutput("    CSockClientThread() Closed. Handle[%08x]\n", SocketHandle());
    Close(true);
  }
  connected_ = false;
  Post(name, 8);
  node->WriteActivityLog(Format("%s disconnected.", name));
}

void CSockClientThread::SockEventHandler() {
  node->WriteActivityLog(Format("FD_CLOSE CSockClientThread  thread %s", name));
  handler->queue.Post(CMsgObject(name, 1022, 0, IntData(5)), kNormalPriority, true, false);
}

template <class F>
auto CSockClientThread::Wrapped(const char* prefix, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const ulvoException& e) {
    throw WithMessage(e, prefix + e.message);
  } catch (...) {
    throw SockOSException(__LINE__, prefix, errno);
  }
}

size_t CSockClientThread::ReceiveAll(void* buffer, size_t size, int& error) {
  iovec part{buffer, size};
  return ReceiveParts(&part, 1, error);
}

size_t CSockClientThread::ReceiveParts(iovec* parts, int count, int& error) {
  // One blocking read takes the whole size as it arrives; the socket's receive time-out ends a
  // wait now and then, so that the dead-peer time counts from the last byte received. The waits
  // divide the dead-peer time: the waits that ended with nothing received count it as the
  // socket measured it, so a wait that the clock sees end a little early adds no further wait.
  error = 0;
  size_t size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  size_t received = 0;
  uint64_t lastByte = platform::net::MonotonicMs();
  uint64_t quietWaits = 0;
  const uint64_t receiveWait = static_cast<uint64_t>(std::max<int32_t>(1, rcvTimeoutOption));
  const auto deadPeer = [&] {
    if (m_dwRecvTimeout == kNoTimeout || closing_) return;
    const bool quiet = quietWaits * receiveWait >= m_dwRecvTimeout ||
                       platform::net::MonotonicMs() - lastByte >= m_dwRecvTimeout;
    if (quiet && PeerStillOpen(SocketHandle())) {
      PacketNoReturnException timedOut(__LINE__, name, platform::net::WSAETIMEDOUT);
      timedOut.message += Format(" read time-out [%u ms]", m_dwRecvTimeout);
      throw timedOut;
    }
  };
  while (received < size && !Stopped()) {
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<size_t>(count);
    const ssize_t n = ::recvmsg(SocketHandle(), &message, MSG_WAITALL);
    if (n > 0) {
      received += static_cast<size_t>(n);
      for (size_t taken = static_cast<size_t>(n); count > 0 && (taken > 0 || parts->iov_len == 0);) {
        const size_t part = std::min(taken, parts->iov_len);
        parts->iov_base = static_cast<uint8_t*>(parts->iov_base) + part;
        parts->iov_len -= part;
        taken -= part;
        if (parts->iov_len == 0) ++parts, --count;
      }
      if (received == size) break;
      // A short read ended with the receive time-out: its bytes may have come at the end of the
      // wait, so the quiet time starts again now.
      lastByte = platform::net::MonotonicMs();
      quietWaits = 0;
    } else if (n == 0) {
      break;  // the camera closed the connection, or a close asked for shut it down
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      ++quietWaits;
      deadPeer();
    } else if (errno != EINTR) {
      error = platform::net::SocketErrorFromErrno(errno);
      return 0;
    }
  }
  return received;
}

void CSockClientThread::Skip(uint32_t size, uint8_t type) {
  Wrapped("Read token ", [&] {
    uint8_t scratch[kSkipChunk];
    for (uint32_t done = 0; done < size;) {
      const uint32_t want = static_cast<uint32_t>(std::min<size_t>(sizeof scratch, size - done));
      int error = 0;
      const size_t n = ReceiveAll(scratch, want, error);
      if (n < want)
        throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", type, static_cast<unsigned>(done + n), size), error);
      done += want;
    }
    return 0;
  });
}

size_t CSockClientThread::WritePacket(const CVeyTTPacketV6& packet) {
  return Wrapped("Write token ", [&]() -> size_t {
    if (packet.length < kPacketHeadSize || packet.length > sendBuffer_.size()) return 0;
    packet.EncodeHead(sendBuffer_.data(), true);
    if (packet.length > kPacketHeadSize)
      std::memcpy(sendBuffer_.data() + kPacketHeadSize, packet.data, packet.DataLength());
    return Send(sendBuffer_.data(), packet.length);
  });
}

size_t CSockClientThread::ReadHead(CVeyTTPacketV6Head& head, int& error) {
  return Wrapped("Read token ", [&]() -> size_t {
    uint8_t bytes[kPacketHeadSize];
    const size_t n = ReceiveAll(bytes, sizeof bytes, error);
    if (n == kPacketHeadSize) CheckHead(bytes, head);
    return error != 0 ? 0 : n;
  });
}

void CSockClientThread::CheckHead(uint8_t* bytes, CVeyTTPacketV6Head& head) {
  const uint32_t expected = uint32_t{'v'} | (uint32_t{'e'} << 8) | (uint32_t{'y'} << 16) | (uint32_t{'p'} << 24);
  switch (head.CVeyTTPacketV6Head::DecodeHead(bytes, true)) {
    case 1:
      throw InvalidTokenException(__LINE__, Format("header LengthCheck error.[%d][%u/%u]", head.type, 32u, 32u), LastError());
    case 2:
      throw InvalidTokenException(__LINE__, Format("header TagCheck error.[%d][%u/%u][%X!=%X]", head.type, 32u, 32u, head.TagNumber(), expected), LastError());
    case 3:
      throw InvalidTokenException(__LINE__, Format("header PacketTypeCheck error.[%d][%u/%u]", head.type, 32u, 32u), LastError());
    default:
      break;
  }
}

size_t CSockClientThread::ReadData(CVeyTTPacketV6& packet, int& error) {
  return Wrapped("Read token ", [&]() -> size_t {
    const uint32_t expected = packet.DataLength();
    const size_t n = ReceiveAll(packet.data, expected, error);
    if (n > 0 && n < expected)
      throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", packet.type, static_cast<unsigned>(n), expected), LastError());
    return n;
  });
}

size_t CSockClientThread::ReadPacket(CVeyTTPacketV6& packet, int& error) {
  const uint32_t capacity = packet.DataLength();
  const size_t head = ReadHead(packet, error);
  if (head == 0) return 0;
  if (packet.DataLength() > capacity)
    throw SockOSException(__LINE__, Format("alloc buffer socket data read error. ( Type[%d] alloc len[%u] < data len [%u])", packet.type, capacity, packet.DataLength()), errno);
  const size_t data = ReadData(packet, error);
  return data == 0 ? 0 : head + data;
}

// ---- command connection ----

CCmdClientThread::CCmdClientThread(CZeloThreadManager* manager)
    : CSockClientThread(&handlerObject, "CmdSock", manager),
      handlerObject(manager),
      reply_(kReplyBufferSize) {
  handlerObject.thread = this;
}

size_t CCmdClientThread::ReadPacket(CVeyTTPacketV6& packet, int& error) {
  try {
    size_t head = 0;
    if (head = ReadHead(packet, error); head == kPacketHeadSize) {
      const uint32_t length = packet.DataLength();
      if (length > kMaxReply)
        throw InvalidTokenException(__LINE__, Format("cmd packet too long. ( [%d] data len[%u] > [%u])", packet.type, length, static_cast<unsigned>(kMaxReply)), LastError());
      if (length + 1 > reply_.size()) reply_.assign(length + 1, 0);
      packet.data = reply_.data();
    }
    size_t data = 0;
    if (head == kPacketHeadSize && packet.DataLength() > 0) data = ReceiveAll(reply_.data(), packet.DataLength(), error);
    if (head == kPacketHeadSize && head + data == packet.length) return head + data;
    throw InvalidTokenException(__LINE__, Format("cmd packet data read error. [%ld] ( [%d] data len[%u/%u], packect len [%u/%u])", static_cast<long>(error), packet.type, static_cast<unsigned>(data), packet.DataLength(), static_cast<unsigned>(head + data), packet.length), error);
  } catch (const ulvoException& e) {
    throw WithMessage(e, "cmd read token " + e.message);
  } catch (...) {
    throw SockOSException(__LINE__, "Read token ", errno);
  }
}

void CCmdClientThread::Exchange(CMsgObject& message) {
  auto* text = static_cast<std::string*>(message.data);
  if (!text) throw PacketWriteException(__LINE__, name, 0);
  CVeyTTPacketV6 request(static_cast<uint32_t>(text->size() + kPacketHeadSize), kPacketCommand,
                         reinterpret_cast<uint8_t*>(text->data()));
  if (WritePacket(request) == 0) throw PacketWriteException(__LINE__, name, LastError());
  std::fill(reply_.begin(), reply_.end(), 0);
  CVeyTTPacketV6 reply(static_cast<uint32_t>(reply_.size() + kPacketHeadSize), kPacketCommand, reply_.data());
  int error = 0;
  if (ReadPacket(reply, error) <= kPacketHeadSize) throw PacketNoReturnException(__LINE__, name, error);
  reply_[reply.DataLength()] = 0;
  *text = reinterpret_cast<const char*>(reply_.data());  // up to the first zero byte
  Post("SIO", 1029, text);
}

// ---- recording-data connection ----

CPkvdClientThread::CPkvdClientThread(CZeloThreadManager* manager)
    : CSockClientThread(&handlerObject, "PKVDSock", manager),
      handlerObject(manager) {
  handlerObject.thread = this;
}

void CPkvdClientThread::Exchange(CMsgObject& message) {
  auto* record = static_cast<ZeloBdpParam*>(message.data);
  if (!record || record->requestLength > record->bufferSize) throw PacketWriteException(__LINE__, name, 0);
  CVeyTTPacketV6 request(record->requestLength + kPacketHeadSize, kPacketDataRequest, record->buffer);
  if (WritePacket(request) == 0) throw PacketWriteException(__LINE__, name, LastError());
  CVeyTTPacketV6 reply(record->bufferSize + kPacketHeadSize, kPacketDataReply, record->buffer);
  int error = 0;
  if (ReadHead(reply, error) != kPacketHeadSize) throw PacketNoReturnException(__LINE__, name, error);
  size_t received;
  if (reply.DataLength() > record->bufferSize) {
    // The rest of the reply stays in the connection for the continued reads.
    received = Wrapped("Read token ", [&] { return ReceiveAll(record->buffer, record->bufferSize, error); });
    if (received < record->bufferSize)
      throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", reply.type, static_cast<unsigned>(received), record->bufferSize), error);
  } else {
    received = ReadData(reply, error);
  }
  if (received == 0) throw PacketNoReturnException(__LINE__, name, error);
  record->receivedLength = static_cast<uint32_t>(received);
  Post("SIO", 1029, record);
}

void CPkvdClientThread::ReadMore(CMsgObject& message) {
  auto* record = static_cast<ZeloBdpParam*>(message.data);
  if (!record) throw PacketNoReturnException(__LINE__, name, 0);
  const uint32_t want = std::min(record->bufferSize, record->requestLength);
  int error = 0;
  const size_t received = want == 0 ? 0 : Wrapped("Read token ", [&] { return ReceiveAll(record->buffer, want, error); });
  if (received == 0) throw PacketNoReturnException(__LINE__, name, error);
  if (received < want)
    throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", 3, static_cast<unsigned>(received), want), error);
  record->receivedLength = static_cast<uint32_t>(received);
  Post("SIO", 1029, record);
}

void CPkvdClientThread::Stream(CMsgObject& message) {
  auto* stream = static_cast<ZeloBdpStream*>(message.data);
  if (!stream || !stream->file || !stream->buffer || !stream->buffer->buffer || stream->buffer->bufferSize == 0)
    throw PacketWriteException(__LINE__, name, 0);
  uint8_t* const buffer = stream->buffer->buffer;
  const uint32_t capacity = stream->buffer->bufferSize;

  int64_t received = 0;  // data bytes read (and, while no write failed, written)
  int32_t end = ZeloBdpStream::kComplete;
  // Progress goes to the channel now and then: after a slot's worth of bytes or a while.
  int64_t reported = 0;
  auto reportedAt = std::chrono::steady_clock::now();
  const auto progress = [&] {
    stream->received = received;
    if (received - reported < capacity && std::chrono::steady_clock::now() - reportedAt < kStreamProgressEvery) return;
    if (stream->progressPosted.exchange(true)) return;  // the last one is still on its way
    reported = received;
    reportedAt = std::chrono::steady_clock::now();
    Post("SIO", 1029, &stream->progress);
  };

  // Requests go out ahead of their replies, at most `window` at a time and no more than the
  // reply room takes at the largest reply seen so far, and only as many as the bytes still
  // missing need (one alone until the first reply tells how much the camera sends at a time):
  // the camera answers them in order, so one reply follows the other without waiting for the
  // next request to travel. Once half of the window has been answered, the rest goes in one send.
  const uint32_t window = std::clamp<uint32_t>(stream->requestsOut, 1, ZeloBdpStream::kMaxRequestsOut);
  constexpr size_t kRequestSize = kPacketHeadSize + 4;  // "PKVD" in a packet of type 2
  uint8_t requests[ZeloBdpStream::kMaxRequestsOut * kRequestSize];
  for (uint32_t i = 0; i < window; ++i) {
    CVeyTTPacketV6Head(kRequestSize, kPacketDataRequest).EncodeHead(requests + i * kRequestSize, true);
    std::memcpy(requests + i * kRequestSize + kPacketHeadSize, "PKVD", 4);
  }
  uint32_t out = 0;      // requests sent whose reply has not been taken yet
  uint32_t largest = 0;  // the most data bytes one reply has carried
  const auto wanted = [&](uint32_t n) {  // whether an n-th request may go out now
    if (n == 1) return true;
    return largest > 0 && received + int64_t{n - 1} * largest < stream->total &&
           uint64_t{n} * largest <= stream->replyRoom;
  };
  const auto sendRequests = [&] {
    if (out > window / 2) return;
    uint32_t more = 0;
    while (out + more < window && wanted(out + more + 1)) ++more;
    if (more == 0) return;
    const size_t size = more * kRequestSize;
    // Requests almost always fit the socket's buffer at once; otherwise the send waits.
    const ssize_t sent = ::send(SocketHandle(), requests, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    const size_t done = sent > 0 ? static_cast<size_t>(sent) : 0;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      throw PacketWriteException(__LINE__, name, platform::net::SocketErrorFromErrno(errno));
    if (done < size && Send(requests + done, size - done) != size - done)
      throw PacketWriteException(__LINE__, name, LastError());
    out += more;
  };

  // The head of the next reply is read together with the last bytes of the one before, when
  // that reply is due (a request for it is out).
  uint8_t nextHead[kPacketHeadSize];
  bool headRead = false;
  const auto takeHead = [&](CVeyTTPacketV6Head& reply) -> uint32_t {
    if (headRead) {
      headRead = false;
      Wrapped("Read token ", [&] { return CheckHead(nextHead, reply), 0; });
    } else {
      int error = 0;
      if (ReadHead(reply, error) != kPacketHeadSize) throw PacketNoReturnException(__LINE__, name, error);
    }
    --out;
    return reply.length - kPacketHeadSize;
  };
  // Reads `firstSize` bytes into `first` and `size` into `at` (either may be empty), and with
  // the reply's last piece the next reply's head.
  const auto readPiece = [&](uint8_t* first, uint32_t firstSize, uint8_t* at, uint32_t size, bool last,
                             const CVeyTTPacketV6Head& reply, uint32_t before) {
    iovec parts[3];
    int count = 0;
    if (firstSize > 0) parts[count++] = {first, firstSize};
    if (size > 0) parts[count++] = {at, size};
    const bool withHead = last && out > 0;
    if (withHead) parts[count++] = {nextHead, kPacketHeadSize};
    int error = 0;
    const size_t got = Wrapped("Read token ", [&] { return ReceiveParts(parts, count, error); });
    if (got < size_t{firstSize} + size)
      throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", reply.type, static_cast<unsigned>(before + got), static_cast<unsigned>(reply.length - kPacketHeadSize)), error);
    if (withHead && got < size_t{firstSize} + size + kPacketHeadSize) throw PacketNoReturnException(__LINE__, name, error);
    headRead = withHead;
  };
  // Reads and drops what is left of a reply.
  const auto drop = [&](uint32_t left, const CVeyTTPacketV6Head& reply, uint32_t before) {
    while (left > 0) {
      const uint32_t want = std::min(capacity, left);
      readPiece(nullptr, 0, buffer, want, want == left, reply, before);
      before += want;
      left -= want;
    }
  };

  while (received < stream->total && end == ZeloBdpStream::kComplete) {
    if (stream->stop) {
      end = ZeloBdpStream::kStopped;
      break;
    }
    sendRequests();
    CVeyTTPacketV6Head reply(kPacketHeadSize, kPacketDataReply);
    const uint32_t length = takeHead(reply);
    if (length == 0) throw PacketNoReturnException(__LINE__, name, 0);
    // The reply's tag and announced data length, read with the first piece of its data.
    uint8_t tag[8];
    const uint32_t tagBytes = std::min<uint32_t>(length, sizeof tag);
    uint32_t left = length - tagBytes;
    uint32_t want = std::min(capacity, left);
    readPiece(tag, tagBytes, buffer, want, want == left, reply, 0);
    left -= want;
    const BdpReplyHead head = ParseBdpReplyHead(tag, tagBytes, length);
    if (head.kind == BdpReplyHead::kInconsistent)
      throw InvalidTokenException(__LINE__, Format("socket data read error. ( Type[%d] DataLen[%u/%u]", reply.type, length - tagBytes, GetBE32(tag + 4)), 0);
    if (head.kind == BdpReplyHead::kForeign) {
      drop(left, reply, length - left);  // not recorded data: dropped, the next request goes
      continue;
    }
    if (head.kind == BdpReplyHead::kEmpty) {
      drop(left, reply, length - left);
      end = ZeloBdpStream::kEmptyReply;
      break;
    }
    largest = std::max(largest, head.count);
    // The data in pieces of at most the buffer's size, each written while it is fresh in the
    // processor's caches.
    for (;;) {
      if (!stream->file->Write(buffer, want)) {
        stream->writeError = stream->file->Error() != 0 ? stream->file->Error() : EIO;
        end = ZeloBdpStream::kWriteFailed;
        drop(left, reply, length - left);  // the connection stays in step for CLOS
        break;
      }
      stream->check.Feed(buffer, want);
      received += want;
      if (left == 0) break;
      want = std::min(capacity, left);
      readPiece(nullptr, 0, buffer, want, want == left, reply, length - left);
      left -= want;
    }
    progress();
  }
  stream->received = received;
  // The replies of requests still out are read and dropped, so that the connection is in step
  // for CLOS: after a stop, an empty reply, a failed write, or a reply larger than those before.
  while (out > 0) {
    CVeyTTPacketV6Head reply(kPacketHeadSize, kPacketDataReply);
    drop(takeHead(reply), reply, 0);
  }
  stream->end.nStatus = end;
  stream->end.receivedLength = 0;
  Post("SIO", 1029, &stream->end);
}

// ---- live connection ----

CLiveClientThread::CLiveClientThread(CZeloThreadManager* manager)
    : CSockClientThread(&handlerObject, "LiveSock", manager),
      handlerObject(manager) {
  handlerObject.thread = this;
}

void CLiveClientThread::Exchange(CMsgObject& message) {
  auto* record = static_cast<ZeloBdpParam*>(message.data);
  if (!record || record->requestLength > record->bufferSize) throw PacketWriteException(__LINE__, name, 0);
  CVeyTTPacketV6 request(record->requestLength + kPacketHeadSize, kPacketLiveRequest, record->buffer);
  if (WritePacket(request) == 0) throw PacketWriteException(__LINE__, name, LastError());
  CVeyTTPacketV6 reply(record->bufferSize + kPacketHeadSize, kPacketLiveReply, record->buffer);
  int error = 0;
  if (ReadPacket(reply, error) < kPacketHeadSize + 1) throw PacketNoReturnException(__LINE__, name, error);
  record->receivedLength = reply.DataLength();
  Post("SIO", 1029, record);
}

}  // namespace zelov56
