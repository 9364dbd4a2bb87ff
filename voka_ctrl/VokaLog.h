#pragma once
// The controller's four logs per camera (interface, error, action and command log): text files
// named "<log name>.log", emptied when opened, each line also copied to a per-user FIFO
// "logout<pipe prefix>0". Where the files go and whether they are written come from the
// registry (HKLM "SOFTWARE\VEY\ZELO_V5": the folder value "ActLogPath", "LogType" for a
// time-stamped folder per process start, and one switch per log).

#include <string>

#include "ulvolib/Utility/LogWFile.h"
#include "ulvolib/Utility/ulvoException.h"
#include "voka_ctrl/VokaMsg.h"

namespace voka_ctrl {

inline constexpr char kZeloRegistryKey[] = "SOFTWARE\\VEY\\ZELO_V5";
inline constexpr char kNodePrefix[] = "voka";

// The time-stamped folder level shared by the logs of this process: empty, or "/" and the
// local date and time ("%d%02d%02d %02d%02d%02d") of the first log made while "LogType" is set.
std::string LogTimeFolder();
// Forgets the time-stamped level, so that the next log takes a fresh time (at every Connect).
void ResetLogTimeFolder();

class CVokaLog : public ulvo::CLogWFilePipe {
 public:
  // Reads the folder value and the switch (throws RegError when the key is missing).
  CVokaLog(std::string logName, std::string nodePrefix, std::string nodeText,
           std::string pipePrefix, std::string folderValueName, std::string switchValueName);

  // Chooses the folder (`folder` when it holds more than 3 characters that are not all blank,
  // with "<prefix>_<node>" below it; else the default folder), creates its missing levels and,
  // when the log is enabled, opens the file there, emptying it. True in every case; a file that
  // cannot be opened shows as IsOpen() false.
  virtual bool Open(const std::string& folder);

  bool Enabled() const { return enabled_; }
  const std::string& DefaultFolder() const { return defaultFolder_; }
  const std::string& Folder() const { return folder_; }

 protected:
  std::string nodePrefix_;
  std::string nodeText_;
  std::string folderValueName_;
  std::string switchValueName_;
  bool enabled_ = false;
  std::string defaultFolder_;
  std::string folder_;
};

class CVokaIfLog : public CVokaLog {
 public:
  explicit CVokaIfLog(std::string nodeText);
};

class CVokaErrLog : public CVokaLog {
 public:
  explicit CVokaErrLog(std::string nodeText);
  // "<tick> : ER <code> : <text> : osER <value> : <file> : <line>", file only, when enabled.
  void ErrorLine(const ulvo::ulvoException& error);
};

class CVokaActLog : public CVokaLog {
 public:
  explicit CVokaActLog(std::string nodeText);
  // "<tick> State: <state> : msg:  : node: <argument> : msg_id: <id> : params:" followed by
  // " : id:<parameter> : args: <text>" or "NON"; file only, when enabled.
  virtual void ActionLine(const std::string& stateName, const CVokaMsg& message);
};

class CVokaCmdLog : public CVokaLog {
 public:
  explicit CVokaCmdLog(std::string nodeText);
};

}  // namespace voka_ctrl
