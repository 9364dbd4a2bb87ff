// The plain copy the download benchmarks measure themselves against: bytes sent as one stream
// over a loopback connection by a thread of their own, read in blocks of the size a download
// takes and each block written to a file as it arrives.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Copies `size` bytes from `bytes` over loopback into the file at `path`, read in blocks of
// `block` bytes, and removes the file again. Its time in seconds from the connect to the file's
// close, or -1 when a step failed or fewer bytes arrived.
inline double PlainCopy(const uint8_t* bytes, std::size_t size, std::size_t block, const std::string& path) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    if (listener >= 0) ::close(listener);
    return -1;
  }
  std::thread sender([&] {
    const int peer = ::accept(listener, nullptr, nullptr);
    for (std::size_t sent = 0; peer >= 0 && sent < size;) {
      const ssize_t w = ::send(peer, bytes + sent, size - sent, MSG_NOSIGNAL);
      if (w <= 0) break;
      sent += static_cast<std::size_t>(w);
    }
    if (peer >= 0) ::close(peer);
  });
  std::vector<uint8_t> buffer(block);
  const auto start = std::chrono::steady_clock::now();
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  bool ok = client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::size_t copied = 0;
  while (ok && out >= 0) {
    const ssize_t r = ::recv(client, buffer.data(), buffer.size(), MSG_WAITALL);
    if (r <= 0) break;
    ok = ::write(out, buffer.data(), static_cast<std::size_t>(r)) == r;
    copied += static_cast<std::size_t>(r);
  }
  ok = out >= 0 && ::close(out) == 0 && ok && copied == size;
  if (client >= 0) ::close(client);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sender.join();
  ::close(listener);
  std::remove(path.c_str());
  return ok ? seconds : -1;
}

inline double PlainCopy(const std::vector<uint8_t>& bytes, std::size_t block, const std::string& path) {
  return PlainCopy(bytes.data(), bytes.size(), block, path);
}

}  // namespace bench
