#pragma once
// A TCP connection that carries token frames, shared by the six socket threads and the
// control-connection thread: the connect sequence (connect, receive time-out, keep-alive,
// no delay, the network-event watcher), writing one token and reading one token with the head
// checks and the bounds of the buffer it is read into.
//
// A read cut short because the abort flag was set (the transport ends the connection) counts as
// complete: the caller hands on what arrived, so that the request comes back to its channel.

#include <cstdint>
#include <string>

#include "v3link/Token.h"
#include "zeloax3/SIO/SocketEvent.h"
#include "zeloax3/SIO/TcpClient.h"

namespace zeloax3 {

// The texts of the read failures (the data threads and the control connection word them
// differently).
struct TokenReadTexts {
  const char* tag;
  const char* length;
  const char* validLen;
  const char* type;
  const char* capacity;
  const char* prefix;   // put before the message of an error raised inside the read
  const char* osText;   // the text of an unexpected failure
};

class CTokenSocket : public CTcpClient {
 public:
  enum class ConnectStep { None, Connect, RcvTimeout, KeepAlive, NoDelay, Event };
  enum class ReadResult { Complete, CutShort };

  CTokenSocket(std::uint32_t eventMask, const TokenReadTexts& texts);
  ~CTokenSocket() override;

  // The connect sequence; the step that failed (None on success) with the socket error in
  // `error`. Without success the socket is left for Close.
  ConnectStep OpenConnection(std::uint16_t localPort, const std::string& host,
                             std::uint16_t port, int& error);
  // Stops the event watcher and closes the socket (shut down in both directions first).
  void CloseConnection();
  // Head, then payload; the bytes sent. Throws SockOSException ("Write token header ",
  // "Write token ").
  std::size_t WriteToken(const v3link::CToken& token);
  // One token into the token's head and at most `capacity` payload bytes at token.data:
  // Complete with the bytes read, or CutShort with the bytes that came before the abort flag
  // ended the read (fewer than a head: the head was not checked). Throws InvalidTokenException
  // (head checks, a payload beyond `capacity`, a short read) or SockOSException.
  ReadResult ReadToken(v3link::CToken& token, std::uint32_t capacity, std::size_t& bytes);
  // The network events noticed (kFdRead, kFdClose). A close seen after the abort flag was set
  // is the transport's own doing and is not reported.
  std::uint32_t TakeSocketEvents();

  CSocketEvent socketEvent;
  std::int32_t rcvTimeoutOption = 5000;
  std::int32_t keepAliveOption = 1;
  std::int32_t noDelayOption = 1;
  std::uint32_t eventMask;

 private:
  TokenReadTexts texts_;
};

// The texts of the data threads.
extern const TokenReadTexts kDataReadTexts;

}  // namespace zeloax3
