#include "platform/net/SyncSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/net/SocketErrors.h"

namespace platform::net {

namespace {

constexpr int kSliceMs = 50;  // longest single wait, so that a stop is seen quickly

bool ResolveIPv4(const std::string& host, in_addr& out) {
  if (inet_pton(AF_INET, host.c_str(), &out) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return false;
  out = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
  freeaddrinfo(result);
  return true;
}

}  // namespace

uint64_t MonotonicMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

CSyncSocket::~CSyncSocket() {
  if (IsOpen()) Close(true);
}

bool CSyncSocket::Connect(uint16_t clientPort, const std::string& host, uint16_t serverPort) {
  (void)clientPort;  // named in texts only; never bound
  if (!IsOpen()) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      m_nLastError = SocketErrorFromErrno(errno);
      return false;
    }
    m_hSocket = fd;
  }
  in_addr address{};
  if (!ResolveIPv4(host, address)) {
    m_nLastError = WSAEINVAL;
    return false;
  }
  m_nPeerAddress = ntohl(address.s_addr);
  m_nPeerPort = serverPort;
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr = address;
  peer.sin_port = htons(serverPort);
  const int fd = m_hSocket.load();
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int error = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      const uint64_t deadline = MonotonicMs() + m_dwConnectTimeout;
      error = ETIMEDOUT;
      while (!StopRequested()) {
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, kSliceMs);
        if (r > 0) {
          socklen_t length = sizeof error;
          if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
          break;
        }
        if (r < 0 && errno != EINTR) {
          error = errno;
          break;
        }
        if (MonotonicMs() >= deadline) break;
      }
    }
  }
  fcntl(fd, F_SETFL, flags);
  if (error != 0) {
    m_nLastError = SocketErrorFromErrno(error);
    return false;
  }
  m_nLastError = 0;
  return true;
}

void CSyncSocket::Close(bool shutdownFirst) {
  std::lock_guard guard(m_closeLock);
  const int fd = m_hSocket.exchange(-1);
  if (fd < 0) return;
  if (shutdownFirst) ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

int CSyncSocket::SetOption(int level, int name, int32_t value) {
  const int fd = m_hSocket.load();
  int r;
  if (level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO)) {
    timeval tv{};
    tv.tv_sec = value / 1000;
    tv.tv_usec = (value % 1000) * 1000;
    r = ::setsockopt(fd, level, name, &tv, sizeof tv);
  } else {
    r = ::setsockopt(fd, level, name, &value, sizeof value);
  }
  if (r != 0) {
    m_nLastError = SocketErrorFromErrno(errno);
    return SOCKET_ERROR;
  }
  return 0;
}

int CReadWriteSocket::WaitReady(short events, uint64_t deadline, int& error) {
  for (;;) {
    if (m_bStop.load()) return 0;
    const int fd = m_hSocket.load();
    if (fd < 0) {
      error = WSAENOTSOCK;
      return -1;
    }
    int slice = kSliceMs;
    if (deadline != 0) {
      const uint64_t now = MonotonicMs();
      if (now >= deadline) return 0;
      if (deadline - now < static_cast<uint64_t>(slice)) slice = static_cast<int>(deadline - now);
    }
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, slice);
    if (r > 0) return 1;  // readable, writable, hung up or failed: the transfer call tells which
    if (r < 0 && errno != EINTR) {
      error = SocketErrorFromErrno(errno);
      return -1;
    }
  }
}

size_t CReadWriteSocket::Receive(void* buffer, size_t size, int& error) {
  error = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t received = 0;
  // What the socket holds is taken at once; the wait (and its deadline) comes only when it
  // holds nothing, as between the tokens of a stream that is not yet there.
  uint64_t deadline = 0;
  bool waited = false;
  while (received < size) {
    if (m_bStop.load()) return received;
    const int fd = m_hSocket.load();
    if (fd < 0) {
      error = WSAENOTSOCK;
      return 0;
    }
    const ssize_t n = ::recv(fd, bytes + received, size - received, MSG_DONTWAIT);
    if (n > 0) {
      received += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return received;  // the peer closed the connection
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      // The socket gives a pending error once (after a reset a second read finds the end).
      error = SocketErrorFromErrno(errno);
      return 0;
    }
    if (!waited) {
      OnReceiveWait();
      deadline = m_dwRecvTimeout == kNoTimeout ? 0 : MonotonicMs() + m_dwRecvTimeout + (m_dwRecvTimeout == 0);
      waited = true;
    }
    const int ready = WaitReady(POLLIN, deadline, error);
    if (ready < 0) return 0;
    if (ready == 0) return received;
  }
  return received;
}

size_t CReadWriteSocket::ReceiveSome(void* buffer, size_t size, int& error) {
  error = 0;
  if (size == 0) return 0;
  const uint64_t deadline =
      m_dwRecvTimeout == kNoTimeout ? 0 : MonotonicMs() + m_dwRecvTimeout + (m_dwRecvTimeout == 0);
  for (;;) {
    const int ready = WaitReady(POLLIN, deadline, error);
    if (ready <= 0) return 0;
    const ssize_t n = ::recv(m_hSocket.load(), buffer, size, MSG_DONTWAIT);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EAGAIN && errno != EINTR) {
      error = SocketErrorFromErrno(errno);
      return 0;
    }
  }
}

size_t CReadWriteSocket::Send(const void* buffer, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // A peer that stops reading ends the send after the socket's send time-out (SO_SNDTIMEO), or
  // kDefaultSendTimeoutMs when the socket has none. The time runs from the first wait for the
  // socket and again after each accepted piece, so a slow peer that keeps reading is never cut
  // off; a send the socket takes at once neither waits nor looks the time-out up.
  uint64_t limit = 0;
  uint64_t deadline = 0;
  size_t sent = 0;
  while (sent < size) {
    if (m_bStop.load()) return 0;
    const int fd = m_hSocket.load();
    if (fd < 0) {
      m_nLastError = WSAENOTSOCK;
      return 0;
    }
    const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      deadline = 0;
      continue;
    }
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      // The first failure is the one to report (after a reset a second send finds a broken pipe).
      m_nLastError = SocketErrorFromErrno(errno);
      return 0;
    }
    if (limit == 0) {
      uint32_t limitMs = kDefaultSendTimeoutMs;
      timeval tv{};
      socklen_t length = sizeof tv;
      if (::getsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, &length) == 0 && (tv.tv_sec != 0 || tv.tv_usec != 0))
        limitMs = static_cast<uint32_t>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
      limit = limitMs + (limitMs == 0);
    }
    if (deadline == 0) deadline = MonotonicMs() + limit;
    int error = 0;
    const int ready = WaitReady(POLLOUT, deadline, error);
    if (ready <= 0) {
      if (error != 0)
        m_nLastError = error;
      else if (!m_bStop.load())
        m_nLastError = WSAETIMEDOUT;
      return 0;
    }
  }
  return size;
}

void CReadWriteSocket::Abort() {
  m_bStop = true;
  std::lock_guard guard(m_closeLock);
  const int fd = m_hSocket.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace platform::net
