#include "platform/registry/src/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform::registry::detail {

namespace {

// A store file beyond this size is not one that this program wrote.
constexpr off_t kMaxStoreFileSize = 64 * 1024 * 1024;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

bool makeFolders(const std::string& folder) {
  std::string path;
  size_t pos = 0;
  while (pos <= folder.size()) {
    size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    path = folder.substr(0, next);
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    pos = next + 1;
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status readWhole(const std::string& path, std::string& text) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return kFileNotFound;
    return errno == EACCES ? kAccessDenied : kRegistryCorrupt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxStoreFileSize) {
    return kRegistryCorrupt;
  }
  text.clear();
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kRegistryCorrupt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(kMaxStoreFileSize)) return kRegistryCorrupt;
  }
  return kSuccess;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

Status loadRoot(Root root, Node& tree) {
  tree.values.clear();
  tree.children.clear();
  std::string text;
  Status s = readWhole(storeFile(root), text);
  if (s == kFileNotFound) return kSuccess;  // nothing stored yet
  if (s != kSuccess) return s;
  std::string why;
  return parseTree(text, tree, why) ? kSuccess : kRegistryCorrupt;
}

Status modifyRoot(Root root, const std::function<Status(Node&)>& change) {
  const std::string file = storeFile(root);
  const std::string folder = folderOf(file);
  if (!makeFolders(folder)) return kWriteFault;

  // The lock lives in its own file: the store file itself is replaced by every save.
  Fd lock(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return kWriteFault;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return kWriteFault;
  }

  Node tree;
  Status s = loadRoot(root, tree);
  if (s != kSuccess) return s;  // never overwrite a store that does not read back
  s = change(tree);
  if (s == kNothingToSave) return kSuccess;
  if (s != kSuccess) return s;

  const std::string text = formatTree(tree);
  // A temporary left behind by a crash is simply overwritten; readers never look at it.
  const std::string temp = file + ".tmp";
  {
    Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0) return kWriteFault;
    if (!writeAll(out.get(), text) || ::fsync(out.get()) != 0) {
      ::unlink(temp.c_str());
      return kWriteFault;
    }
    if (::close(out.release()) != 0) {
      ::unlink(temp.c_str());
      return kWriteFault;
    }
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return kWriteFault;
  }
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return kSuccess;
}

}  // namespace platform::registry::detail
