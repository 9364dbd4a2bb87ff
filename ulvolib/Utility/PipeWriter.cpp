#include "ulvolib/Utility/PipeWriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace ulvo {


CPipeWriter::CPipeWriter(std::string path) : m_path(std::move(path)) {}

CPipeWriter::~CPipeWriter() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CPipeWriter::Start() {
  if (m_path.empty()) return false;
  if (::mkfifo(m_path.c_str(), 0600) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // Only our own FIFO, never a file or a FIFO of someone else placed under the name.
  if (::lstat(m_path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  ::chmod(m_path.c_str(), 0600);
  m_started = true;
  return true;
}

void CPipeWriter::Send(const std::string& text) {
  if (!m_started) return;
  std::lock_guard guard(m_lock);
  if (m_fd < 0) {
    // Without a reader the open fails at once (ENXIO): the line is dropped.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return;
  }
  // A reader that went away raises SIGPIPE on the write: keep it off this thread and take it
  // back, so the writer sees only EPIPE.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t n = ::write(m_fd, text.data(), text.size());
  const int error = errno;
  if (n < 0 && error == EPIPE) {
    timespec none{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (n < 0 && error != EAGAIN && error != EINTR) {
    ::close(m_fd);  // the reader is gone; the next one is served after a new open
    m_fd = -1;
  }
}

}  // namespace ulvo
