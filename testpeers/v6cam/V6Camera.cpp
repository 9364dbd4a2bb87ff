#include "testpeers/v6cam/V6Camera.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "testpeers/v6cam/Packet.h"

namespace v6cam {

namespace {

int OpenSocket(int type, uint32_t address, uint16_t port, uint16_t& bound, std::string& error) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  // A port given is joined: the stand-ins of one test share a search port. A port of our own
  // (0) is taken alone and opened to sharers only once it is bound: a datagram socket that
  // allows reuse while it binds may be given a port other reusing sockets already hold, so a
  // stand-in of another test program could land on this search port and answer its searches.
  const int on = 1;
  if (port != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      (type == SOCK_STREAM && ::listen(fd, 4) != 0)) {
    error = "port " + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (port == 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  bound = ntohs(a.sin_port);
  return fd;
}

// Waits until `fd` is readable or the stop pipe fires: true when readable.
bool WaitReadable(int fd, int stop) {
  pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(p, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p[1].revents & POLLIN)) return false;
    if (p[0].revents) return true;
  }
}

// Sends two runs of bytes one after the other as one stream, in as few calls as the socket
// takes them.
bool WriteAll(int fd, const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize) {
  iovec parts[2] = {{const_cast<uint8_t*>(first), firstSize}, {const_cast<uint8_t*>(second), secondSize}};
  int at = firstSize == 0 ? 1 : 0;
  while (at < 2 && parts[at].iov_len > 0) {
    msghdr message{};
    message.msg_iov = parts + at;
    message.msg_iovlen = static_cast<size_t>(2 - at);
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (size_t left = static_cast<size_t>(n); left > 0 && at < 2;) {
      const size_t taken = std::min(left, parts[at].iov_len);
      parts[at].iov_base = static_cast<uint8_t*>(parts[at].iov_base) + taken;
      parts[at].iov_len -= taken;
      left -= taken;
      if (parts[at].iov_len == 0) ++at;
    }
  }
  return true;
}

// The requests of one connection as they arrive: read in as large pieces as the peer has sent,
// so that requests sent ahead of their replies are taken in one read.
class RequestReader {
 public:
  RequestReader(int fd, int stop) : fd_(fd), stop_(stop), bytes_(4096) {}
  // The next `size` bytes, or null when the peer closes the connection or the camera stops.
  const uint8_t* Take(size_t size) {
    if (end_ - begin_ < size && !Fill(size)) return nullptr;
    const uint8_t* p = bytes_.data() + begin_;
    begin_ += size;
    return p;
  }
  // The whole packets that have come after the one taken last.
  int PacketsWaiting() const {
    int packets = 0;
    for (size_t at = begin_; end_ - at >= kHeaderSize; ++packets) {
      const uint32_t length = GetBE32(bytes_.data() + at);
      if (length < kHeaderSize || end_ - at < length) break;
      at += length;
    }
    return packets;
  }

 private:
  bool Fill(size_t size) {
    if (begin_ > 0) {
      std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (bytes_.size() < size) bytes_.resize(size);
    while (end_ < size) {
      const ssize_t n = ::recv(fd_, bytes_.data() + end_, bytes_.size() - end_, MSG_DONTWAIT);
      if (n > 0) {
        end_ += static_cast<size_t>(n);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        return false;
      } else if (!WaitReadable(fd_, stop_)) {
        return false;
      }
    }
    return true;
  }

  int fd_, stop_;
  std::vector<uint8_t> bytes_;
  size_t begin_ = 0, end_ = 0;
};

}  // namespace

V6Camera::V6Camera(Options options) : options_(std::move(options)) {}

std::vector<HeadPort> HeadLayout(const std::vector<uint8_t>& kinds) {
  std::vector<HeadPort> heads;
  int port = 1;
  for (uint8_t kind : kinds) {
    const int width = kind == 3 ? 2 : kind == 4 ? 4 : 1;
    if (port + width - 1 > 8) break;
    if (kind != 0) heads.push_back({port, kind, width});
    port += width;
  }
  return heads;
}

const char* HeadTypeText(uint8_t kind) {
  return kind == 2 ? "P1V1" : kind == 3 ? "P2V2" : kind == 4 ? "B1S4" : kind == 0 ? "NONE" : "STD";
}

V6Camera::~V6Camera() { Stop(); }

bool V6Camera::Start() {
  if (running_) return true;
  stopping_ = false;
  tt.deviceType = options_.deviceType;
  tt.recordingBuilder = options_.recording;
  tt.cameraId = options_.cameraId;
  tt.headKinds.clear();
  if (options_.family == Family::V5)
    for (const HeadPort& head : HeadLayout(options_.headKinds)) tt.headKinds[head.port] = head.kind;
  if (!options_.ttdbFolder.empty() && !tt.Load(options_.ttdbFolder)) {
    error_ = tt.Error();
    return false;
  }
  // A QV camera answers the maintenance utility's network and video settings: its MAC address,
  // its own address with the mask and no gateway, and the video method.
  if (options_.family == Family::V5 && tt.Value("G_ETHCFG") == "0") {
    char address[32];
    const uint32_t a = options_.address;
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    const char* mask = (a >> 24) == 127 ? "255.0.0.0" : "255.255.255.0";
    tt.SetValue("G_ETHCFG", {std::string("0011223344AA ") + address + "/" + mask + " -"});
  }
  if (options_.family == Family::V5 && tt.Value("G_VOUT") == "0") tt.SetValue("G_VOUT", {"NTSC"});
  // The camera names itself by its ID (the CPU board's serial number) and reports its memory.
  if (tt.Value("G_CPUBSN") == "0") tt.SetValue("G_CPUBSN", {std::to_string(options_.cameraId)});
  if (tt.Value("G_MEMTOTAL") == "0") tt.SetValue("G_MEMTOTAL", {std::to_string(options_.memoryMiB)});
  // The low-light switch is ON or OFF; a camera nobody has set up keeps it off.
  if (tt.Value("G_LLSW") == "0") tt.SetValue("G_LLSW", {"OFF"});
  // Neither the keypad nor a PC holds the camera's lock.
  if (tt.Value("L_LOCK") == "0") tt.SetValue("L_LOCK", {"NONE"});
  if (options_.family == Family::V5 && !options_.headKinds.empty()) {
    const std::vector<HeadPort> heads = HeadLayout(options_.headKinds);
    // Each head is a camera of its own number, its first port (the channel a chip selection
    // names it by), for its next recording and for the one in memory.
    for (const HeadPort& head : heads)
      for (const char* number : {"R_CAMNO", "P_CAMNO"})
        if (tt.Value(head.port, number) == "0") tt.SetValue(head.port, number, {std::to_string(head.port)});
    // A QV camera names the heads of the recording in its memory in P_CAMINFO: the head count,
    // then per head its number (its first port), kind, camera number, scene and the recording's
    // date (yymmdd) and time, as the blocks report the recording's time
    // ("2/1 P1V1 0 0 240102 03:04:05/5 B1S4 0 0 240102 03:04:05").
    std::string info = std::to_string(heads.size());
    for (const HeadPort& head : heads) {
      const std::string camera = tt.Value(head.port, "P_CAMNO");
      info += "/" + std::to_string(head.port) + " " + HeadTypeText(head.kind) + " " + (camera.empty() ? "0" : camera) +
              " 0 " + kRecordingDate + " " + kRecordingTime;
    }
    tt.SetValue("P_CAMINFO", {info});
    // The heads plugged into its ports (L_POINFO: port, head type, head ID, value for every port
    // up to the last head's, "NONE" for an empty one) and the head configuration it keeps
    // (G_CAMINFO: unit, port, head type, head ID, value per port of a head), here the heads
    // connected. A head over several ports reports each of them with its ID, and the ports of one
    // head are one unit, numbered by its first port. Each entry ends with ','.
    std::string ports, configuration;
    int next = 1;
    for (const HeadPort& head : heads) {
      for (; next < head.port; ++next) ports += std::to_string(next) + " NONE 0 0,";
      const std::string type = HeadTypeText(head.kind), id = std::to_string(HeadId(head.port));
      for (; next < head.port + head.width; ++next) {
        ports += std::to_string(next) + " " + type + " " + id + " 0,";
        configuration += std::to_string(head.port) + " " + std::to_string(next) + " " + type + " " + id + " 0,";
      }
    }
    // A B1S4 head works on ports 1 to 4 or 5 to 8 only. The stand-in does not play a camera whose
    // B1S4 head is plugged across them (the layout {2, 4}, heads 1 and 2 on ports 1 and 2 to 5):
    // it leaves both texts at the table's value, which lists no head.
    const bool wired = std::all_of(heads.begin(), heads.end(),
                                   [](const HeadPort& head) { return head.kind != 4 || (head.port - 1) % 4 == 0; });
    if (wired && tt.Value("L_POINFO") == "0") tt.SetValue("L_POINFO", {ports});
    if (wired && tt.Value("G_CAMINFO") == "0") tt.SetValue("G_CAMINFO", {configuration});
    // Its list of attentions has an entry for every head, so that each head is inquired.
    tt.attentionHeads.clear();
    for (const HeadPort& head : heads) tt.attentionHeads.push_back(head.port);
  }
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  const uint16_t ports[3] = {options_.commandPort, options_.dataPort, options_.livePort};
  for (int i = 0; i < 3; ++i) {
    listeners_[i] = OpenSocket(SOCK_STREAM, options_.address, ports[i], ports_[i], error_);
    if (listeners_[i] < 0) {
      Stop();
      return false;
    }
  }
  searchSocket_ = OpenSocket(SOCK_DGRAM, options_.searchOnAnyAddress ? INADDR_ANY : options_.address,
                             options_.searchPort, searchPort_, error_);
  if (searchSocket_ < 0) {
    Stop();
    return false;
  }
  running_ = true;
  threads_.emplace_back(&V6Camera::SearchLoop, this);
  for (int i = 0; i < 3; ++i) threads_.emplace_back(&V6Camera::AcceptLoop, this, i);
  return true;
}

void V6Camera::Stop() {
  stopping_ = true;
  tt.HoldReplies("");  // a held reply goes out, and its connection sees the close
  if (stopPipe_[1] >= 0) {
    const char x = 'x';
    [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &x, 1);
  }
  {
    std::lock_guard guard(clientLock_);
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  for (int& fd : listeners_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (searchSocket_ >= 0) ::close(searchSocket_);
  searchSocket_ = -1;
  for (int& fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  running_ = false;
}

void V6Camera::SearchLoop() {
  uint8_t request[2048];
  while (WaitReadable(searchSocket_, stopPipe_[0])) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(searchSocket_, request, sizeof request, 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (n != 4 || std::memcmp(request, SearchRequestTag(options_.family), 4) != 0) continue;
    ++searchRequests;
    if (faults.silentSearch) continue;
    const std::vector<uint8_t> reply = EncodeSearchReply(options_, CommandPort(), DataPort(), LivePort());
    ::sendto(searchSocket_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
             length);
  }
}

void V6Camera::AcceptLoop(int channel) {
  while (WaitReadable(listeners_[channel], stopPipe_[0])) {
    const int client = ::accept4(listeners_[channel], nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ++connections[channel];
    {
      std::lock_guard guard(clientLock_);
      clients_.push_back(client);
    }
    Serve(channel, client);
    {
      std::lock_guard guard(clientLock_);
      std::erase(clients_, client);
    }
    ::close(client);
    ++connectionsEnded[channel];
  }
}

void V6Camera::Serve(int channel, int socket) {
  static const uint8_t kReplyType[3] = {0, 3, 5};
  RequestReader reader(socket, stopPipe_[0]);
  std::vector<uint8_t> request;
  Session session;
  while (const uint8_t* head = reader.Take(kHeaderSize)) {
    PacketHeader header;
    // A peer that breaks the format, or announces more than any request holds, loses the line.
    if (!DecodeHeader(head, header) || header.length > kMaxRequestPacket) return;
    const size_t length = header.length - kHeaderSize;
    const uint8_t* body = length > 0 ? reader.Take(length) : head;
    if (!body) return;
    request.assign(body, body + length);
    ++packetsReceived;
    if (channel == 1 && length == 4 && std::memcmp(body, "PKVD", 4) == 0) {
      const int waiting = 1 + reader.PacketsWaiting();
      int most = data.mostRequestsWaiting;
      while (waiting > most && !data.mostRequestsWaiting.compare_exchange_weak(most, waiting)) {
      }
    }
    if (faults.silent) continue;
    Reply reply;
    if (!Answer(channel, session, request, reply)) continue;
    // A camera stopped while a recording's data wait at the hold (or while it answers requests
    // that came ahead) sends no more of it: a stopped process's link carries nothing after it.
    if (channel == 1 && stopping_) return;
    if (const int ms = faults.slowMs; ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // The header and the reply's own bytes in one piece, a tail of recorded data after them.
    std::vector<uint8_t> packet = EncodePacket(kReplyType[channel], reply.bytes);
    PutBE32(packet.data(), static_cast<uint32_t>(packet.size() + reply.tailSize));
    if (faults.badTag) packet[4] = 'X';
    if (faults.badType) packet[8] = 7;
    if (faults.shortLength) packet[0] = packet[1] = packet[2] = 0, packet[3] = 31;
    if (faults.oversized) packet[0] = 0x7F;
    size_t cut = reply.cutAt;
    if (faults.closeMidReply) cut = std::max(kHeaderSize, (packet.size() + reply.tailSize) / 2);
    const size_t first = std::min(cut, packet.size());
    const size_t rest = first < packet.size() ? 0 : std::min(cut - first, reply.tailSize);
    if (!WriteAll(socket, packet.data(), first, reply.tail, rest)) return;
    if (first < packet.size() || rest < reply.tailSize) return;
  }
}

bool V6Camera::Stopped(const Session& session) const {
  return !session.frameAccess && tt.Stops() != session.stopsAtOpen;
}

void V6Camera::WaitWhileHeld(const Session& session, uint64_t end) {
  bool counted = false;
  for (;;) {
    const int64_t hold = data.holdAfter;
    if (hold < 0 || end <= static_cast<uint64_t>(hold) || stopping_ || Stopped(session)) return;
    if (!counted) {
      ++data.heldReplies;
      counted = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace v6cam
