#pragma once
// File classes of the recorded-file layer. Each owns one file descriptor (opened close-on-exec)
// and turns failing system calls into small exception objects; the system error stays in errno.
// Sharing follows the open modes: readers take a shared lock, writers an exclusive one, so a
// file being written is not read at the same time and a file being read is not truncated.

#include <cstddef>
#include <cstdint>
#include <string>

namespace jd_pkvd_fc {

// Move methods of the 64-bit seeks.
enum SeekMethod : int { kFromBegin = 0, kFromCurrent = 1, kFromEnd = 2 };

// Open modes of ulvoRWfile.
enum OpenMode : int {
  kOpenRead = 1,       // read, shared with other readers, existing file only
  kOpenWrite = 2,      // write, not shared, always create (an existing file is truncated)
  kOpenReadWrite = 3,  // read and write, not shared, open or create
};

class Handle {
 public:
  Handle() = default;
  explicit Handle(int fd) : m_fd(fd) {}
  virtual ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool IsValid() const { return m_fd >= 0; }
  int GetFd() const { return m_fd; }

 protected:
  int m_fd = -1;
};

class ulvoRfile : public Handle {
 public:
  struct XSeek {};
  struct XRead {};

  // Opens an existing file for reading; a failed open leaves the handle invalid.
  explicit ulvoRfile(const std::string& path);
  ~ulvoRfile() override;

  virtual bool OpenRead(const std::string& path);

  // 64-bit seek; returns and remembers the new position. Raises XSeek on failure.
  int64_t SeekFile(int64_t distance, SeekMethod method);
  // Reads up to `count` bytes at the current position; fewer only at the end of the file.
  // Raises XRead when the system read fails.
  size_t ReadBytes(void* buffer, size_t count);
  // Size of the open file, or -1 when it cannot be obtained.
  int64_t GetFileSize() const;

  int64_t GetPosition() const { return m_position; }
  const std::string& GetPath() const { return m_path; }

 protected:
  ulvoRfile() = default;
  int64_t m_position = 0;
  std::string m_path;
};

class ulvoWfile : public Handle {
 public:
  struct XSeek {};
  struct XWrite {};

  // Creates (or truncates) the file for writing; a failed open leaves the handle invalid.
  explicit ulvoWfile(const std::string& path);
  ~ulvoWfile() override;

  virtual bool OpenWrite(const std::string& path);

  // 64-bit seek of the write part; returns and remembers the new position. Raises XSeek.
  int64_t SeekFile(int64_t distance, SeekMethod method);
  // Writes all `count` bytes at the current position. Raises XWrite on failure.
  size_t WriteBytes(const void* buffer, size_t count);

  int64_t GetPosition() const { return m_position; }
  const std::string& GetPath() const { return m_path; }

 protected:
  ulvoWfile() = default;
  int64_t m_position = 0;
  std::string m_path;
};

// Read and write parts over one shared descriptor, closed once.
class ulvoRWfile : public ulvoRfile, public ulvoWfile {
 public:
  explicit ulvoRWfile(const std::string& path);  // open for reading
  ulvoRWfile(const std::string& path, int mode);
  ~ulvoRWfile() override;

  // Opens with one of the OpenMode values; any other mode fails. Returns whether it opened.
  virtual bool Open(const std::string& path, int mode);

  bool IsValid() const { return ulvoRfile::IsValid(); }
  using ulvoRfile::GetPath;
  using ulvoRfile::SeekFile;
};

}  // namespace jd_pkvd_fc
