#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial/src/LineSettings.h"

namespace platform::serial {

namespace {

// Opens the device for reading and writing without making it the controlling terminal, and
// takes it exclusively: a lock that holds for every opener (root included) and the terminal's
// own exclusive mode. -1 with errno on failure.
int OpenExclusive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (::isatty(fd)) ::ioctl(fd, TIOCEXCL);
  return fd;
}

void CloseExclusive(int fd) {
  // The exclusive mode belongs to the terminal, not to this descriptor: give it back, or the
  // next opener is refused while another holder keeps the line open.
  if (::isatty(fd)) ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

}  // namespace

bool SerialPort::Open(const std::string& path) {
  Close();
  const int fd = OpenExclusive(path);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  fd_ = fd;
  path_ = path;
  error_ = 0;
  return true;
}

ConfigureResult SerialPort::Configure(const Settings& settings) {
  if (fd_ < 0) {
    error_ = EBADF;
    return ConfigureResult::StateUnreadable;
  }
  int error = 0;
  const ConfigureResult result = detail::ApplyLine(fd_, settings, error);
  if (result != ConfigureResult::Ok) {
    error_ = error;
    return result;
  }
  // DTR and RTS held inactive; a line without modem signals (a pseudo-terminal) has none to set.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIC, &lines);
  error_ = 0;
  return ConfigureResult::Ok;
}

uint32_t SerialPort::CurrentBaud() const { return fd_ < 0 ? 0 : detail::ReadSpeed(fd_); }

bool SerialPort::Purge(bool input, bool output) {
  if (fd_ < 0) {
    error_ = EBADF;
    return false;
  }
  if (!input && !output) return true;
  const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
  if (::tcflush(fd_, which) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

long SerialPort::Read(void* buffer, size_t size, int waitMs) {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  if (size == 0) return 0;
  pollfd p{fd_, POLLIN, 0};
  const int r = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
  if (r < 0) {
    if (errno == EINTR) return 0;
    error_ = errno;
    return -1;
  }
  if (r == 0) return 0;
  if (!(p.revents & POLLIN)) {
    error_ = (p.revents & POLLNVAL) ? EBADF : EIO;  // the other end hung up, or an error
    return -1;
  }
  const ssize_t n = ::read(fd_, buffer, size);
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return 0;
    error_ = errno;
    return -1;
  }
  return static_cast<long>(n);
}

bool SerialPort::Write(const void* data, size_t size) {
  if (fd_ < 0) {
    error_ = EBADF;
    return false;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      error_ = errno;
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, kWriteStallMs);
    if (r == 0) {
      error_ = ETIMEDOUT;
      return false;
    }
    if (r < 0 && errno != EINTR) {
      error_ = errno;
      return false;
    }
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      error_ = EIO;
      return false;
    }
  }
  return true;
}

void SerialPort::Close() {
  if (fd_ >= 0) CloseExclusive(fd_);
  fd_ = -1;
}

bool SerialPort::Probe(const std::string& path) {
  const int fd = OpenExclusive(path);
  if (fd < 0) return false;
  CloseExclusive(fd);
  return true;
}

}  // namespace platform::serial
