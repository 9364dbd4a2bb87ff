#pragma once
// A relay on loopback between a client under test and a camera stand-in, which damages what the
// camera sends: a connection accepted on one of the relay's ports is joined to the same port of
// the camera's address, the client's bytes reach the camera as they are, and the camera's bytes
// reach the client through the session's damage (bytes flipped, bytes inserted, the connection
// cut, everything replaced by random bytes, or pieces sent twice), from a chosen byte of what the
// camera sent in the session on (counted over its connections, so that a client that opens a
// connection per exchange meets it too). The damage of a session is a seed. It plays the faulty
// link, so that the stand-in stays the camera as it is described.
//
// Also what a run of faulty sessions measures of the process: its open descriptors and the heap
// it holds (and, from WaitUntil.h, the bounded wait for a state).

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testpeers/shared/testing/WaitUntil.h"

namespace standin::testing {

enum class Damage : int { kFlip, kInsert, kCut, kGarbage, kRepeat, kCount };

inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kFlip: return "flipped bytes";
    case Damage::kInsert: return "inserted bytes";
    case Damage::kCut: return "cut";
    case Damage::kGarbage: return "random bytes";
    case Damage::kRepeat: return "pieces twice";
    default: return "?";
  }
}

// How one session damages the camera's bytes: from byte `after` of the session on.
struct DamagePlan {
  Damage kind = Damage::kFlip;
  std::uint32_t seed = 1;
  std::size_t after = 0;
};

class ManglingRelay {
 public:
  ManglingRelay() = default;
  ~ManglingRelay() { Stop(); }
  ManglingRelay(const ManglingRelay&) = delete;
  ManglingRelay& operator=(const ManglingRelay&) = delete;

  // Listens on `address` (host order) at each port, relaying to `target` at the same port; false
  // when a port cannot be had there.
  bool Start(std::uint32_t address, std::uint32_t target, const std::vector<std::uint16_t>& ports) {
    target_ = target;
    if (::pipe2(stop_, O_CLOEXEC) != 0) return false;
    for (const std::uint16_t port : ports) {
      const int fd = Listen(address, port);
      if (fd < 0) {
        Stop();
        return false;
      }
      listeners_.push_back({fd, port});
    }
    for (const Listener& l : listeners_) threads_.emplace_back(&ManglingRelay::AcceptLoop, this, l);
    return true;
  }

  // The same on a free address 127.<net>.x.y of its own; the address as text, empty when none
  // could be had.
  std::string StartOnFreeAddress(std::uint8_t net, std::uint32_t target, const std::vector<std::uint16_t>& ports) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
      const std::uint32_t address = 0x7F000000u | (std::uint32_t{net} << 16) | (random() % 0xFFFE + 1);
      if (!Start(address, target, ports)) continue;
      in_addr a{};
      a.s_addr = htonl(address);
      char text[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, &a, text, sizeof text);
      return text;
    }
    return {};
  }

  void Stop() {
    if (stop_[1] >= 0) {
      const char x = 'x';
      [[maybe_unused]] const ssize_t n = ::write(stop_[1], &x, 1);
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    {
      std::lock_guard guard(lock_);
      for (Connection& c : connections_) c.thread.join();
      connections_.clear();
    }
    for (const Listener& l : listeners_) ::close(l.fd);
    listeners_.clear();
    for (int& fd : stop_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

  // The damage of the connections accepted from now on.
  void SetPlan(const DamagePlan& plan) {
    std::lock_guard guard(lock_);
    plan_ = plan;
    connectionNumber_ = 0;
    sessionBytes_ = 0;
  }
  // Connections accepted so far, and those still open.
  int Connections() const { return accepted_; }
  int Active() const { return active_; }
  // The camera's bytes relayed in the session so far.
  std::size_t SessionBytes() const { return sessionBytes_; }

 private:
  struct Listener {
    int fd;
    std::uint16_t port;
  };
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  static int Listen(std::uint32_t address, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  int Dial(std::uint16_t port) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(target_);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
  }

  void AcceptLoop(Listener l) {
    for (;;) {
      pollfd p[2] = {{l.fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) continue;
      if (p[1].revents != 0) return;
      const int client = ::accept4(l.fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++accepted_;
      ++active_;
      const int on = 1;
      ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      std::lock_guard guard(lock_);
      // The connections that have ended are let go (a client may open one per exchange).
      for (auto it = connections_.begin(); it != connections_.end();) {
        if (!it->done) {
          ++it;
          continue;
        }
        it->thread.join();
        it = connections_.erase(it);
      }
      const DamagePlan plan{plan_.kind, plan_.seed * 7919u + static_cast<std::uint32_t>(connectionNumber_++),
                            plan_.after};
      Connection& c = connections_.emplace_back();
      c.thread = std::thread(&ManglingRelay::Relay, this, client, l.port, plan, &c.done);
    }
  }

  // Both directions of one connection until either side closes or the relay stops.
  void Relay(int client, std::uint16_t port, DamagePlan plan, std::atomic<bool>* done) {
    const int camera = Dial(port);
    std::mt19937 random(plan.seed);
    bool open = camera >= 0;
    std::vector<std::uint8_t> buffer(65536), out;
    while (open) {
      pollfd p[3] = {{client, POLLIN, 0}, {camera, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(p, 3, -1) < 0) continue;
      if (p[2].revents != 0) break;
      if (p[0].revents != 0) {
        const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
        open = n > 0 && SendAll(camera, buffer.data(), static_cast<std::size_t>(n));
      }
      if (open && p[1].revents != 0) {
        const ssize_t n = ::recv(camera, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        out.clear();
        const std::size_t first = sessionBytes_.fetch_add(static_cast<std::size_t>(n));
        for (ssize_t i = 0; i < n; ++i) {
          const std::uint8_t b = buffer[static_cast<std::size_t>(i)];
          if (first + static_cast<std::size_t>(i) < plan.after) {
            out.push_back(b);
            continue;
          }
          switch (plan.kind) {
            case Damage::kFlip: out.push_back(random() % 64 == 0 ? static_cast<std::uint8_t>(b ^ (1u << (random() % 8))) : b); break;
            case Damage::kInsert:
              if (random() % 128 == 0)
                for (unsigned k = random() % 16 + 1; k > 0; --k) out.push_back(static_cast<std::uint8_t>(random()));
              out.push_back(b);
              break;
            case Damage::kCut: open = false; break;
            case Damage::kGarbage: out.push_back(static_cast<std::uint8_t>(random())); break;
            default: out.push_back(b); break;
          }
          if (!open) break;
        }
        if (!out.empty() && !SendAll(client, out.data(), out.size())) break;
        if (plan.kind == Damage::kRepeat && first + static_cast<std::size_t>(n) > plan.after && random() % 4 == 0 &&
            !SendAll(client, out.data(), out.size()))
          break;
      }
    }
    if (camera >= 0) ::close(camera);
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    --active_;
    *done = true;
  }

  static bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  std::uint32_t target_ = 0;
  int stop_[2] = {-1, -1};
  std::vector<Listener> listeners_;
  std::vector<std::thread> threads_;
  std::mutex lock_;
  std::list<Connection> connections_;
  DamagePlan plan_;
  int connectionNumber_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<int> active_{0};
  std::atomic<std::size_t> sessionBytes_{0};
};

// The process's open descriptors.
inline std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The heap the process holds: bytes in use in the allocator's arenas and in its mapped blocks.
inline std::size_t HeapInUse() {
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
}

}  // namespace standin::testing
