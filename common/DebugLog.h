#pragma once
// The user debug log "usrmisc.log" beside the program. Each line reads
// "MM/DD/YY hh:mm:ss <program file name> <text>". When the file has reached its size limit
// it is moved to a numbered backup before the next line: "<base><n>.log" in the same folder,
// 0 the oldest, at most BACKUPNUM of them. The limits come from "usrmisc.ini" beside the log
// (section "LOG": "LOGMAX", default 50000 bytes; "BACKUPNUM", default 5).

#include <cstdint>
#include <mutex>
#include <string>

namespace pelmora {

class SdbgLog {
 public:
  static constexpr uint32_t kDefaultMaxSize = 50000;
  static constexpr int32_t kDefaultBackupCount = 5;

  // Not ready: nothing is written until Configure or LoadSettings succeeds.
  SdbgLog() = default;
  virtual ~SdbgLog() = default;
  SdbgLog(const SdbgLog&) = delete;
  SdbgLog& operator=(const SdbgLog&) = delete;

  // The process-wide log in the program's folder, named after the program; not ready when
  // the program's path cannot be read.
  static SdbgLog& Instance();
  // The program's folder and file name; false when the program's path cannot be read.
  static bool GetModuleFolderAndName(std::string& folder, std::string& name);

  // Reads LOGMAX and BACKUPNUM from folder + settingsName and calls Configure.
  bool LoadSettings(const std::string& folder, const std::string& fileName,
                    const std::string& settingsName);
  bool InitFromIni(const std::string& folder, const std::string& fileName,
                   const std::string& settingsName) {
    return LoadSettings(folder, fileName, settingsName);
  }
  // False, changing nothing, for an empty folder or name or a number below 1.
  bool Configure(const std::string& folder, const std::string& fileName, int64_t maxSize,
                 int64_t backupCount);
  bool Init(const std::string& folder, const std::string& fileName, int64_t maxSize,
            int64_t backupCount) {
    return Configure(folder, fileName, maxSize, backupCount);
  }
  // The program's file name that starts every line.
  void SetPrefix(const std::string& prefix);

  // Rotates when due, then appends the line; all under the log's lock.
  void Write(const std::string& text);
  // Writes "<source> line:<line>, code:0x<code>"; nothing without a source text.
  void ReportError(const char* source, int line, unsigned code);
  void WriteErrorLine(const char* source, int line, unsigned code) { ReportError(source, line, code); }

  bool IsReady() const;
  std::string FullPath() const;
  uint32_t MaxSize() const;
  int32_t BackupCount() const;

 private:
  // True when the log had reached its size and was rotated.
  bool RotateIfFull();
  bool CheckRotate() { return RotateIfFull(); }
  // Moves the log to the next numbered backup, dropping the oldest beyond the backup count.
  void RotateLogFiles(const std::string& fileName, const std::string& folder,
                      int32_t backupCount);
  // The backups "<base>*.log" in the folder (the log itself not counted); -1 without the folder.
  int64_t CountLogFiles(const std::string& base, const std::string& folder) const;
  void WriteLine(const std::string& text);

  mutable std::mutex lock_;
  std::string folder_;  // with a trailing '/'
  std::string fileName_;
  std::string fullPath_;
  std::string prefix_;
  uint32_t maxSize_ = 0;
  int32_t backupCount_ = 0;
  bool ready_ = false;
};

// SdbgLog::ReportError on the process-wide log. The date-time module reports its invalid
// arguments through it.
void ReportError(const char* source, int line, unsigned code);

}  // namespace pelmora
