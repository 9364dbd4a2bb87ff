#include "telgar/TcpCtrl.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "telgar/TelgarSettings.h"
#include "telgar/src/IpAddressText.h"

namespace telgar {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits for `events` on the socket or for the abort event, at most until `deadline`:
// 1 ready, 0 time-out, -1 aborted, -2 failed.
int WaitSocket(int sock, short events, int abortFd, int64_t deadline) {
  for (;;) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) return 0;
    pollfd p[2] = {{sock, events, 0}, {abortFd, POLLIN, 0}};
    const int r = ::poll(p, 2, static_cast<int>(left));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -2;
    }
    if (r == 0) return 0;
    if (p[1].revents) return -1;
    if (p[0].revents & POLLNVAL) return -2;
    return 1;  // ready, or an error the next call reports
  }
}

// The failures of a connection that no answer can follow (a time-out or an abort is not one).
bool IsConnectionFailure(int code) {
  return code == TcpCodes::kConnect || code == TcpCodes::kSend || code == TcpCodes::kReceive ||
         code == TcpCodes::kReceiveCompletion;
}

}  // namespace

struct CTcpCtrl::Exchange {
  int sock = -1;
  int abortFd = -1;
  int timeoutMs = kDefaultTimeoutMs;
  uint32_t address = 0;
  int port = kCameraPort;
  std::array<char, 64> small{};  // the telegram, when it fits (it always does for requests)
  std::vector<char> large;
  const char* data = nullptr;
  int length = 0;
  char buffer[kChunkBytes];
};

CTcpCtrl::CTcpCtrl() : srcPort_(kCameraPort), dstPort_(kCameraPort) {
  const std::string address = DefaultDstAddress();
  address.copy(dstAddr_, sizeof dstAddr_ - 1);
  request_.reserve(64);
}

CTcpCtrl::~CTcpCtrl() { StopThread(); }

bool CTcpCtrl::tcpIsRunning() const {
  std::lock_guard guard(lock_);
  return running_;
}

int CTcpCtrl::tcpSetupError() const {
  std::lock_guard guard(lock_);
  return setupError_;
}

int CTcpCtrl::tcpLastExchangeError() const {
  std::lock_guard guard(lock_);
  return exchangeError_;
}

int CTcpCtrl::tcpInitProc() {
  StopThread();
  std::lock_guard guard(lock_);
  running_ = true;
  pending_ = false;
  setupError_ = 0;
  try {
    thread_ = std::thread(&CTcpCtrl::tcpClientThread, this);
  } catch (const std::system_error&) {
    running_ = false;
    return TcpCodes::kThread;
  }
  started_ = true;
  return 0;
}

int CTcpCtrl::tcpDestroyProc() {
  StopThread();
  return 0;
}

void CTcpCtrl::StopThread() {
  {
    std::lock_guard guard(lock_);
    started_ = false;
    running_ = false;
    pending_ = false;
    abortRequested_ = true;
    if (abortFd_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(abortFd_, &one, sizeof one);
    }
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int CTcpCtrl::tcpCheckIpAddress(char* text, int size) {
  switch (detail::CheckAddressText(text, size)) {
    case detail::AddressCheck::Ok: return 0;
    case detail::AddressCheck::Refused: return TcpCodes::kRefused;
    default: return TcpCodes::kMalformed;
  }
}

int CTcpCtrl::tcpCheckPort(int port) {
  return static_cast<unsigned>(port) > 65535u ? TcpCodes::kPort : 0;
}

int CTcpCtrl::tcpSetDstIpAddr(char* text, int size) {
  if (!text || size <= 0) return TcpCodes::kArgument;
  const int check = tcpCheckIpAddress(text, size);
  if (check != 0) return check;
  std::lock_guard guard(lock_);
  std::memset(dstAddr_, 0, sizeof dstAddr_);
  std::memcpy(dstAddr_, text, strnlen(text, static_cast<size_t>(size)));  // 15 at most, checked
  return 0;
}

int CTcpCtrl::tcpGetDstIpAddr(char* buffer, int size) {
  if (!buffer || size <= 0) return TcpCodes::kArgument;
  std::lock_guard guard(lock_);
  const size_t need = std::strlen(dstAddr_) + 1;
  if (need > static_cast<size_t>(size)) return TcpCodes::kArgument;
  std::memcpy(buffer, dstAddr_, need);
  return 0;
}

int CTcpCtrl::tcpSetDstRecvPort(int port) {
  if (tcpCheckPort(port) != 0) return TcpCodes::kPort;
  std::lock_guard guard(lock_);
  dstPort_ = port;
  return 0;
}

int CTcpCtrl::tcpGetDstRecvPort(int* port) {
  if (!port) return TcpCodes::kArgument;
  std::lock_guard guard(lock_);
  *port = dstPort_;
  return 0;
}

int CTcpCtrl::tcpSetSrcRecvPort(int port) {
  if (tcpCheckPort(port) != 0) return TcpCodes::kPort;
  std::lock_guard guard(lock_);
  srcPort_ = port;
  return 0;
}

int CTcpCtrl::tcpGetSrcRecvPort(int* port) {
  if (!port) return TcpCodes::kArgument;
  std::lock_guard guard(lock_);
  *port = srcPort_;
  return 0;
}

int CTcpCtrl::tcpRequestEvent(const char* data, int length, int timeout) {
  if (!data || length <= 0) return TcpCodes::kArgument;
  {
    std::lock_guard guard(lock_);
    if (!started_ || !running_) return TcpCodes::kNotStarted;
    if (timeout < 1 || timeout > static_cast<int>(kMaxResponseTimeoutMs)) return TcpCodes::kArgument;
    timeoutMs_ = timeout;
    request_.assign(data, data + length);
    pending_ = true;
  }
  wake_.notify_all();
  return 0;
}

int CTcpCtrl::tcpSetNextRequestPause(int ms) {
  if (ms < 0 || ms > kNextRequestPauseMs) return TcpCodes::kArgument;
  std::lock_guard guard(lock_);
  nextRequestPauseMs_ = ms;
  return 0;
}

int CTcpCtrl::tcpResetConnect() {
  std::unique_lock guard(lock_);
  if (pending_) {
    pending_ = false;  // not taken yet: nothing was sent
    return 0;
  }
  if (!inExchange_) return TcpCodes::kArgument;
  abortRequested_ = true;
  if (abortFd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(abortFd_, &one, sizeof one);
  }
  wake_.wait_for(guard, std::chrono::milliseconds(kAbortWaitMs), [this] { return !inExchange_; });
  return 0;
}

void CTcpCtrl::tcpClientThread() {
  Exchange x;
  for (;;) {
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [this] { return pending_ || !running_; });
      if (!running_) return;
      pending_ = false;
      abortRequested_ = false;
      inExchange_ = true;
      exchangeError_ = 0;
      x.timeoutMs = timeoutMs_;
      x.port = dstPort_;
      inet_pton(AF_INET, dstAddr_, &x.address);
      x.address = ntohl(x.address);
      if (request_.size() <= x.small.size()) {
        std::memcpy(x.small.data(), request_.data(), request_.size());
        x.data = x.small.data();
      } else {
        x.large = request_;
        x.data = x.large.data();
      }
      x.length = static_cast<int>(request_.size());
    }

    const int setup = tcpCreateSocket(x);
    if (setup != 0) {
      // Without a socket no exchange can run: the thread ends and says why, and the next
      // start runs a new one.
      {
        std::lock_guard guard(lock_);
        setupError_ = setup;
        exchangeError_ = setup;
        running_ = false;
        inExchange_ = false;
      }
      wake_.notify_all();
      tcpOnSetupFailed(setup);
      return;
    }
    bool aborted;
    {
      std::lock_guard guard(lock_);
      abortFd_ = x.abortFd;
      aborted = abortRequested_;
    }
    int result = aborted ? TcpCodes::kConnectAborted : tcpConnectSocket(x);
    if (result == 0) result = tcpSendData(x);
    if (result == 0) result = tcpRecvData(x);
    std::this_thread::sleep_for(std::chrono::milliseconds(kClosePauseMs));
    {
      std::lock_guard guard(lock_);
      abortFd_ = -1;
      aborted = abortRequested_;
    }
    tcpCloseSocket(x);
    // A connection that failed is told at once: its requester would otherwise wait its whole
    // response time-out for an answer that cannot come.
    if (!aborted && IsConnectionFailure(result)) tcpOnExchangeFailed(result);
    {
      std::lock_guard guard(lock_);
      exchangeError_ = result;
      inExchange_ = false;
    }
    wake_.notify_all();
    std::unique_lock guard(lock_);
    wake_.wait_for(guard, std::chrono::milliseconds(nextRequestPauseMs_), [this] { return !running_; });
    if (!running_) return;
  }
}

int CTcpCtrl::tcpCreateSocket(Exchange& x) {
  x.abortFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (x.abortFd < 0) return TcpCodes::kEvent;
  x.sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int result = 0;
  if (x.sock < 0) {
    result = TcpCodes::kSocket;
  } else {
    const int size = kChunkBytes;
    if (::setsockopt(x.sock, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0) result = TcpCodes::kOption;
  }
  if (result != 0) {
    if (x.sock >= 0) ::close(x.sock);
    ::close(x.abortFd);
    x.sock = x.abortFd = -1;
  }
  return result;
}

int CTcpCtrl::tcpConnectSocket(Exchange& x) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(x.port));
  to.sin_addr.s_addr = htonl(x.address);
  if (::connect(x.sock, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return 0;
  if (errno != EINPROGRESS) return TcpCodes::kConnect;
  const int ready = WaitSocket(x.sock, POLLOUT, x.abortFd, NowMs() + x.timeoutMs);
  if (ready == 0) return TcpCodes::kConnectTimeout;
  if (ready < 0) return TcpCodes::kConnectAborted;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(x.sock, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
    return TcpCodes::kConnect;
  return 0;
}

int CTcpCtrl::tcpSendData(Exchange& x) {
  int done = 0;
  const int64_t deadline = NowMs() + x.timeoutMs;
  while (done < x.length) {
    const ssize_t n = ::send(x.sock, x.data + done, static_cast<size_t>(x.length - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return TcpCodes::kSend;
    if (WaitSocket(x.sock, POLLOUT, x.abortFd, deadline) != 1) return TcpCodes::kSend;
  }
  return 0;
}

int CTcpCtrl::tcpRecvData(Exchange& x) {
  for (;;) {
    const int ready = WaitSocket(x.sock, POLLIN, x.abortFd, NowMs() + x.timeoutMs);
    if (ready == 0) return TcpCodes::kReceiveTimeout;
    if (ready < 0) return TcpCodes::kReceiveAborted;
    const ssize_t n = ::recv(x.sock, x.buffer, sizeof x.buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return TcpCodes::kReceive;
    }
    if (n == 0) return TcpCodes::kReceive;  // the camera closed the connection before its answer ended
    if (tcpOnRecvEvent(x.buffer, static_cast<int>(n)) != TcpCodes::kWantMore) return 0;
  }
}

void CTcpCtrl::tcpCloseSocket(Exchange& x) {
  if (x.sock >= 0) {
    ::shutdown(x.sock, SHUT_RDWR);
    const linger reset{1, 0};  // the close resets the connection
    ::setsockopt(x.sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(x.sock);
  }
  if (x.abortFd >= 0) ::close(x.abortFd);
  x.sock = x.abortFd = -1;
}

}  // namespace telgar
