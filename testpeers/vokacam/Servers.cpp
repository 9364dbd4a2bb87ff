// How the stand-in serves: a TCP listener with one thread per connection (one exchange each),
// a UDP socket, and the master end of a pseudo-terminal pair. Every wait also watches a stop
// event, so Stop ends them at once.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <random>

#include "platform/serial/PseudoTerminal.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace vokacam {

namespace {

constexpr int kAddressAttempts = 64;  // random loopback addresses tried before giving up
constexpr size_t kReadBytes = 4096;

bool ParseAddress(const std::string& text, sockaddr_in& out, uint16_t port) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

}  // namespace

struct VokaCamera::Servers {
  int stopFd = -1;
  int listenFd = -1;
  int udpFd = -1;
  platform::serial::PseudoTerminal pty;
  std::thread acceptThread, udpThread, serialThread;
  std::mutex connectionsLock;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Connection> connections;

  // Waits `ms` unless stopped: true when stopped.
  bool Pause(int ms) const {
    if (ms <= 0) return false;
    pollfd p{stopFd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  // Waits for `events` on fd or the stop: 1 ready, 0 stopped, -1 error.
  int Wait(int fd, short events) const {
    for (;;) {
      pollfd p[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (p[1].revents) return 0;
      return 1;
    }
  }
  bool WriteAll(int fd, const uint8_t* data, size_t n) const {
    size_t done = 0;
    while (done < n) {
      const ssize_t w = ::send(fd, data + done, n - done, MSG_NOSIGNAL);
      if (w > 0) {
        done += static_cast<size_t>(w);
        continue;
      }
      if (w < 0 && errno == ENOTSOCK) {  // the serial line
        const ssize_t v = ::write(fd, data + done, n - done);
        if (v > 0) {
          done += static_cast<size_t>(v);
          continue;
        }
        if (v < 0 && errno != EAGAIN && errno != EINTR) return false;
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        return false;
      }
      if (Wait(fd, POLLOUT) != 1) return false;
    }
    return true;
  }
};

VokaCamera::VokaCamera(Options options)
    : options_(std::move(options)), model_(options_.frameWidth, options_.frameHeight) {}

VokaCamera::~VokaCamera() { Stop(); }

const std::string& VokaCamera::SerialPath() const {
  static const std::string none;
  return servers_ ? servers_->pty.SlavePath() : none;
}

bool VokaCamera::Deliver(int fd, const std::vector<uint8_t>& bytes, bool stream) {
  size_t total = bytes.size();
  const int64_t cut = faults_.closeAfterBytes.load();
  const bool cutShort = cut >= 0 && static_cast<uint64_t>(cut) < total;
  if (cutShort) total = static_cast<size_t>(cut);
  if (!stream) {
    ::send(fd, bytes.data(), total, MSG_NOSIGNAL);
    return !cutShort;
  }
  const uint32_t chunk = faults_.chunkBytes.load();
  size_t at = 0;
  while (at < total) {
    const size_t n = chunk == 0 ? total - at : std::min<size_t>(chunk, total - at);
    if (!servers_->WriteAll(fd, bytes.data() + at, n)) return false;
    at += n;
    if (at < total && servers_->Pause(faults_.chunkDelayMs.load())) return false;
  }
  ++answersSent_;
  return !cutShort;
}

bool VokaCamera::Start(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    Stop();
    return false;
  };
  Stop();
  servers_ = std::make_unique<Servers>();
  Servers& s = *servers_;
  s.stopFd = ::eventfd(0, EFD_CLOEXEC);
  if (s.stopFd < 0) return fail("stop event");

  // Bind the sockets, on the given address or on a free one of 127/8.
  std::mt19937 random(std::random_device{}());
  const bool choose = options_.address.empty();
  for (int attempt = 0;; ++attempt) {
    address_ = choose ? "127." + std::to_string(1 + random() % 254) + "." +
                            std::to_string(1 + random() % 254) + "." + std::to_string(1 + random() % 254)
                      : options_.address;
    sockaddr_in at{};
    if (!ParseAddress(address_, at, options_.tcpPort)) {
      errno = EINVAL;
      return fail("address " + address_);
    }
    bool inUse = false;
    if (options_.tcp) {
      s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const int on = 1;
      ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(s.listenFd, 16) != 0) {
        inUse = errno == EADDRINUSE;
        if (!inUse || !choose || attempt >= kAddressAttempts) return fail("tcp " + address_);
        ::close(s.listenFd);
        s.listenFd = -1;
        continue;
      }
    }
    if (options_.udp) {
      sockaddr_in u = at;
      u.sin_port = htons(options_.udpPort);
      s.udpFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (::bind(s.udpFd, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0) {
        inUse = errno == EADDRINUSE;
        if (!inUse || !choose || attempt >= kAddressAttempts) return fail("udp " + address_);
        ::close(s.udpFd);
        s.udpFd = -1;
        if (s.listenFd >= 0) ::close(s.listenFd);
        s.listenFd = -1;
        continue;
      }
    }
    break;
  }
  if (options_.serial) {
    if (!s.pty.Create()) return fail("pseudo-terminal");
    // Never block on a line nobody reads: a full line waits in poll, where Stop reaches it.
    ::fcntl(s.pty.Master(), F_SETFL, ::fcntl(s.pty.Master(), F_GETFL) | O_NONBLOCK);
  }

  if (s.listenFd >= 0) {
    s.acceptThread = std::thread([this] {
      Servers& sv = *servers_;
      while (sv.Wait(sv.listenFd, POLLIN) == 1) {
        const int fd = ::accept4(sv.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        ++accepted_;
        std::lock_guard guard(sv.connectionsLock);
        for (auto it = sv.connections.begin(); it != sv.connections.end();) {
          if (it->done->load()) {
            it->thread.join();
            it = sv.connections.erase(it);
          } else {
            ++it;
          }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        sv.connections.push_back({std::thread([this, fd, done] {
                                     ServeConnection(fd);
                                     *done = true;
                                   }),
                                   done});
      }
    });
  }
  if (s.udpFd >= 0) {
    s.udpThread = std::thread([this] {
      Servers& sv = *servers_;
      std::vector<uint8_t> buffer(65536);
      while (sv.Wait(sv.udpFd, POLLIN) == 1) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(sv.udpFd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        RequestReader reader;
        reader.Feed(buffer.data(), static_cast<size_t>(n));
        while (auto t = reader.Next()) {
          Record("udp", *t);
          const std::vector<uint8_t> answer = Answer(*t);
          if (answer.empty() || sv.Pause(faults_.delayMs.load())) continue;
          from.sin_port = htons(options_.udpReplyPort);
          size_t total = answer.size();
          const int64_t cut = faults_.closeAfterBytes.load();
          if (cut >= 0 && static_cast<uint64_t>(cut) < total) total = static_cast<size_t>(cut);
          ::sendto(sv.udpFd, answer.data(), total, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&from),
                   sizeof from);
        }
      }
    });
  }
  if (s.pty.IsOpen()) {
    s.serialThread = std::thread([this] {
      Servers& sv = *servers_;
      const int fd = sv.pty.Master();
      RequestReader reader;
      uint8_t buffer[kReadBytes];
      while (sv.Wait(fd, POLLIN) == 1) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
          if (sv.Pause(10)) break;  // nobody on the line yet
          continue;
        }
        reader.Feed(buffer, static_cast<size_t>(n));
        while (auto t = reader.Next()) {
          Record("serial", *t);
          const std::vector<uint8_t> answer = Answer(*t);
          if (answer.empty() || sv.Pause(faults_.delayMs.load())) continue;
          Deliver(fd, answer, true);
        }
      }
    });
  }
  return true;
}

void VokaCamera::ServeConnection(int fd) {
  Servers& sv = *servers_;
  RequestReader reader;
  uint8_t buffer[kReadBytes];
  bool requested = false;
  for (;;) {
    if (sv.Wait(fd, POLLIN) != 1) break;  // stopped
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) {
      // End of stream or reset after the request: counted once this end is closed too.
      if (requested) {
        ::close(fd);
        ++closedByClient_;
        return;
      }
      break;
    }
    reader.Feed(buffer, static_cast<size_t>(n));
    while (auto t = reader.Next()) {
      requested = true;
      Record("tcp", *t);
      const std::vector<uint8_t> answer = Answer(*t);
      if (answer.empty()) continue;  // silent: wait for the client to give up
      if (sv.Pause(faults_.delayMs.load())) break;
      if (!Deliver(fd, answer, true)) {
        ::shutdown(fd, SHUT_RDWR);  // closed before the answer ended
        ::close(fd);
        return;
      }
    }
  }
  ::close(fd);
}

void VokaCamera::Stop() {
  if (!servers_) return;
  Servers& s = *servers_;
  if (s.stopFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(s.stopFd, &one, sizeof one);
  }
  if (s.acceptThread.joinable()) s.acceptThread.join();
  if (s.udpThread.joinable()) s.udpThread.join();
  if (s.serialThread.joinable()) s.serialThread.join();
  {
    std::lock_guard guard(s.connectionsLock);
    for (auto& c : s.connections) c.thread.join();
    s.connections.clear();
  }
  if (s.listenFd >= 0) ::close(s.listenFd);
  if (s.udpFd >= 0) ::close(s.udpFd);
  if (s.stopFd >= 0) ::close(s.stopFd);
  s.pty.Close();
  servers_.reset();
}

}  // namespace vokacam
