#include "pelmora/camdocs/autoseq/AutoSeqLog.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pelmora/cambar/AutoSeqStepLine.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kStringAutoSequence = 4312;
constexpr const char* kLogFolder = "AutoSeqLog";
constexpr const char* kDashes = "-------------------------------------";

bool IsExistingFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string FormatAutoSeqText(const char* format, auto... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

AutoSeqLog::AutoSeqLog(AutoSeqLogHooks hooks) : hooks_(std::move(hooks)) {}

std::string AutoSeqLog::TimeStamp() const {
  const ulvo::LocalTime t = hooks_.now ? hooks_.now() : ulvo::currentLocalTime();
  return FormatAutoSeqText("%4d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

int AutoSeqLog::ModeCode(const std::string& state) {
  if (state == "READY") return 3;
  if (state == "VIEW") return 4;
  if (state == "ARM") return 5;
  if (state == "REC") return 6;
  if (state == "WAIT") return 7;
  return 0;
}

bool AutoSeqLog::OpenForAppend() {
  if (path_.empty()) return false;
  // Created when missing, never truncated; writes go to the end.
  file_.open(path_, std::ios::out | std::ios::app);
  return file_.is_open();
}

int AutoSeqLog::Open(const std::string& dataRoot) {
  if (!IsExistingFolder(dataRoot)) return 0;
  std::string folder = dataRoot;
  if (folder.back() != '/') folder += '/';
  folder += kLogFolder;
  if (!IsExistingFolder(folder)) CreateFolderPath(folder);
  path_ = folder + "/" + TimeStamp() + ".Log";
  if (!file_.is_open()) OpenForAppend();
  if (!file_.is_open()) return 0;
  file_.close();
  return 1;
}

bool AutoSeqLog::Gate() const {
  if (hooks_.oneShotRunning && hooks_.oneShotRunning()) return false;
  const bool frame = hooks_.mainFrameExists && hooks_.mainFrameExists();
  if (frame && !(hooks_.barAutoSequence && hooks_.barAutoSequence())) return false;
  return true;
}

void AutoSeqLog::WriteLine(const std::string& text, bool addBreak) {
  if (!Gate()) return;
  if (file_.is_open()) file_.close();
  if (file_.is_open()) return;
  if (!OpenForAppend()) return;  // the line is dropped: the loop goes on without it
  file_ << text;
  if (addBreak) file_ << '\n';
  file_.close();
}

void AutoSeqLog::WriteHeader(const std::vector<std::vector<std::string>>& cameras) {
  const ulvo::LocalTime t = hooks_.now ? hooks_.now() : ulvo::currentLocalTime();
  WriteLine(FormatAutoSeqText("Pelmora Auto Record/Download Started. \n\nDate : %4d:%02d:%02d:%02d:%02d:%02d\n",
                              t.year, t.month, t.day, t.hour, t.minute, t.second),
            true);
  int index = 0;
  for (const std::vector<std::string>& items : cameras) {
    auto item = [&items](size_t n) { return n < items.size() ? items[n].c_str() : ""; };
    WriteLine(FormatAutoSeqText("[camera%d]\n Name:%s\n IP Address:%s\n ID:%s\n Device Type:%s\n Port No:%s Cam Type:%s\n\n",
                                ++index, item(0), item(1), item(2), item(3), item(4), item(7)),
              true);
  }
  WriteLine(kDashes, true);
}

void AutoSeqLog::WriteStartCount(uint64_t run, uint64_t total) {
  WriteLine(TimeStamp() + " : AutoSeq Start Count " + std::to_string(run) + " / " + std::to_string(total) + " [1]",
            true);
}

void AutoSeqLog::WriteEnd() { WriteLine(TimeStamp() + " : AutoSeq End [2]", true); }

void AutoSeqLog::WriteStep(int type, bool ok) {
  const std::string step = AutoSeqStepLine(type, ok);
  if (step.empty()) return;
  WriteLine(TimeStamp() + " : " + step, true);
}

void AutoSeqLog::WriteModeChanged(const std::string& deviceType, const std::string& cameraNumber,
                                  const std::string& cid, const std::string& nickname, const std::string& state) {
  WriteLine(TimeStamp() + " : " + deviceType + " " + cameraNumber + " " + cid + " " + nickname + " ModeChanged " +
                state + "[" + std::to_string(ModeCode(state)) + "]",
            true);
}

void AutoSeqLog::WriteCameraMessage(const std::string& deviceType, const std::string& cid,
                                    const std::string& displayName, const std::string& message) {
  WriteLine(TimeStamp() + " : " + deviceType + " " + cid + " " + displayName + " " + LoadString(kStringAutoSequence) +
                " " + message,
            true);
}

void AutoSeqLog::Close() {
  if (file_.is_open()) file_.close();
}

int CreateFolderPath(const std::string& path) {
  if (path.empty()) return 0;
  std::string built;
  size_t pos = 0;
  bool any = false;
  if (path.front() == '/') built = "/";
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    const std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    any = true;
    built += part;
    std::error_code error;
    if (!std::filesystem::exists(built, error)) {
      if (::mkdir(built.c_str(), 0777) != 0) return 0;
    }
    built += '/';
  }
  return any ? 1 : 0;
}

}  // namespace pelmora
