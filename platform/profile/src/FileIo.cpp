#include "platform/profile/src/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform::profile::detail {

namespace {

// Keeps errno of the first failure across the clean-up calls that follow it.
class ErrnoKeeper {
 public:
  ErrnoKeeper() : saved_(errno) {}
  ~ErrnoKeeper() { errno = saved_; }

 private:
  int saved_;
};

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file a write replaces: a symbolic link's target, else the path itself. Empty (errno
// set) when a link cannot be resolved.
std::string replacedFile(const std::string& path) {
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return {};
    return resolved;
  }
  return path;
}

}  // namespace

ReadResult readWholeFile(const std::string& path, std::size_t maxSize, std::string& content) {
  content.clear();
  if (path.empty()) {
    errno = ENOENT;
    return ReadResult::Missing;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ErrnoKeeper keep;
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return ReadResult::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxSize) {
    ::close(fd);
    errno = EFBIG;
    return ReadResult::Failed;
  }
  // Read until the end rather than trusting the size: the file may change meanwhile.
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ErrnoKeeper keep;
      ::close(fd);
      content.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > maxSize) {
      ::close(fd);
      content.clear();
      errno = EFBIG;
      return ReadResult::Failed;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool replaceFile(const std::string& path, const std::string& content) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  const std::string target = replacedFile(path);
  if (target.empty()) return false;
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return false;
  }

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = writeAll(fd, content);
  if (ok && existed) {
    // Only a privileged writer can hand the file back to its owner; anyone else keeps the
    // file's permission bits only.
    if (::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) {
      ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    }
    if (ok) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) {
    ErrnoKeeper keep;
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    ErrnoKeeper keep;
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ErrnoKeeper keep;
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string lockPathOf(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return {};
  }
  const std::string target = replacedFile(path);
  if (target.empty()) return {};
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  char resolved[PATH_MAX];
  if (::realpath(folder.c_str(), resolved) == nullptr) return {};
  return std::string(resolved) + "/." + base + ".lock";
}

int lockFile(const std::string& lockPath) {
  for (;;) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      ErrnoKeeper keep;
      ::close(fd);
      return -1;
    }
    // The former holder removes the file before it lets go: a lock on a file that is no longer
    // the one at the path locks nothing, and is taken again on the file there now.
    struct stat held{}, named{};
    if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
}

void unlockFile(int fd, const std::string& lockPath) {
  if (fd < 0) return;
  ErrnoKeeper keep;
  ::unlink(lockPath.c_str());  // while still held: a waiter then sees it is gone
  ::close(fd);                 // closing the last descriptor releases the lock
}

}  // namespace platform::profile::detail
