#include "telgar/UdpCtrl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "telgar/TelgarSettings.h"
#include "telgar/src/IpAddressText.h"

namespace telgar {

CUdpCtrl::CUdpCtrl() : srcPort_(kCameraPort), dstPort_(kCameraPort) {
  const std::string address = DefaultDstAddress();
  address.copy(dstAddr_, sizeof dstAddr_ - 1);
  uint32_t value = 0;
  char copy[16] = {};
  address.copy(copy, sizeof copy - 1);
  if (detail::CheckAddressText(copy, sizeof copy, &value) == detail::AddressCheck::Ok)
    dstAddress_ = value;
}

CUdpCtrl::~CUdpCtrl() { udpStopRecvData(); }

int CUdpCtrl::udpCheckIpAddress(char* text, int size) {
  switch (detail::CheckAddressText(text, size)) {
    case detail::AddressCheck::Ok: return 0;
    case detail::AddressCheck::Refused: return UdpCodes::kRefused;
    default: return UdpCodes::kMalformed;
  }
}

int CUdpCtrl::udpCheckPort(int port) { return port < 1 || port > 65535 ? UdpCodes::kPort : 0; }

int CUdpCtrl::udpSetDstIpAddr(char* text, int size) {
  if (!text || size <= 0) return UdpCodes::kArgument;
  uint32_t value = 0;
  switch (detail::CheckAddressText(text, size, &value)) {
    case detail::AddressCheck::Ok: break;
    case detail::AddressCheck::Refused: return UdpCodes::kRefused;
    default: return UdpCodes::kMalformed;
  }
  std::lock_guard guard(lock_);
  std::memset(dstAddr_, 0, sizeof dstAddr_);
  std::memcpy(dstAddr_, text, strnlen(text, static_cast<size_t>(size)));  // 15 at most, checked
  dstAddress_ = value;
  return 0;
}

int CUdpCtrl::udpGetDstIpAddr(char* buffer, int size) {
  if (!buffer || size <= 0) return UdpCodes::kArgument;
  std::lock_guard guard(lock_);
  const size_t need = std::strlen(dstAddr_) + 1;
  if (need > static_cast<size_t>(size)) return UdpCodes::kArgument;
  std::memcpy(buffer, dstAddr_, need);
  return 0;
}

int CUdpCtrl::udpSetDstRecvPort(int port) {
  if (udpCheckPort(port) != 0) return UdpCodes::kPort;
  std::lock_guard guard(lock_);
  dstPort_ = port;
  return 0;
}

int CUdpCtrl::udpGetDstRecvPort(int* port) {
  if (!port) return UdpCodes::kArgument;
  std::lock_guard guard(lock_);
  *port = dstPort_;
  return 0;
}

int CUdpCtrl::udpSetSrcRecvPort(int port) {
  if (udpCheckPort(port) != 0) return UdpCodes::kPort;
  std::lock_guard guard(lock_);
  srcPort_ = port;
  return 0;
}

int CUdpCtrl::udpGetSrcRecvPort(int* port) {
  if (!port) return UdpCodes::kArgument;
  std::lock_guard guard(lock_);
  *port = srcPort_;
  return 0;
}

int CUdpCtrl::udpSendData(const char* data, int length) {
  if (!data || length <= 0) return UdpCodes::kArgument;
  sockaddr_in to{};
  {
    std::lock_guard guard(lock_);
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(dstPort_));
    to.sin_addr.s_addr = htonl(dstAddress_.load());
  }
  const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return UdpCodes::kSocket;
  int result = 0;
  const int size = kDatagramBytes;
  if (::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0) {
    result = UdpCodes::kOption;
  } else if (::sendto(sock, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                      reinterpret_cast<sockaddr*>(&to), sizeof to) <= 0) {
    result = UdpCodes::kSend;
  }
  if (::close(sock) != 0 && result == 0) result = UdpCodes::kClose;
  return result;
}

int CUdpCtrl::udpStartRecvData() {
  std::lock_guard guard(lock_);
  if (running_.load()) return 0;
  if (thread_.joinable()) thread_.join();  // a thread that ended by itself
  // The socket is set up here, so that a port that cannot be bound is reported to the caller.
  const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (sock < 0) return UdpCodes::kThread;
  const int size = kDatagramBytes, on = 1;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(static_cast<uint16_t>(srcPort_));
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0 ||
      ::setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      ::bind(sock, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
    ::close(sock);
    return UdpCodes::kThread;
  }
  running_ = true;
  try {
    thread_ = std::thread(&CUdpCtrl::udpRecvThread, this, sock);
  } catch (const std::system_error&) {
    running_ = false;
    ::close(sock);
    return UdpCodes::kThread;
  }
  return 0;
}

int CUdpCtrl::udpStopRecvData() {
  running_ = false;
  std::lock_guard guard(lock_);
  if (thread_.joinable()) thread_.join();
  return 0;
}

void CUdpCtrl::udpRecvThread(int sock) {
  struct Slots {
    char buffers[kSlots][kDatagramBytes];
    iovec io[kSlots];
    sockaddr_in from[kSlots];
    mmsghdr messages[kSlots];
  };
  const auto slots = std::make_unique<Slots>();
  while (running_.load()) {
    pollfd p{sock, POLLIN, 0};
    const int ready = ::poll(&p, 1, kWaitSliceMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    for (int i = 0; i < kSlots; ++i) {
      slots->io[i] = {slots->buffers[i], kDatagramBytes};
      std::memset(&slots->messages[i], 0, sizeof slots->messages[i]);
      slots->messages[i].msg_hdr.msg_iov = &slots->io[i];
      slots->messages[i].msg_hdr.msg_iovlen = 1;
      slots->messages[i].msg_hdr.msg_name = &slots->from[i];
      slots->messages[i].msg_hdr.msg_namelen = sizeof slots->from[i];
    }
    const int count = ::recvmmsg(sock, slots->messages, kSlots, MSG_DONTWAIT, nullptr);
    if (count < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      break;
    }
    const uint32_t camera = dstAddress_.load();
    for (int i = 0; i < count; ++i) {
      const mmsghdr& m = slots->messages[i];
      // Only the camera's datagrams; an empty one carries nothing to hand on.
      if (ntohl(slots->from[i].sin_addr.s_addr) != camera || m.msg_len == 0) {
        ++dropped_;
        continue;
      }
      udpOnRecvEvent(slots->buffers[i], static_cast<int>(m.msg_len));
    }
  }
  running_ = false;
  ::close(sock);
}

}  // namespace telgar
