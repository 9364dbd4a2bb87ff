#pragma once
// CTcpClient: the TCP client socket every socket thread of the control's TCP transport stands
// on (the control connection and the six data connections). It adds to the platform's socket
// the forms the transports use: a connect that forgets the last peer first, a receive that
// drops its error code, the adoption of a socket made elsewhere and closes that answer the
// system's result. No operation raises; failures are results and socket error codes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/SyncSocket.h"

namespace zeloax3 {

class CTcpClient : public platform::net::CReadWriteSocket {
 public:
  static constexpr std::uint32_t kNoPeerAddress = 0xFFFFFFFFu;

  CTcpClient() { m_nPeerAddress = kNoPeerAddress; }

  // 1 when connected, 0 otherwise (the socket error in LastError()). The peer address is all
  // bits set and the port 0 until a host has been resolved; a host that does not resolve
  // leaves them so, with WSAEINVAL. The local port is not bound.
  int Connect(std::uint16_t localPort, const std::string& host, std::uint16_t port);

  using CReadWriteSocket::Receive;
  // Receive without the error code.
  std::size_t Receive(void* buffer, std::size_t count);

  // Takes over an open socket (closing one it had first); the object.
  CTcpClient& Attach(int socket);
  // Shuts both directions down first when asked, closes the socket and marks it closed; the
  // system's close result (0, or -1 for a socket that was not open).
  int Close(bool shutdownFirst);
  // Close with the shut-down when a socket is open; 0 otherwise.
  int CloseIfOpen();
};

}  // namespace zeloax3
