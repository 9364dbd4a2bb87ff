#pragma once
// The add-in's file access: a reader of a regular file by offset, and a writer that builds a
// new file under a temporary name in the target's folder and puts it in place of the target
// only when everything was written, so a failed write leaves the old file byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fiowvwf {

class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens a regular file for reading.
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }
  // Reads exactly `bytes` at `offset`; false on a short read or an error.
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();  // removes the temporary file unless committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the temporary file beside the target; false when the folder takes no new file.
  bool Begin();
  // Appends bytes; a failure sticks (ok() turns false) and later writes do nothing.
  bool Append(const void* data, std::size_t bytes);
  // Appends `bytes` bytes of `source` from `offset`.
  bool AppendFrom(const FileReader& source, std::uint64_t offset, std::uint64_t bytes);
  // Overwrites bytes already appended.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t bytes);
  std::uint64_t Position() const { return position_; }
  bool ok() const { return ok_; }
  // Flushes, syncs, gives the file the target's permissions (a new target: the usual ones)
  // and renames it over the target. False (the target untouched) after any failure.
  bool Commit();

 private:
  bool Flush();

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool ok_ = false;
  bool committed_ = false;
  std::uint64_t position_ = 0;
  std::vector<unsigned char> buffer_;
};

}  // namespace fiowvwf
