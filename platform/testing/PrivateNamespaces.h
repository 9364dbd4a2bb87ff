#pragma once
// Namespaces of a test program's own (a mount namespace, a network namespace), entered while the
// program has one thread, so that the mounts and adapters a test makes are seen by nobody else.
// As the administrator they are made directly; otherwise inside a user namespace where this user
// is the administrator. The mounts are made private, so that nothing mounted here reaches the
// system.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform::testing {

namespace detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

}  // namespace detail

// Enters namespaces of `flags` (CLONE_NEWNS among them); why it could not, or empty.
inline std::string EnterPrivateNamespaces(int flags) {
  if (::unshare(flags) != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | flags) != 0) return std::string("no namespace of its own: ") + std::strerror(errno);
    if (!detail::WriteProcFile("/proc/self/setgroups", "deny") ||
        !detail::WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !detail::WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "the user namespace's maps cannot be written";
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("the namespace's mounts cannot be made private: ") + std::strerror(errno);
  return {};
}

}  // namespace platform::testing
