#include "ulvolib/image/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace ulvo {

namespace {

// The permission bits an ordinary new file gets (0666 less the process's mask).
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  const size_t slash = finalPath_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : finalPath_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  tempPath_ = buffer.data();
  ::fchmod(fd_, NewFileMode());
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) Discard();
}

void ReplacingFile::Fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool ReplacingFile::Write(const void* data, size_t size) {
  if (fd_ < 0) {
    if (error_ == 0) error_ = EBADF;
    return false;
  }
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail();
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReplacingFile::Close() {
  if (fd_ < 0) return !tempPath_.empty();
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0) {
    Fail();
    return false;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (committed_) return true;
  if (tempPath_.empty() || !Close() || error_ != 0 ||
      ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    Fail();
    Discard();
    return false;
  }
  committed_ = true;
  return true;
}

void ReplacingFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty() && !committed_) ::unlink(tempPath_.c_str());
  tempPath_.clear();
}

}  // namespace ulvo
