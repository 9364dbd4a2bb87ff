#include "pelmora/links/LkbLink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pelmora/links/LkbHistoryDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/ProgramLink.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

namespace pw = platform::window;
namespace fs = std::filesystem;

namespace {

// Descriptors closed one by one where the kernel cannot close a range at once.
constexpr long kMaxDescriptorSweep = 65536;

std::string LkbLower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

std::string LkbFileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LkbFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool LkbEnsureFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

}  // namespace

bool WriteLkbInformationFile(const std::string& path, const std::string& recording, const std::string& fcv,
                             int32_t frameNumber) {
  ulvo::WIniFile ini(path);
  return ini.WriteString("GENERAL", "FILE", recording) && ini.WriteString("GENERAL", "FCV", fcv) &&
         ini.WriteString("GENERAL", "FNO", std::to_string(frameNumber));
}

CLkbLink::CLkbLink(std::string programPath, std::string windowTitle, QObject* parent) : QObject(parent) {
  Init(std::move(programPath), std::move(windowTitle));
  documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

void CLkbLink::Init(std::string programPath, std::string windowTitle) {
  programPath_ = std::move(programPath);
  windowTitle_ = std::move(windowTitle);
  informationFile_.clear();
  recordingPath_.clear();
  historyListFile_.clear();
  lastWritten_.clear();
}

CLkbLink::~CLkbLink() = default;

bool CLkbLink::SettingsUsable() const {
  std::error_code ec;
  return !windowTitle_.empty() && !programPath_.empty() && fs::is_regular_file(programPath_, ec);
}

std::string CLkbLink::HistoryFolder() const {
  std::string folder = documentsFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/lkb_history/";
}

bool CLkbLink::EnsureAnswerLink() {
  if (link_) return true;
  static std::atomic<int> counter{0};
  answerLink_ = "Pelmora LKB " + std::to_string(::getpid()) + "." + std::to_string(++counter);
  link_ = new pw::LinkWindow(answerLink_, [this](const pw::LinkMessage& m) { return OnLinkMessage(m); }, this);
  if (link_->Listen()) return true;
  const std::string error = link_->error();
  delete link_;
  link_ = nullptr;
  pw::messageBox("LKB: " + error, {}, pw::MB_OK | pw::MB_ICONERROR);
  return false;
}

int64_t CLkbLink::OnLinkMessage(const pw::LinkMessage& m) {
  if (m.message != pw::kLkbReadyMessage || static_cast<uint64_t>(m.wParam) != pw::kLkbHandshakeW ||
      m.dwData != pw::kLkbHandshakeL)
    return 0;
  if (onReady) onReady();
  return 1;
}

long CLkbLink::FindRunningProgram(const std::string& fileName) {
  const std::string wanted = LkbLower(fileName);
  if (wanted.empty()) return 0;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return 0;
  long found = 0;
  while (const dirent* e = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // The executable of the process (readable for this user's processes).
    char target[4096];
    const std::string exe = "/proc/" + std::string(e->d_name) + "/exe";
    const ssize_t n = ::readlink(exe.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    std::string path(target, static_cast<size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
      path.resize(path.size() - kDeleted.size());
    if (LkbLower(LkbFileName(path)) == wanted) {
      found = pid;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

bool CLkbLink::StartProgram(std::string& error) {
  // Everything the child needs is made before it exists.
  const std::string folder = LkbFolderOf(programPath_);
  std::vector<std::string> args = {programPath_, "/ack", answerLink_};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const long maxFd = std::min<long>(::sysconf(_SC_OPEN_MAX), kMaxDescriptorSweep);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The child starts LKB as a grandchild and ends at once, so LKB outlives no waiting parent.
    ::close(report[0]);
    const pid_t lkb = ::fork();
    if (lkb != 0) ::_exit(lkb < 0 ? 1 : 0);
    int failure = 0;
    if (::chdir(folder.c_str()) != 0) failure = errno;
    if (failure == 0) {
      // No descriptor beyond the standard ones reaches LKB: the report pipe moves to 3 (closed
      // on exec), every other one is closed.
      if (report[1] != 3 && ::dup3(report[1], 3, O_CLOEXEC) == 3) report[1] = 3;
      if (::syscall(SYS_close_range, 4U, ~0U, 0U) != 0)
        for (long fd = 4; fd < maxFd; ++fd) ::close(static_cast<int>(fd));
      ::execv(argv[0], argv.data());
      failure = errno;
    }
    [[maybe_unused]] const ssize_t w = ::write(report[1], &failure, sizeof failure);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    error = std::to_string(failure);
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "fork";
    return false;
  }
  return true;
}

bool CLkbLink::RunMeasurementCommand(bool linkSwitchedOn, const std::string& recordingPath,
                                    const std::function<void()>& builtIn) {
  if (!linkSwitchedOn) {
    if (builtIn) builtIn();
    return false;
  }
  if (!SettingsUsable()) {
    pw::messageBox(LoadString(kIdsSettingProblem), {}, pw::MB_OK | pw::MB_ICONERROR);
    return false;
  }
  return LaunchLkb(recordingPath);
}

bool CLkbLink::LaunchLkb(const std::string& recordingPath) {
  recordingPath_ = recordingPath;
  historyListFile_ = HistoryFolder() + "lkb_history.txt";
  std::error_code ec;
  if (fs::exists(historyListFile_, ec)) {
    std::string chosen;
    const int result = chooseHistory ? chooseHistory(historyListFile_, recordingPath_, chosen)
                                     : CLkbHistoryDlg(historyListFile_, recordingPath_).Choose(chosen);
    if (result != 1) return false;
    informationFile_ = chosen;
  }
  if (!EnsureAnswerLink()) return false;
  if (FindRunningProgram(LkbFileName(programPath_)) != 0) {
    // LKB is up already: the ready message is posted to this link itself.
    QTimer::singleShot(0, this, [this] {
      pw::LinkMessage ready;
      ready.message = pw::kLkbReadyMessage;
      ready.wParam = pw::kLkbHandshakeW;
      ready.dwData = pw::kLkbHandshakeL;
      OnLinkMessage(ready);
    });
    return true;
  }
  std::string error;
  if (!StartProgram(error)) {
    pw::messageBox("LKB 起動失敗. GetLastError=" + error, {}, pw::MB_OK | pw::MB_ICONERROR);
    return false;
  }
  return true;
}

std::string CLkbLink::StampedName(const std::string& baseName, const std::string& infoFolder,
                                 const std::string& fcvFolder) const {
  const ulvo::LocalTime t = ulvo::currentLocalTime();
  char stamp[32] = "";
  if (t.year > 0)
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
  const std::string plain = baseName + "_" + stamp;
  // A second hand-over within the same second gets a name of its own, so no earlier
  // information file (or its conversion settings) is overwritten.
  std::error_code ec;
  auto taken = [&](const std::string& name) {
    return fs::exists(infoFolder + name + ".ini", ec) || (!fcvFolder.empty() && fs::exists(fcvFolder + name + ".fcv", ec));
  };
  if (!taken(plain)) return plain;
  for (int n = 2; n <= kMaxStampCounter; ++n) {
    const std::string name = plain + "_" + std::to_string(n);
    if (!taken(name)) return name;
  }
  return plain;
}

void CLkbLink::HandOverToLkb(const std::string& baseName, int32_t frameNumber, const FcvWriter& writeFcv) {
  if (recordingPath_.empty()) return;
  lastWritten_.clear();
  const std::string infoFolder = HistoryFolder();
  const std::string fcvFolder = LkbFolderOf(programPath_) + "/FCV/";
  if (informationFile_.empty()) {
    const std::string name = StampedName(baseName, infoFolder, writeFcv ? fcvFolder : std::string());
    std::string fcv;
    if (writeFcv) {
      fcv = fcvFolder;
      if (LkbEnsureFolder(fcvFolder)) {
        fcv += name + ".fcv";
        if (!writeFcv(fcv)) pw::messageBox(LoadString(kIdsFcvFailed), {}, pw::MB_OK | pw::MB_ICONWARNING);
      } else {
        pw::messageBox(LoadString(kIdsFcvFailed), {}, pw::MB_OK | pw::MB_ICONWARNING);
      }
    }
    // The information file is chosen once its folder is there; a refused or failed write of
    // the file itself does not stop the hand-over.
    const std::string info = infoFolder + name + ".ini";
    const bool folderMade = LkbEnsureFolder(infoFolder);
    if (folderMade) {
      if (WriteLkbInformationFile(info, recordingPath_, fcv, frameNumber))
        lastWritten_ = info;
      else
        qWarning("LKB: the information file %s could not be written", info.c_str());
      informationFile_ = info;
    }
    // The history gets its line either way (with an empty information file when the folder
    // failed). A recording path holding a line end cannot be one line of it.
    bool noted = recordingPath_.find_first_of("\r\n") == std::string::npos;
    if (noted) {
      std::ofstream history(historyListFile_.empty() ? infoFolder + "lkb_history.txt" : historyListFile_,
                            std::ios::app | std::ios::binary);
      history << recordingPath_ << ',' << informationFile_ << '\n';
      history.flush();
      noted = static_cast<bool>(history);
    }
    if (!noted) pw::messageBox(LoadString(kIdsHistoryFailed), {}, pw::MB_OK | pw::MB_ICONERROR);
    if (!folderMade) {
      pw::messageBox(LoadString(kIdsFolderFailed), {}, pw::MB_OK | pw::MB_ICONERROR);
      informationFile_.clear();
      return;
    }
  }
  const std::vector<std::string> windows = pw::FindLinkWindows(windowTitle_);
  if (!windowTitle_.empty() && !windows.empty()) {
    pw::LinkMessage m;
    m.message = pw::kWmCopyData;
    m.wParam = 0;  // the answer is the link named with /ack
    m.dwData = kCopyDataTag;
    m.data = QByteArray::fromStdString(informationFile_);
    m.data.append('\0');
    // LKB may take a moment to answer: the wait cursor shows while it does.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int64_t taken = pw::SendLinkMessage(windows.front(), m, kHandOverTimeoutMs).value_or(0);
    QGuiApplication::restoreOverrideCursor();
    if (taken == 0) pw::messageBox("SendMessage WM_COPYDATA の失敗", {}, pw::MB_OK | pw::MB_ICONERROR);
  }
  informationFile_.clear();
}

}  // namespace pelmora
