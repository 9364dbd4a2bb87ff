#include "platform/net/IcmpEcho.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/net/SocketErrors.h"

namespace platform::net {

namespace {

// The name look-up found no address (the socket layer's number for it).
constexpr int kHostNotFound = 11001;
// Largest IPv4 datagram.
constexpr size_t kMaxDatagram = 65535;
constexpr size_t kMinIpHeader = 20;

bool SetSocketTimeout(int fd, int option, uint32_t ms, int& error) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
    error = SocketErrorFromErrno(errno);
    return false;
  }
  return true;
}

class SystemIcmpTransport final : public IcmpTransport {
 public:
  ~SystemIcmpTransport() override { Close(); }

  int Open(uint32_t receiveTimeoutMs, uint32_t sendTimeoutMs, int& stage) override {
    Close();
    int error = 0;
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    pingSocket_ = fd_ >= 0;
    if (pingSocket_ && !BindPingSocket(error)) {
      Close();
      stage = kIcmpStageSocket;
      return error;
    }
    if (fd_ < 0) fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd_ < 0) {
      stage = kIcmpStageSocket;
      return SocketErrorFromErrno(errno);
    }
    if (!SetSocketTimeout(fd_, SO_RCVTIMEO, receiveTimeoutMs, error)) {
      Close();
      stage = kIcmpStageReceiveTimeout;
      return error;
    }
    if (!SetSocketTimeout(fd_, SO_SNDTIMEO, sendTimeoutMs, error)) {
      Close();
      stage = kIcmpStageSendTimeout;
      return error;
    }
    buffer_.resize(kMaxDatagram);
    return 0;
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  bool IsOpen() const override { return fd_ >= 0; }

  uint16_t WireIdentifier(uint16_t requested) const override {
    // The kernel writes the socket's identifier in network byte order.
    return pingSocket_ ? htons(localIdentifier_) : requested;
  }

  int SendTo(const uint8_t* message, size_t length, uint32_t address, int& error) override {
    if (fd_ < 0) {
      error = WSAENOTSOCK;
      return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    const ssize_t sent =
        ::sendto(fd_, message, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0) {
      error = SocketErrorFromErrno(errno);
      return -1;
    }
    return static_cast<int>(sent);
  }

  int SetHopLimit(uint8_t hops) override {
    if (fd_ < 0) return WSAENOTSOCK;
    // -1 puts the socket back to the system's default time to live.
    const int ttl = hops == kSystemHopLimit ? -1 : hops;
    if (::setsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0) return SocketErrorFromErrno(errno);
    return 0;
  }

  int HopLimit() const override {
    if (fd_ < 0) return -1;
    int ttl = 0;
    socklen_t length = sizeof ttl;
    if (::getsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, &length) != 0) return -1;
    return ttl;
  }

  int Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs, uint32_t& source,
              int& error) override {
    if (fd_ < 0) {
      error = WSAENOTSOCK;
      return -1;
    }
    pollfd p{fd_, POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&p, 1, timeoutMs > 0x7fffffffu ? -1 : static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
      error = SocketErrorFromErrno(errno);
      return -1;
    }
    if (ready == 0) {
      error = WSAETIMEDOUT;
      return -1;
    }
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) {
      error = SocketErrorFromErrno(errno == EAGAIN ? ETIMEDOUT : errno);
      return -1;
    }
    source = from.sin_addr.s_addr;
    size_t start = 0;
    size_t length = static_cast<size_t>(got);
    // A raw socket hands over the IP header too.
    if (!pingSocket_) IcmpMessageOfDatagram(buffer_.data(), static_cast<size_t>(got), start, length);
    const size_t kept = length < capacity ? length : capacity;
    if (kept > 0) std::memcpy(buffer, buffer_.data() + start, kept);
    return static_cast<int>(kept);
  }

 private:
  bool BindPingSocket(int& error) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    socklen_t length = sizeof local;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
      error = SocketErrorFromErrno(errno);
      return false;
    }
    localIdentifier_ = ntohs(local.sin_port);
    return true;
  }

  int fd_ = -1;
  bool pingSocket_ = false;
  uint16_t localIdentifier_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<IcmpTransport> CreateSystemIcmpTransport() {
  return std::make_unique<SystemIcmpTransport>();
}

void IcmpMessageOfDatagram(const uint8_t* datagram, size_t length, size_t& offset, size_t& messageLength) {
  const size_t headerLength = length == 0 ? 0 : static_cast<size_t>(datagram[0] & 0x0f) * 4;
  if (headerLength < kMinIpHeader || headerLength > length) {
    offset = length;  // not even a whole IP header: nothing of an ICMP message
    messageLength = 0;
    return;
  }
  offset = headerLength;
  messageLength = length - headerLength;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 1 < length; i += 2) {
    uint16_t word;
    std::memcpy(&word, data + i, 2);
    sum += word;
  }
  if (i < length) sum += data[i];
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

bool ResolveIPv4(const std::string& host, uint32_t& address, int& error) {
  in_addr dotted{};
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    address = dotted.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || !found) {
    error = rc == EAI_SYSTEM ? SocketErrorFromErrno(errno) : kHostNotFound;
    if (found) ::freeaddrinfo(found);
    return false;
  }
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return true;
}

}  // namespace platform::net
