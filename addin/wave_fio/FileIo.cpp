#include "addin/wave_fio/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace fiowvwf {

namespace {

constexpr std::size_t kWriteBufferBytes = 1u << 20;
constexpr std::size_t kCopyChunkBytes = 1u << 20;
constexpr int kTempNameAttempts = 16;

bool WriteAll(int fd, const unsigned char* data, std::size_t bytes) {
  while (bytes > 0) {
    const ssize_t n = ::write(fd, data, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file the path stands for: a symbolic link's target, so that replacing it keeps the link.
std::string ResolvedTarget(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    const auto resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return resolved.string();
  }
  return path;
}

}  // namespace

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileReader::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool FileReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) const {
  auto* out = static_cast<unsigned char*>(buffer);
  while (bytes > 0) {
    const ssize_t n = ::pread(fd_, out, bytes, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    offset += static_cast<std::uint64_t>(n);
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

FileReplacement::FileReplacement(const std::string& target) : target_(ResolvedTarget(target)) {}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool FileReplacement::Begin() {
  const std::filesystem::path target(target_);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::random_device random;
  for (int attempt = 0; attempt < kTempNameAttempts && fd_ < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::string name = folder + "/." + target.filename().string() + "." + suffix + ".tmp";
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temp_ = name;
    } else if (errno != EEXIST) {
      break;
    }
  }
  ok_ = fd_ >= 0;
  buffer_.reserve(kWriteBufferBytes);
  return ok_;
}

bool FileReplacement::Flush() {
  if (!ok_) return false;
  if (!buffer_.empty()) {
    ok_ = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  return ok_;
}

bool FileReplacement::Append(const void* data, std::size_t bytes) {
  if (!ok_) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  if (buffer_.size() + bytes > kWriteBufferBytes) {
    if (!Flush()) return false;
    if (bytes >= kWriteBufferBytes) {
      ok_ = WriteAll(fd_, p, bytes);
      if (ok_) position_ += bytes;
      return ok_;
    }
  }
  buffer_.insert(buffer_.end(), p, p + bytes);
  position_ += bytes;
  return true;
}

bool FileReplacement::AppendFrom(const FileReader& source, std::uint64_t offset, std::uint64_t bytes) {
  std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kCopyChunkBytes)));
  while (ok_ && bytes > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, chunk.size()));
    if (!source.ReadAt(offset, chunk.data(), n)) {
      ok_ = false;
      break;
    }
    Append(chunk.data(), n);
    offset += n;
    bytes -= n;
  }
  return ok_;
}

bool FileReplacement::WriteAt(std::uint64_t offset, const void* data, std::size_t bytes) {
  if (!Flush()) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::pwrite(fd_, p, bytes, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ok_ = false;
    p += n;
    offset += static_cast<std::uint64_t>(n);
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileReplacement::Commit() {
  if (!Flush() || ::fsync(fd_) != 0) return ok_ = false;
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0) return ok_ = false;
  if (::close(fd_) != 0) {
    fd_ = -1;
    return ok_ = false;
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return ok_ = false;
  committed_ = true;
  return true;
}

}  // namespace fiowvwf
