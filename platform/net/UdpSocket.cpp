#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/net/SocketErrors.h"

namespace platform::net {

bool CUdpSocket::Open() {
  Close();
  m_hSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (m_hSocket < 0) {
    m_nLastError = SocketErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool CUdpSocket::Bind(uint32_t address, uint16_t port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(address);
  local.sin_port = htons(port);
  if (::bind(m_hSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    m_nLastError = SocketErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool CUdpSocket::EnableBroadcast(bool on) {
  const int value = on ? 1 : 0;
  if (::setsockopt(m_hSocket, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) != 0) {
    m_nLastError = SocketErrorFromErrno(errno);
    return false;
  }
  return true;
}

static bool SetTimeout(int fd, int option, uint32_t ms, int& error) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
    error = SocketErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool CUdpSocket::SetSendTimeout(uint32_t ms) {
  return SetTimeout(m_hSocket, SO_SNDTIMEO, ms, m_nLastError);
}

bool CUdpSocket::SetReceiveTimeout(uint32_t ms) {
  // A time-out of 0 would mean "wait for ever"; the shortest real wait stands for it.
  return SetTimeout(m_hSocket, SO_RCVTIMEO, ms == 0 ? 1 : ms, m_nLastError);
}

bool CUdpSocket::SendTo(uint32_t address, uint16_t port, const void* data, size_t size) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = htonl(address);
  peer.sin_port = htons(port);
  const ssize_t n =
      ::sendto(m_hSocket, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
  if (n < 0 || static_cast<size_t>(n) != size) {
    m_nLastError = n < 0 ? SocketErrorFromErrno(errno) : WSAEMSGSIZE;
    return false;
  }
  return true;
}

long CUdpSocket::ReceiveFrom(void* buffer, size_t size, uint32_t* fromAddress,
                             uint16_t* fromPort) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  for (;;) {
    const ssize_t n =
        ::recvfrom(m_hSocket, buffer, size, 0, reinterpret_cast<sockaddr*>(&peer), &length);
    if (n >= 0) {
      if (fromAddress) *fromAddress = ntohl(peer.sin_addr.s_addr);
      if (fromPort) *fromPort = ntohs(peer.sin_port);
      return static_cast<long>(n);
    }
    if (errno == EINTR) continue;
    m_nLastError = (errno == EAGAIN) ? WSAETIMEDOUT : SocketErrorFromErrno(errno);
    return -1;
  }
}

uint16_t CUdpSocket::LocalPort() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

void CUdpSocket::Close() {
  if (m_hSocket >= 0) ::close(m_hSocket);
  m_hSocket = -1;
}

std::string AddressText(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                (address >> 8) & 0xFF, address & 0xFF);
  return text;
}

bool ParseAddress(const std::string& text, uint32_t& address) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  address = ntohl(a.s_addr);
  return true;
}

}  // namespace platform::net
