#include "ulvolib/image/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace ulvo {

namespace {

// Fresh names the temporary file tries before it gives up.
constexpr int kNameAttempts = 100;

// A seed of its own for each thread: the system's random source where it answers, else the
// clock, with the thread's identity.
uint64_t ThreadSeed() {
  uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    seed ^= static_cast<uint64_t>(std::random_device{}()) << 32;
  } catch (...) {
  }
  return seed ^ std::hash<std::thread::id>{}(std::this_thread::get_id());
}

// Six letters or digits for a temporary name, different on every call on any thread.
std::string RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{ThreadSeed()};
  std::string s(6, 'A');
  for (char& c : s) c = kChars[random() % (sizeof kChars - 1)];
  return s;
}

}  // namespace

std::string DamagedPathOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const size_t at = extension ? dot : path.size();
  return path.substr(0, at) + "-damaged" + path.substr(at);
}

ReplacingFile::ReplacingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  const size_t slash = finalPath_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : finalPath_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
  // Created exclusively with the mode of an ordinary new file (0666 less the process's mask,
  // which the system applies): the process's mask is never changed, as other threads create
  // files at the same time.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = folder + "." + name + "." + RandomSuffix();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      tempPath_ = std::move(path);
      return;
    }
    error_ = errno;
    if (error_ != EEXIST) return;
  }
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

bool ReplacingFile::Commit() { return CommitTo(finalPath_); }

bool ReplacingFile::CommitDamaged() { return CommitTo(DamagedPathOf(finalPath_)); }

bool ReplacingFile::CommitTo(const std::string& path) {
  if (committed_) return true;
  if (tempPath_.empty() || !Close() || error_ != 0 || ::rename(tempPath_.c_str(), path.c_str()) != 0) {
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
