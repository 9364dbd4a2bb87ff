#include "jd_pkvd_fc/pkvd/FileHandle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace jd_pkvd_fc {
namespace {

// Opens with the given flags and takes the sharing lock without waiting; -1 with errno set
// when either fails. Truncation happens only once the exclusive lock is held.
int OpenShared(const std::string& path, int flags, bool exclusive, bool truncate) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 ||
      (truncate && ::ftruncate(fd, 0) != 0)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

int Whence(SeekMethod method) {
  switch (method) {
    case kFromBegin: return SEEK_SET;
    case kFromCurrent: return SEEK_CUR;
    case kFromEnd: return SEEK_END;
  }
  return -1;
}

}  // namespace

Handle::~Handle() {
  if (m_fd >= 0) ::close(m_fd);
}

// ---- read part ----

ulvoRfile::ulvoRfile(const std::string& path) { OpenRead(path); }

ulvoRfile::~ulvoRfile() = default;

bool ulvoRfile::OpenRead(const std::string& path) {
  m_path = path;
  m_position = 0;
  m_fd = OpenShared(path, O_RDONLY, false, false);
  return m_fd >= 0;
}

int64_t ulvoRfile::SeekFile(int64_t distance, SeekMethod method) {
  const int whence = Whence(method);
  if (whence < 0) {
    errno = EINVAL;
    throw XSeek{};
  }
  const off_t pos = ::lseek(m_fd, static_cast<off_t>(distance), whence);
  if (pos < 0) throw XSeek{};
  m_position = pos;
  return m_position;
}

size_t ulvoRfile::ReadBytes(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(m_fd, p + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw XRead{};
    }
    if (got == 0) break;  // end of file
    done += static_cast<size_t>(got);
  }
  return done;
}

int64_t ulvoRfile::GetFileSize() const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return -1;
  return st.st_size;
}

// ---- write part ----

ulvoWfile::ulvoWfile(const std::string& path) { OpenWrite(path); }

ulvoWfile::~ulvoWfile() = default;

bool ulvoWfile::OpenWrite(const std::string& path) {
  m_path = path;
  m_position = 0;
  m_fd = OpenShared(path, O_WRONLY | O_CREAT, true, true);
  return m_fd >= 0;
}

int64_t ulvoWfile::SeekFile(int64_t distance, SeekMethod method) {
  const int whence = Whence(method);
  if (whence < 0) {
    errno = EINVAL;
    throw XSeek{};
  }
  const off_t pos = ::lseek(m_fd, static_cast<off_t>(distance), whence);
  if (pos < 0) throw XSeek{};
  m_position = pos;
  return m_position;
}

size_t ulvoWfile::WriteBytes(const void* buffer, size_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(m_fd, p + done, count - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw XWrite{};
    }
    if (put == 0) {
      errno = EIO;
      throw XWrite{};
    }
    done += static_cast<size_t>(put);
  }
  return done;
}

// ---- both parts ----

ulvoRWfile::ulvoRWfile(const std::string& path) : ulvoRfile(path) {
  ulvoWfile::m_fd = ulvoRfile::m_fd;
  ulvoWfile::m_path = path;
}

ulvoRWfile::ulvoRWfile(const std::string& path, int mode) { Open(path, mode); }

ulvoRWfile::~ulvoRWfile() {
  // The descriptor is shared: the read part forgets it, the write part's base closes it.
  ulvoRfile::m_fd = -1;
}

bool ulvoRWfile::Open(const std::string& path, int mode) {
  if (ulvoWfile::m_fd >= 0) ::close(ulvoWfile::m_fd);
  int fd = -1;
  switch (mode) {
    case kOpenRead: fd = OpenShared(path, O_RDONLY, false, false); break;
    case kOpenWrite: fd = OpenShared(path, O_WRONLY | O_CREAT, true, true); break;
    case kOpenReadWrite: fd = OpenShared(path, O_RDWR | O_CREAT, true, false); break;
    default: errno = EINVAL; break;
  }
  ulvoRfile::m_fd = fd;
  ulvoWfile::m_fd = fd;
  ulvoRfile::m_path = path;
  ulvoWfile::m_path = path;
  ulvoRfile::m_position = 0;
  ulvoWfile::m_position = 0;
  return fd >= 0;
}

}  // namespace jd_pkvd_fc
