#pragma once
// The library object: the job table and its lock (the engine), the error list and the trace
// log, started when the library loads and stopped when it unloads.
//
// Settings: the library's path with ".ini" (section "Logout", key "Enable", default 0). With
// Enable not 0 the trace log is the library's path with ".log" (emptied at load), or
// "PkvdConv.log" in the per-user log folder when the library's folder cannot be written.
// Lines: "%10d:%s\n" with a millisecond steady clock; TORMAVEX_PKVDCONV_CLOCK fixes the clock
// at a number of milliseconds (for tests).

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace ulvo {
class ulvoException;
}

namespace pkvdconv {

class CPkvdConvApp {
 public:
  // Builds the error list and the engine, then starts (InitInstance) from the library's path.
  explicit CPkvdConvApp(const std::string& libraryPath);
  // Stops (ExitInstance).
  ~CPkvdConvApp();
  CPkvdConvApp(const CPkvdConvApp&) = delete;
  CPkvdConvApp& operator=(const CPkvdConvApp&) = delete;

  bool InitInstance();
  // Stops every running job and waits for its worker, frees the jobs, closes the log.
  void ExitInstance();

  void TraceLine(const std::string& text);
  void TraceFailure(const ulvo::ulvoException& failure);
  void TraceUnknownFailure(int osError);

  bool LogOpen() const { return log_ != nullptr; }
  const std::string& LogPath() const { return logPath_; }

  // The library object of the process, or null while none is started.
  static CPkvdConvApp* Current();

 private:
  uint32_t Ticks() const;
  void Write(const std::string& line);

  std::string libraryPath_;
  std::string logPath_;
  std::FILE* log_ = nullptr;
  std::mutex logLock_;
  bool fixedClock_ = false;
  uint32_t clock_ = 0;
  bool started_ = false;
};

// The trace operations on the current library object (nothing without one).
void TraceLine(const std::string& text);
void TraceFailure(const ulvo::ulvoException& failure);
void TraceUnknownFailure(int osError);

}  // namespace pkvdconv
