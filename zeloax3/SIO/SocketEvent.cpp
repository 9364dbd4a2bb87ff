#include "zeloax3/SIO/SocketEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace zeloax3 {

CSocketEvent::CSocketEvent() { wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

CSocketEvent::~CSocketEvent() {
  Stop();
  if (wake_ >= 0) ::close(wake_);
}

bool CSocketEvent::Start(int socket, std::uint32_t mask) {
  Stop();
  if (wake_ < 0 || socket < 0) return false;
  stop_ = false;
  readArmed_ = (mask & kFdRead) != 0;
  try {
    watcher_ = std::thread(&CSocketEvent::Watch, this, socket, mask);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CSocketEvent::Stop() {
  if (watcher_.joinable()) {
    stop_ = true;
    Wake();
    watcher_.join();
  }
  pending_ = 0;
  event_.Reset();
  if (wake_ >= 0) {
    std::uint64_t drained = 0;
    [[maybe_unused]] const ssize_t n = ::read(wake_, &drained, sizeof drained);
  }
}

std::uint32_t CSocketEvent::TakeEvents() { return pending_.exchange(0); }

void CSocketEvent::RearmRead() {
  if (!readArmed_.exchange(true)) Wake();
}

void CSocketEvent::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

void CSocketEvent::Watch(int socket, std::uint32_t mask) {
  bool closed = false;
  while (!stop_) {
    pollfd p[2] = {{socket, 0, 0}, {wake_, POLLIN, 0}};
    if (!closed) p[0].events = POLLRDHUP | (((mask & kFdRead) && readArmed_) ? POLLIN : 0);
    else p[0].fd = -1;  // the close was reported: only a wake matters now
    const int r = ::poll(p, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents & POLLIN) {
      std::uint64_t drained = 0;
      [[maybe_unused]] const ssize_t n = ::read(wake_, &drained, sizeof drained);
    }
    if (closed) continue;
    const short events = p[0].revents;
    if (events & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) {
      closed = true;
      pending_ |= kFdClose;
      event_.Set();
    } else if (events & POLLIN) {
      readArmed_ = false;
      pending_ |= kFdRead;
      event_.Set();
    }
  }
}

}  // namespace zeloax3
