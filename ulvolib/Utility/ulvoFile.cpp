#include "ulvolib/Utility/ulvoFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ulvo {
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

FileHandle::~FileHandle() {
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

// ---- byte order ----

namespace {
template <typename T>
T ReadOrdered(const void* bytes, bool littleEndian) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    const size_t k = littleEndian ? sizeof(T) - 1 - i : i;
    v = (v << 8) | p[k];
  }
  return static_cast<T>(v);
}
template <typename T>
void WriteOrdered(void* bytes, T value, bool littleEndian) {
  auto* p = static_cast<uint8_t*>(bytes);
  uint64_t v = value;
  for (size_t i = 0; i < sizeof(T); ++i) {
    const size_t k = littleEndian ? i : sizeof(T) - 1 - i;
    p[k] = static_cast<uint8_t>(v & 0xFF);
    v >>= 8;
  }
}
}  // namespace

uint16_t ReadUInt16(const void* b, bool le) { return ReadOrdered<uint16_t>(b, le); }
uint32_t ReadUInt32(const void* b, bool le) { return ReadOrdered<uint32_t>(b, le); }
float ReadFloat32(const void* b, bool le) {
  const uint32_t bits = ReadOrdered<uint32_t>(b, le);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
void WriteUInt16(void* b, uint16_t v, bool le) { WriteOrdered(b, v, le); }
void WriteUInt32(void* b, uint32_t v, bool le) { WriteOrdered(b, v, le); }
void WriteFloat32(void* b, float v, bool le) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteOrdered(b, bits, le);
}
void ReadUInt16Array(const void* b, uint16_t* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) v[i] = ReadUInt16(static_cast<const uint8_t*>(b) + 2 * i, le);
}
void ReadUInt32Array(const void* b, uint32_t* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) v[i] = ReadUInt32(static_cast<const uint8_t*>(b) + 4 * i, le);
}
void ReadFloat32Array(const void* b, float* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) v[i] = ReadFloat32(static_cast<const uint8_t*>(b) + 4 * i, le);
}
void WriteUInt16Array(void* b, const uint16_t* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) WriteUInt16(static_cast<uint8_t*>(b) + 2 * i, v[i], le);
}
void WriteUInt32Array(void* b, const uint32_t* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) WriteUInt32(static_cast<uint8_t*>(b) + 4 * i, v[i], le);
}
void WriteFloat32Array(void* b, const float* v, size_t n, bool le) {
  for (size_t i = 0; i < n; ++i) WriteFloat32(static_cast<uint8_t*>(b) + 4 * i, v[i], le);
}

}  // namespace ulvo
