#pragma once
// File classes with 64-bit positions. Each owns one file descriptor (opened close-on-exec) and
// turns a failing system call into an empty exception object named after the class and the
// operation (ulvoRfile::XSeek, ulvoRfile::XRead, ulvoWfile::XSeek, ulvoWfile::XWrite); the
// system error stays in errno for the catcher.
//
// Sharing follows the open modes: readers take a shared lock, writers an exclusive one, so a
// file being written is not read at the same time and a file being read is not truncated.
// A failed open is not reported: the handle stays invalid and the first read or write throws.
//
// The recorded-file layer, the AVI container and every other file user share these classes.
// The base that owns the descriptor is FileHandle: the name Handle already belongs to the
// owner of waitable objects in this library (Handle.h).

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvo {

// Move methods of the 64-bit seeks.
enum SeekMethod : int { kFromBegin = 0, kFromCurrent = 1, kFromEnd = 2 };

// Open modes of ulvoRWfile.
enum OpenMode : int {
  kOpenRead = 1,       // read, shared with other readers, existing file only
  kOpenWrite = 2,      // write, not shared, always create (an existing file is truncated)
  kOpenReadWrite = 3,  // read and write, not shared, open or create (contents kept)
};

// Owns one descriptor; closes it once when destroyed. -1 is "no handle".
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : m_fd(fd) {}
  virtual ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsValid() const { return m_fd >= 0; }
  bool IsValidHandle() const { return IsValid(); }
  int GetFd() const { return m_fd; }
  // Replaces the descriptor without closing the previous one (the caller owns that one).
  void SetFd(int fd) { m_fd = fd; }

 protected:
  int m_fd = -1;
};

class ulvoRfile : public FileHandle {
 public:
  struct XSeek {};
  struct XRead {};

  // Opens an existing file for reading; a failed open leaves the handle invalid.
  explicit ulvoRfile(const std::string& path);
  ~ulvoRfile() override;

  virtual bool OpenRead(const std::string& path);

  // 64-bit seek from the start, the current position or the end; returns and remembers the new
  // position. Throws XSeek on failure (a negative result position among them).
  int64_t SeekFile(int64_t distance, SeekMethod method);
  int64_t Seek(int64_t distance, SeekMethod method) { return SeekFile(distance, method); }
  // Reads up to `count` bytes at the current position; fewer (possibly 0) only at the end of the
  // file. Throws XRead when the system read fails (an invalid handle among them).
  size_t ReadBytes(void* buffer, size_t count);
  size_t Read(void* buffer, size_t count) { return ReadBytes(buffer, count); }
  // Size of the open file, or -1 when it cannot be obtained.
  int64_t GetFileSize() const;

  int64_t GetPosition() const { return m_position; }
  const std::string& GetPath() const { return m_path; }

 protected:
  ulvoRfile() = default;
  int64_t m_position = 0;
  std::string m_path;
};

class ulvoWfile : public FileHandle {
 public:
  struct XSeek {};
  struct XWrite {};

  // Creates (or truncates) the file for writing; a failed open leaves the handle invalid.
  explicit ulvoWfile(const std::string& path);
  ~ulvoWfile() override;

  virtual bool OpenWrite(const std::string& path);

  // 64-bit seek of the write part; returns and remembers the new position. Throws XSeek.
  int64_t SeekFile(int64_t distance, SeekMethod method);
  int64_t Seek(int64_t distance, SeekMethod method) { return SeekFile(distance, method); }
  // Writes all `count` bytes at the current position. Throws XWrite on failure.
  size_t WriteBytes(const void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count) { return WriteBytes(buffer, count); }

  int64_t GetPosition() const { return m_position; }
  const std::string& GetPath() const { return m_path; }

 protected:
  ulvoWfile() = default;
  int64_t m_position = 0;
  std::string m_path;
};

// Read and write parts over one shared descriptor, closed once. Each part remembers the
// position of its own last seek; the file pointer itself is shared.
class ulvoRWfile : public ulvoRfile, public ulvoWfile {
 public:
  ulvoRWfile() = default;
  explicit ulvoRWfile(const std::string& path);  // open for reading
  ulvoRWfile(const std::string& path, int mode);
  ~ulvoRWfile() override;

  // Opens with one of the OpenMode values; any other mode fails (invalid handle, errno EINVAL).
  // A descriptor held from an earlier open is closed first. Returns whether it opened.
  virtual bool Open(const std::string& path, int mode);

  bool IsValid() const { return ulvoRfile::IsValid(); }
  int GetFd() const { return ulvoRfile::GetFd(); }
  using ulvoRfile::GetPath;
  using ulvoRfile::SeekFile;
};

// Byte order of values in byte arrays: little-endian when `littleEndian` is true, else
// big-endian, whatever the host's order.
uint16_t ReadUInt16(const void* bytes, bool littleEndian);
uint32_t ReadUInt32(const void* bytes, bool littleEndian);
float ReadFloat32(const void* bytes, bool littleEndian);
void WriteUInt16(void* bytes, uint16_t value, bool littleEndian);
void WriteUInt32(void* bytes, uint32_t value, bool littleEndian);
void WriteFloat32(void* bytes, float value, bool littleEndian);
void ReadUInt16Array(const void* bytes, uint16_t* values, size_t count, bool littleEndian);
void ReadUInt32Array(const void* bytes, uint32_t* values, size_t count, bool littleEndian);
void ReadFloat32Array(const void* bytes, float* values, size_t count, bool littleEndian);
void WriteUInt16Array(void* bytes, const uint16_t* values, size_t count, bool littleEndian);
void WriteUInt32Array(void* bytes, const uint32_t* values, size_t count, bool littleEndian);
void WriteFloat32Array(void* bytes, const float* values, size_t count, bool littleEndian);

}  // namespace ulvo
