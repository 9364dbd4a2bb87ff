#include "common/DebugLog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

namespace {

// A limit as the settings file holds it: read as at most 127 characters and converted as a
// decimal number; a missing key, no number or a value below 1 gives the default.
int64_t ReadLimit(const ulvo::RIniFile& ini, const char* key, int64_t def, int64_t max) {
  std::string text = ini.GetString("LOG", key, std::to_string(def).c_str());
  if (text.size() > 127) text.resize(127);
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v < 1) return def;
  return v > max ? max : v;
}

std::string BaseName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string BackupName(const std::string& folder, const std::string& base, int64_t n) {
  return folder + base + std::to_string(n) + ".log";
}

}  // namespace

SdbgLog& SdbgLog::Instance() {
  static SdbgLog* log = [] {
    auto* l = new SdbgLog();  // lives to the end of the process, for late reporters
    std::string folder, fileName;
    if (GetModuleFolderAndName(folder, fileName)) {
      l->SetPrefix(fileName);
      l->LoadSettings(folder, "usrmisc.log", "usrmisc.ini");
    }
    return l;
  }();
  return *log;
}

bool SdbgLog::GetModuleFolderAndName(std::string& folder, std::string& name) {
  return ulvo::GetModulePathParts(folder, name);
}

bool SdbgLog::LoadSettings(const std::string& folder, const std::string& fileName,
                           const std::string& settingsName) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const ulvo::RIniFile ini(dir + settingsName);
  const int64_t maxSize = ReadLimit(ini, "LOGMAX", kDefaultMaxSize, UINT32_MAX);
  const int64_t backups = ReadLimit(ini, "BACKUPNUM", kDefaultBackupCount, INT32_MAX);
  return Configure(folder, fileName, maxSize, backups);
}

bool SdbgLog::Configure(const std::string& folder, const std::string& fileName, int64_t maxSize,
                        int64_t backupCount) {
  if (folder.empty() || fileName.empty() || maxSize < 1 || backupCount < 1 ||
      maxSize > UINT32_MAX || backupCount > INT32_MAX) {
    return false;
  }
  std::lock_guard<std::mutex> guard(lock_);
  folder_ = folder.back() == '/' ? folder : folder + "/";
  fileName_ = fileName;
  fullPath_ = folder_ + fileName_;
  maxSize_ = static_cast<uint32_t>(maxSize);
  backupCount_ = static_cast<int32_t>(backupCount);
  ready_ = true;
  return true;
}

void SdbgLog::SetPrefix(const std::string& prefix) {
  std::lock_guard<std::mutex> guard(lock_);
  prefix_ = prefix;
}

bool SdbgLog::IsReady() const {
  std::lock_guard<std::mutex> guard(lock_);
  return ready_;
}

std::string SdbgLog::FullPath() const {
  std::lock_guard<std::mutex> guard(lock_);
  return fullPath_;
}

uint32_t SdbgLog::MaxSize() const {
  std::lock_guard<std::mutex> guard(lock_);
  return maxSize_;
}

int32_t SdbgLog::BackupCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return backupCount_;
}

void SdbgLog::Write(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  RotateIfFull();
  WriteLine(text);
}

bool SdbgLog::RotateIfFull() {
  if (!ready_) return false;
  struct stat st {};
  const uint64_t size = ::stat(fullPath_.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  if (size < maxSize_) return false;
  RotateLogFiles(fileName_, folder_, backupCount_);
  return true;
}

int64_t SdbgLog::CountLogFiles(const std::string& base, const std::string& folder) const {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return -1;
  // The other "<base>*.log" files: the log itself is left out of the count by name, so a log
  // whose name does not end in ".log" numbers its first backup 0 as well.
  int64_t n = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == fileName_) continue;
    if (name.size() < base.size() + 4 || name.compare(0, base.size(), base) != 0 ||
        name.compare(name.size() - 4, 4, ".log") != 0) {
      continue;
    }
    struct stat st {};
    if (::stat((folder + name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ++n;
  }
  ::closedir(dir);
  return n;
}

// The current log becomes the newest backup; once there are as many backups as allowed, the
// oldest (number 0) goes and the others move down by one. Failures of single moves are
// ignored: the log goes on.
void SdbgLog::RotateLogFiles(const std::string& fileName, const std::string& folder,
                             int32_t backupCount) {
  const std::string base = BaseName(fileName);
  // The next backup number is the count of the backups already there.
  const int64_t n = CountLogFiles(base, folder);
  if (n < 0) return;
  ::rename((folder + fileName).c_str(), BackupName(folder, base, n).c_str());
  if (n >= backupCount) {
    ::unlink(BackupName(folder, base, 0).c_str());
    for (int64_t i = 0; i < n; ++i) {
      ::rename(BackupName(folder, base, i + 1).c_str(), BackupName(folder, base, i).c_str());
    }
  }
}

void SdbgLog::WriteLine(const std::string& text) {
  if (!ready_) return;
  const ulvo::LocalTime t = ulvo::currentLocalTime();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d ", t.month, t.day,
                t.year % 100, t.hour, t.minute, t.second);
  const std::string line = stamp + prefix_ + " " + text + "\n";
  const int fd = ::open(fullPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t w = ::write(fd, line.data() + done, line.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<size_t>(w);
  }
  ::close(fd);
}

void SdbgLog::ReportError(const char* source, int line, unsigned code) {
  if (!source) return;
  char tail[64];
  std::snprintf(tail, sizeof tail, " line:%d, code:0x%08X", line, code);
  Write(std::string(source) + tail);
}

void ReportError(const char* source, int line, unsigned code) {
  SdbgLog::Instance().ReportError(source, line, code);
}

}  // namespace pelmora
