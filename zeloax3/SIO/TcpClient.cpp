#include "zeloax3/SIO/TcpClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

namespace zeloax3 {

int CTcpClient::Connect(std::uint16_t localPort, const std::string& host, std::uint16_t port) {
  m_nPeerAddress = kNoPeerAddress;
  m_nPeerPort = 0;
  return CReadWriteSocket::Connect(localPort, host, port) ? 1 : 0;
}

std::size_t CTcpClient::Receive(void* buffer, std::size_t count) {
  int error = 0;
  return CReadWriteSocket::Receive(buffer, count, error);
}

CTcpClient& CTcpClient::Attach(int socket) {
  CloseIfOpen();
  m_hSocket = socket;
  return *this;
}

int CTcpClient::Close(bool shutdownFirst) {
  std::lock_guard guard(m_closeLock);
  const int fd = m_hSocket.exchange(-1);
  if (fd < 0) return -1;
  if (shutdownFirst) ::shutdown(fd, SHUT_RDWR);
  return ::close(fd);
}

int CTcpClient::CloseIfOpen() { return IsOpen() ? Close(true) : 0; }

}  // namespace zeloax3
