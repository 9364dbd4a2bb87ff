#include "voka_ctrl/VokaLog.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/TickCount.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/winregs.h"
#include "voka_ctrl/TextUtil.h"

namespace voka_ctrl {

namespace {

constexpr size_t kShortFolderText = 3;  // folder texts this short or shorter are taken as none

std::mutex g_timeLock;
std::string g_timeFolder;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(first, last - first + 1);
}

// `a` and `b` joined by one '/'.
std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  std::string out = a;
  while (!out.empty() && out.back() == '/') out.pop_back();
  size_t from = 0;
  while (from < b.size() && b[from] == '/') ++from;
  return out + "/" + b.substr(from);
}

// Takes the time-stamped level when none is set and "LogType" asks for one.
void TakeTimeFolder(ulvo::CRreg& key) {
  std::lock_guard guard(g_timeLock);
  if (!g_timeFolder.empty()) return;
  uint32_t logType = 0;
  if (key.QueryDword("LogType", logType) != 0 || logType == 0) return;
  const ulvo::LocalTime t = ulvo::currentLocalTime();
  char text[48];
  std::snprintf(text, sizeof text, "/%d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  g_timeFolder = text;
}

long Tick() { return static_cast<long>(static_cast<int32_t>(ulvo::GetTickCount())); }

}  // namespace

std::string LogTimeFolder() {
  std::lock_guard guard(g_timeLock);
  return g_timeFolder;
}

void ResetLogTimeFolder() {
  std::lock_guard guard(g_timeLock);
  g_timeFolder.clear();
}

CVokaLog::CVokaLog(std::string logName, std::string nodePrefix, std::string nodeText,
                   std::string pipePrefix, std::string folderValueName, std::string switchValueName)
    : CLogWFilePipe(std::move(logName), std::move(pipePrefix), 0, kNoNumber, "log"),
      nodePrefix_(std::move(nodePrefix)),
      nodeText_(std::move(nodeText)),
      folderValueName_(std::move(folderValueName)),
      switchValueName_(std::move(switchValueName)) {
  ulvo::CRreg key(kZeloRegistryKey, ulvo::HKEY_LOCAL_MACHINE);
  TakeTimeFolder(key);
  std::string base;
  if (key.QueryString(folderValueName_.c_str(), base) != 0) base.clear();
  base = Trim(std::string(base.c_str()));  // without the stored terminating zero
  // Without a usable folder value the logs go to the per-user log folder, never to the root.
  if (base.size() <= kShortFolderText) base = ulvo::UserLogFolder();
  uint32_t enabled = 0;
  enabled_ = key.QueryDword(switchValueName_.c_str(), enabled) == 0 && enabled != 0;
  // The node text comes from the client: one safe folder name, whatever it holds.
  const std::string node = ulvo::SafeFileNameComponent(nodePrefix_ + "_" + nodeText_);
  defaultFolder_ = JoinPath(JoinPath(base, LogTimeFolder()), node);
  folder_ = defaultFolder_;
}

bool CVokaLog::Open(const std::string& folder) {
  folder_ = defaultFolder_;
  if (folder.size() > kShortFolderText) {
    const std::string trimmed = Trim(folder);
    if (!trimmed.empty())
      folder_ = JoinPath(trimmed, ulvo::SafeFileNameComponent(nodePrefix_ + "_" + nodeText_));
  }
  MakeFolderPath(folder_);
  if (enabled_) {
    ulvoLogWFile::Open(folder_);
  } else {
    Close();
  }
  return true;
}

CVokaIfLog::CVokaIfLog(std::string nodeText)
    : CVokaLog("IfNode", kNodePrefix, std::move(nodeText), "If", "ActLogPath", "EnableAxIfLog") {}

CVokaErrLog::CVokaErrLog(std::string nodeText)
    : CVokaLog("Error", kNodePrefix, std::move(nodeText), "Err", "ActLogPath", "EnableErrLog") {}

void CVokaErrLog::ErrorLine(const ulvo::ulvoException& e) {
  if (!enabled_) return;
  std::lock_guard guard(m_lock);
  if (!m_file) return;
  std::fprintf(m_file, "%ld : ER %d : %s : osER %d : %s : %d\n", Tick(), e.code, e.message.c_str(),
               e.osError, e.file ? e.file : "", e.line);
  // On disk at once, as the action lines are: the line must not wait in the buffer for the
  // log's close (a reader, or a program that ends abnormally, would find nothing).
  std::fflush(m_file);
}

CVokaActLog::CVokaActLog(std::string nodeText)
    : CVokaLog("ActLog", kNodePrefix, std::move(nodeText), "Act", "ActLogPath", "EnableActLog") {}

void CVokaActLog::ActionLine(const std::string& stateName, const CVokaMsg& m) {
  if (!enabled_) return;
  std::lock_guard guard(m_lock);
  if (!m_file) return;
  std::fprintf(m_file, "%ld State: %s : msg:  : node: %ld : msg_id: %d : params:", Tick(),
               stateName.c_str(), static_cast<long>(m.argument), m.id);
  if (m.param)
    std::fprintf(m_file, " : id:%d : args: %s", m.param->id, m.param->text.c_str());
  else
    std::fputs("NON", m_file);
  std::fputc('\n', m_file);
  std::fflush(m_file);
}

CVokaCmdLog::CVokaCmdLog(std::string nodeText)
    : CVokaLog("CmdNode", kNodePrefix, std::move(nodeText), "Cmd", "ActLogPath", "EnableCmndLog") {}

}  // namespace voka_ctrl
