#include "pkvdconv/Library.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/Engine.h"
#include "pkvdconv/Trace.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pkvdconv {

namespace {

std::atomic<CPkvdConvApp*> gCurrent{nullptr};

std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

template <class... Args>
std::string Printf(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

void SinkToLog(const std::string& text) { TraceLine(text); }

}  // namespace

CPkvdConvApp::CPkvdConvApp(const std::string& libraryPath) : libraryPath_(libraryPath) {
  ErrorList();
  Engine::Instance();
  started_ = InitInstance();
  gCurrent.store(this);
  SetTraceSink(&SinkToLog);
}

CPkvdConvApp::~CPkvdConvApp() {
  try {
    ExitInstance();
  } catch (...) {
  }
  SetTraceSink(nullptr);
  CPkvdConvApp* self = this;
  gCurrent.compare_exchange_strong(self, nullptr);
}

CPkvdConvApp* CPkvdConvApp::Current() { return gCurrent.load(); }

bool CPkvdConvApp::InitInstance() {
  if (const char* fixed = std::getenv("TORMAVEX_PKVDCONV_CLOCK"); fixed && *fixed) {
    fixedClock_ = true;
    clock_ = static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
  }
  const ulvo::RIniFile settings(WithExtension(libraryPath_, ".ini"));
  if (settings.GetInt("Logout", "Enable", 0) == 0) return true;
  std::string path = WithExtension(libraryPath_, ".log");
  if (::access(FolderOf(libraryPath_).c_str(), W_OK) != 0) {
    const std::string folder = ulvo::UserLogFolder();
    if (folder.empty() || !ulvo::MakeFolderTree(folder)) return true;
    const size_t slash = path.rfind('/');
    path = folder + (slash == std::string::npos ? path : path.substr(slash + 1));
  }
  log_ = std::fopen(path.c_str(), "w");
  if (log_) logPath_ = path;
  return true;
}

void CPkvdConvApp::ExitInstance() {
  Engine::Instance().Shutdown();
  std::lock_guard lock(logLock_);
  if (log_) {
    std::fclose(log_);
    log_ = nullptr;
  }
}

uint32_t CPkvdConvApp::Ticks() const {
  if (fixedClock_) return clock_;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CPkvdConvApp::Write(const std::string& line) {
  std::lock_guard lock(logLock_);
  if (!log_) return;
  std::fputs(line.c_str(), log_);
  std::fflush(log_);
}

void CPkvdConvApp::TraceLine(const std::string& text) {
  if (!log_) return;
  Write(Printf("%10d:%s\n", static_cast<int>(Ticks()), text.c_str()));
}

void CPkvdConvApp::TraceFailure(const ulvo::ulvoException& e) {
  if (!log_) return;
  Write(Printf("          error = %d, OS error = %d, %s, %s L.%d\n\n", e.code, e.osError, e.message.c_str(),
               e.file ? e.file : "", e.line));
}

void CPkvdConvApp::TraceUnknownFailure(int osError) {
  if (!log_) return;
  Write(Printf("          unknown exception occured. OS error = %d\n\n", osError));
}

void TraceLine(const std::string& text) {
  if (CPkvdConvApp* app = CPkvdConvApp::Current()) app->TraceLine(text);
}

void TraceFailure(const ulvo::ulvoException& failure) {
  if (CPkvdConvApp* app = CPkvdConvApp::Current()) app->TraceFailure(failure);
}

void TraceUnknownFailure(int osError) {
  if (CPkvdConvApp* app = CPkvdConvApp::Current()) app->TraceUnknownFailure(osError);
}

}  // namespace pkvdconv
