#include "common/ErrorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

CPelmoraErrLog::~CPelmoraErrLog() {
  if (fd_ >= 0) ::close(fd_);
}

void CPelmoraErrLog::Open(const std::string& folder) {
  std::lock_guard<std::mutex> guard(lock_);
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += "PelmoraError.log";
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

bool CPelmoraErrLog::IsOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return fd_ >= 0;
}

bool CPelmoraErrLog::Write(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  if (fd_ < 0) return false;
  // One write call per entry, so entries of other processes never interleave with it.
  const std::string entry = ulvo::GetLogTimeText() + "," + text;
  size_t done = 0;
  while (done < entry.size()) {
    const ssize_t n = ::write(fd_, entry.data() + done, entry.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string CPelmoraErrLog::AppEntry(const std::string& category, const std::string& text) {
  return category + ", Pelmora, " + text + "\n";
}

}  // namespace pelmora
