#include "setup/tabrise/ProjectStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tabrise {
namespace {

constexpr char kSeqPrefix[] = "AI_PROJECT_SEQ_";
constexpr char kKeyPrefix[] = "C_KEYPREFIX";
constexpr char kTempSuffix[] = ".converting";
constexpr std::size_t kCopyBlock = 1 << 16;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Copies source to a new file `target` (which must not exist) through a temporary name, so that
// `target` appears only complete. 0 or an error code.
int32_t CopyComplete(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ErrorCodeOf(errno);
  const std::string temp = target + kTempSuffix;
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return ErrorCodeOf(e);
  }
  int32_t result = 0;
  std::vector<char> buffer(kCopyBlock);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result = ErrorCodeOf(errno);
      break;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        result = ErrorCodeOf(errno);
        break;
      }
      done += w;
    }
    if (result) break;
  }
  struct stat st {};
  if (!result && ::fstat(in, &st) == 0) ::fchmod(out, st.st_mode & 07777);
  if (!result && ::fsync(out) != 0) result = ErrorCodeOf(errno);
  ::close(in);
  if (::close(out) != 0 && !result) result = ErrorCodeOf(errno);
  if (!result && ::rename(temp.c_str(), target.c_str()) != 0) result = ErrorCodeOf(errno);
  if (result) ::unlink(temp.c_str());
  return result;
}

// True when both files have the same size and content.
bool SameContent(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  std::vector<char> ba(kCopyBlock), bb(kCopyBlock);
  for (;;) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    if (fa.gcount() != fb.gcount()) return false;
    if (!std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
    if (fa.gcount() == 0 || !fa || !fb) return !fa && !fb && fa.gcount() == fb.gcount();
  }
}

}  // namespace

int32_t ErrorCodeOf(int e) {
  switch (e) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY: return kErrorAccessDenied;
    case EEXIST: return kErrorFileExists;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    default: return kErrorGenFailure;
  }
}

std::string VersionFilePath(const std::string& store) { return store + "/RBlock"; }
std::string JobFilePath(const std::string& store, const std::string& area, const std::string& p) {
  return store + "/" + p + "/" + area + "/" + p + ".job";
}
std::string FrmFilePath(const std::string& store, const std::string& p) {
  return store + "/" + p + "/PERM/" + p + ".frm";
}
std::string SinfoFilePath(const std::string& store, const std::string& p) {
  return store + "/" + p + "/" + p + ".sinfo";
}
std::string SeqFilePath(const std::string& store, const std::string& p) {
  return store + "/" + p + "/" + p + ".seq";
}

bool IsReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

StoreVersionFile::StoreVersionFile(const std::string& store) : path(VersionFilePath(store)) {
  readOnly = IsReadOnly(path);
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    exists = errno != ENOENT && errno != ENOTDIR;
    return;
  }
  uint8_t bytes[4];
  if (::pread(fd, bytes, 4, 0) == 4) {
    exists = true;
    version.major = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    version.minor = static_cast<int16_t>(bytes[2] | bytes[3] << 8);
  }
}

StoreVersionFile::~StoreVersionFile() {
  if (fd >= 0) ::close(fd);
}

bool WriteStoreVersion(const std::string& store) {
  const int fd = ::open(VersionFilePath(store).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const uint8_t bytes[4] = {static_cast<uint8_t>(kCurrentMajor & 0xff), static_cast<uint8_t>(kCurrentMajor >> 8),
                            static_cast<uint8_t>(kCurrentMinor & 0xff), static_cast<uint8_t>(kCurrentMinor >> 8)};
  const bool ok = ::pwrite(fd, bytes, 4, 0) == 4;
  return ::close(fd) == 0 && ok;
}

bool ReadJobLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool IsSequenceProject(const std::string& jobPath) {
  std::ifstream in(jobPath);
  std::string line;
  while (ReadJobLine(in, line))
    if (StartsWith(line, kSeqPrefix)) return true;
  return false;
}

void CollectProjects(const std::string& store, std::vector<std::string>& list) {
  std::vector<std::string> folders;
  if (DIR* d = ::opendir(store.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      if (::stat((store + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(folders.begin(), folders.end());
  for (const std::string& p : folders) {
    const std::string job = JobFilePath(store, "PERM", p);
    if (!IsSequenceProject(job)) continue;
    const std::string frm = FrmFilePath(store, p);
    struct stat st {};
    if (IsReadOnly(job) || (::stat(frm.c_str(), &st) == 0 && IsReadOnly(frm))) throw SCnvErr(p);
    list.push_back(p);
    list.push_back(p);
  }
}

std::string MakeSinfoLine(std::string_view line) {
  const size_t eq = line.find('=');
  const std::string head = eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq + 1));
  const size_t comma = line.find(',');
  const size_t space = line.find(' ');
  const size_t start = comma == std::string_view::npos ? 0 : comma + 1;  // after the comma
  std::string value;
  if (space != std::string_view::npos && space == start)
    value = "0";
  else if (space != std::string_view::npos && space > start)
    value = std::string(line.substr(start, space - start));
  else
    value = std::string(line.substr(std::min(start, line.size())));
  return head + std::to_string(value.size()) + ":" + value;
}

std::string SinfoRecords(std::istream& job) {
  std::string out;
  std::string line;
  while (ReadJobLine(job, line)) {
    if (!StartsWith(line, kSeqPrefix) && !StartsWith(line, kKeyPrefix)) continue;
    std::string text = MakeSinfoLine(line);
    text.resize(kSinfoTextLength, ' ');
    out += text;
    out += '\n';
  }
  return out;
}

int32_t CopyFileOverwrite(const std::string& source, const std::string& target) {
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) return errno == ENOENT ? 0 : ErrorCodeOf(errno);
  struct stat tt {};
  if (::stat(target.c_str(), &tt) == 0 && S_ISDIR(tt.st_mode)) return kErrorAccessDenied;
  return CopyComplete(source, target);
}

int32_t CopyFileNoOverwrite(const std::string& source, const std::string& target) {
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) return errno == ENOENT ? 0 : ErrorCodeOf(errno);
  if (::lstat(target.c_str(), &st) == 0) return 0;
  return CopyComplete(source, target);
}

int32_t ConvertProject(const std::string& store, const std::string& p, const std::string& templateJob) {
  const std::string permJob = JobFilePath(store, "PERM", p);
  const std::string tempJob = JobFilePath(store, "TEMP", p);
  const std::string frm = FrmFilePath(store, p);
  const std::string sinfo = SinfoFilePath(store, p);
  const std::string seq = SeqFilePath(store, p);

  // The sequence information, written under a temporary name and renamed once complete; a
  // leftover of an earlier failed attempt is simply made again.
  struct stat st {};
  if (::stat(sinfo.c_str(), &st) != 0 && errno == ENOENT) {
    std::ifstream job(permJob);
    if (!job) return -1;
    const std::string records = SinfoRecords(job);
    const std::string temp = sinfo + kTempSuffix;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return -1;
    out.write(records.data(), static_cast<std::streamsize>(records.size()));
    out.close();
    if (!out || ::rename(temp.c_str(), sinfo.c_str()) != 0) {
      const int32_t code = ErrorCodeOf(errno ? errno : EIO);
      ::unlink(temp.c_str());
      return code;
    }
  }

  // The frame file's copy. The frame file is emptied further on only when this copy exists: made
  // now, or found equal to it; an empty or missing frame file holds nothing to lose.
  const bool seqExisted = ::lstat(seq.c_str(), &st) == 0;
  if (const int32_t r = CopyFileNoOverwrite(frm, seq); r != 0) return r;
  struct stat frmStat {};
  const bool frmHolds = ::stat(frm.c_str(), &frmStat) == 0 && frmStat.st_size > 0;
  if (seqExisted && frmHolds && !SameContent(frm, seq)) return kErrorFileExists;
  if (!seqExisted && frmHolds && ::lstat(seq.c_str(), &st) != 0) return kErrorGenFailure;

  if (const int32_t r = CopyFileOverwrite(templateJob, permJob); r != 0) return r;
  if (const int32_t r = CopyFileOverwrite(templateJob, tempJob); r != 0) return r;

  const int fd = ::open(frm.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrorCodeOf(errno);
  ::close(fd);
  return 0;
}

uint64_t ClusterSize(const std::string& path) {
  struct statvfs vfs {};
  if (::statvfs(VolumeRootPath(path).c_str(), &vfs) != 0 || vfs.f_frsize == 0) return 1;
  return vfs.f_frsize;
}

uint64_t AllocatedFileSize(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok || st.st_size <= 0) return 0;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  const uint64_t cluster = ClusterSize(path);
  return (size / cluster + (size % cluster ? 1 : 0)) * cluster;
}

uint64_t ProjectSpaceNeeded(const std::string& store, const std::string& p) {
  return AllocatedFileSize(JobFilePath(store, "PERM", p)) + AllocatedFileSize(FrmFilePath(store, p));
}

std::string VolumeRootPath(const std::string& path) {
  if (path.empty()) return {};
  std::string current = path;
  struct stat st {};
  // The nearest existing path.
  while (::stat(current.c_str(), &st) != 0) {
    const size_t slash = current.find_last_of('/');
    if (slash == std::string::npos) return "/";
    current = slash == 0 ? "/" : current.substr(0, slash);
  }
  if (current.empty() || current[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return {};
    current = std::string(cwd) + "/" + current;
  }
  // Up while the parent is on the same file system.
  const dev_t device = st.st_dev;
  while (current != "/") {
    const size_t slash = current.find_last_of('/');
    const std::string parent = slash == 0 ? "/" : current.substr(0, slash);
    struct stat ps {};
    if (::stat(parent.c_str(), &ps) != 0 || ps.st_dev != device) break;
    current = parent;
  }
  return current;
}

uint64_t FreeSpaceAvailable(const std::string& path) {
  struct statvfs vfs {};
  const std::string root = VolumeRootPath(path);
  if (root.empty() || ::statvfs(root.c_str(), &vfs) != 0) return 0;
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace tabrise
