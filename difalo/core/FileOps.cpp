#include "difalo/core/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace difalo {

bool GetDiskFree(const std::string& folder, uint64_t& freeBytes) {
  struct statvfs st {};
  if (folder.empty() || ::statvfs(folder.c_str(), &st) != 0) return false;
  freeBytes = static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
  return true;
}

bool CreateFolderPath(const std::string& path) {
  if (path.empty()) return true;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // An absolute path starts at the root; the first name of a relative path is a folder too.
  std::string current = parts.front().empty() ? "/" : "";
  bool result = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    current += parts[i];
    struct stat st {};
    if (::stat(current.c_str(), &st) != 0) {
      result = ::mkdir(current.c_str(), 0777) == 0;
      if (!result) break;
    }
    current += "/";
  }
  return result;
}

std::string NodeFileText(const CameraList& cameras, int& lines) {
  std::string text;
  lines = 0;
  for (const CCameraEntry& c : cameras) {
    if (!c.IsJd()) continue;
    text += c.name + "," + c.devType + "," + c.cid + "," + c.ipAddress;
    if (c.camNo != -1) text += "," + c.camNoText;
    text += "\n";
    ++lines;
  }
  return text;
}

bool ReplaceFileText(const std::string& path, const std::string& text, std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "Can't open\n" + path + ": " + std::strerror(errno) + "\n";
    return false;
  }
  // The node file is read by other programs: it gets the permissions a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const int writeError = ok ? 0 : errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int err = writeError != 0 ? writeError : errno;
    ::unlink(temp.c_str());
    error = "Can't write\n" + path + ": " + std::strerror(err) + "\n";
  }
  return ok;
}

}  // namespace difalo
