#pragma once
// The files Convoya keeps beside its program: the options "Convoya.ini" (section OPTION) and the
// run logs in "log/". When the program's folder cannot be written, the options go to the
// per-user configuration folder ($XDG_CONFIG_HOME/tormavex/) and the logs to the per-user log
// folder. The run log is named by the local time of its run ("%04d%02d%02d%02d%02d%02d");
// TORMAVEX_CONVOYA_CLOCK fixes that time to its fourteen digits (tests).

#include <cstdio>
#include <string>

namespace convoya {

inline constexpr const char* kOptionSection = "OPTION";

struct Options {
  std::string defaultFolder;  // DEFAULT_FOLDER
  bool watch = false;         // WATCH_FOLDER_SW
  int watchSeconds = 1;       // WATCH_FOLDER_TIME, at least 1

  void Read(const std::string& iniPath);
  // False when the file could not be written.
  bool Write(const std::string& iniPath) const;
};

// The folder of the running program, with a trailing '/'.
std::string ProgramFolder();
// Whether the folder exists and this user may write into it.
bool WritableFolder(const std::string& folder);
// "Convoya.ini" in the folder, or in the per-user configuration folder when it is not writable.
std::string OptionsPath(const std::string& programFolder);
// "log/" in the folder (with a trailing '/'), or the per-user log folder when the program's
// folder cannot be written.
std::string LogFolder(const std::string& programFolder);
// The local time as fourteen digits.
std::string TimeStamp();

// The run log: a text file open only during a run.
class RunLog {
 public:
  ~RunLog() { Close(); }
  // Closes an open log and creates the file anew; false when it cannot be created.
  bool Open(const std::string& path);
  // Writes the text when open.
  void Write(const std::string& text);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace convoya
