#include "zeloax3/SIO/TokenSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "zeloax3/SIO/SockErrors.h"

namespace zeloax3 {

const TokenReadTexts kDataReadTexts = {
    "Read token header TagCheck error.",     "Read token header LengthCheck error.",
    "Read token header ValidLenCheck error.", "Read token header TokenTypeCheck error.",
    "Read token header payload exceeds the buffer.", "Read token ", "Reead token ",
};

CTokenSocket::CTokenSocket(std::uint32_t eventMask, const TokenReadTexts& texts)
    : eventMask(eventMask), texts_(texts) {}

CTokenSocket::~CTokenSocket() { CloseConnection(); }

CTokenSocket::ConnectStep CTokenSocket::OpenConnection(std::uint16_t localPort,
                                                       const std::string& host,
                                                       std::uint16_t port, int& error) {
  error = 0;
  socketEvent.Stop();
  if (!Connect(localPort, host, port)) {
    error = LastError();
    return ConnectStep::Connect;
  }
  const struct {
    int level, option;
    std::int32_t value;
    ConnectStep step;
  } options[] = {{SOL_SOCKET, SO_RCVTIMEO, rcvTimeoutOption, ConnectStep::RcvTimeout},
                 {SOL_SOCKET, SO_KEEPALIVE, keepAliveOption, ConnectStep::KeepAlive},
                 {IPPROTO_TCP, TCP_NODELAY, noDelayOption, ConnectStep::NoDelay}};
  for (const auto& o : options) {
    if (SetOption(o.level, o.option, o.value) != 0) {
      error = LastError();
      return o.step;
    }
  }
  if (!socketEvent.Start(SocketHandle(), eventMask)) {
    error = errno;
    return ConnectStep::Event;
  }
  return ConnectStep::None;
}

void CTokenSocket::CloseConnection() {
  socketEvent.Stop();
  if (IsOpen()) Close(true);
}

std::size_t CTokenSocket::WriteToken(const v3link::CToken& token) {
  // An answer to this token is reported when it arrives. Armed before the token goes out: armed
  // after it, an answer already reported and not yet read would be reported a second time, and
  // that second report's read would wait for a token that never comes.
  socketEvent.RearmRead();
  const std::size_t head = Send(token.head.Bytes(), token.head.HeadLength());
  if (head == 0) throw SockOSException(__LINE__, "Write token header ", LastError());
  std::size_t payload = 0;
  if (token.data != nullptr && token.dataLength != 0) {
    payload = Send(token.data, token.dataLength);
    if (payload == 0) throw SockOSException(__LINE__, "Write token ", LastError());
  }
  return head + payload;
}

CTokenSocket::ReadResult CTokenSocket::ReadToken(v3link::CToken& token, std::uint32_t capacity,
                                                 std::size_t& bytes) {
  bytes = 0;
  int error = 0;
  const std::size_t head = Receive(token.head.Bytes(), v3link::kTokenHeadSize, error);
  if (error != 0) throw SockOSException(__LINE__, texts_.osText, error);
  if (head < v3link::kTokenHeadSize) {
    if (Stopped()) {
      bytes = head;
      return ReadResult::CutShort;
    }
    throw InvalidTokenException(__LINE__, std::string(texts_.prefix) + "data receive timeouted.");
  }
  std::uint32_t payload = 0;
  try {
    payload = token.head.CheckReceived(capacity);
  } catch (const v3link::CTokenHead::XTagCheck&) {
    throw InvalidTokenException(__LINE__, texts_.tag);
  } catch (const v3link::CTokenHead::XLengthCheck&) {
    throw InvalidTokenException(__LINE__, texts_.length);
  } catch (const v3link::CTokenHead::XValidLenCheck&) {
    throw InvalidTokenException(__LINE__, texts_.validLen);
  } catch (const v3link::CTokenHead::XTokenTypeCheck&) {
    throw InvalidTokenException(__LINE__, texts_.type);
  } catch (const v3link::CTokenHead::XCapacityCheck&) {
    throw InvalidTokenException(__LINE__, texts_.capacity);
  }
  std::size_t body = 0;
  if (payload != 0) {
    body = Receive(token.data, payload, error);
    if (error != 0) throw SockOSException(__LINE__, texts_.osText, error);
    if (body < payload) {
      if (Stopped()) {
        bytes = head + body;
        return ReadResult::CutShort;
      }
      throw InvalidTokenException(__LINE__,
                                  std::string(texts_.prefix) + "data receive timeouted.");
    }
  }
  socketEvent.RearmRead();
  bytes = head + body;
  return ReadResult::Complete;
}

std::uint32_t CTokenSocket::TakeSocketEvents() {
  std::uint32_t events = socketEvent.TakeEvents();
  if (Stopped()) events &= ~kFdClose;
  return events;
}

}  // namespace zeloax3
