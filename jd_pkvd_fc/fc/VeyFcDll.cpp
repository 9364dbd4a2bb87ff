#include "jd_pkvd_fc/fc/VeyFcDll.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"

namespace jd_pkvd_fc {

namespace {

std::atomic<int> g_trace{-1};  // -1: not decided yet, then 0 or 1

// The registered server path, without the terminating zeros the store keeps; empty when the
// key or the value is missing.
std::string RegisteredServerPath() {
  std::string value;
  try {
    ulvo::CRreg key(VeyFcDll::kServerClassKey, ulvo::HKEY_CLASSES_ROOT);
    if (key.QueryString("", value) != 0) return {};
  } catch (const ulvo::RegError&) {
    return {};
  }
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

bool MakeFolders(const std::string& folder) {
  std::string partial;
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (i < folder.size()) partial += folder[i];
  }
  return true;
}

}  // namespace

VeyFcDll::VeyFcDll() : deviceTable{1, 2, 3, 4, 5, 6, 7, 8, 9, -1} {
  bitmapHeader.biSize = 0;
  bitmapHeader.biPlanes = 0;
}

VeyFcDll::~VeyFcDll() {
  FreeModule();
  CloseLog();
}

std::string VeyFcDll::LibraryPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return {};
  const std::string registered = RegisteredServerPath();
  std::string folder;
  if (!registered.empty()) {
    // A registration that is not an absolute path names no folder we may load from.
    if (registered.front() != '/') return {};
    folder = registered.substr(0, registered.rfind('/'));
    if (folder.empty()) folder = "/";
  } else {
    // No conversion server registered: the plain file name, taken from the program's folder or,
    // when it is not there, from the folder of the library that holds this code (a camera
    // server that a client program created loads the engine installed beside it).
    folder = platform::dynlib::programFolder();
    if (folder.empty()) return {};
    struct stat s {};
    if (::stat((folder + "/" + name).c_str(), &s) != 0) {
      Dl_info info{};
      if (::dladdr(reinterpret_cast<void*>(&VeyFcDll::LibraryPath), &info) != 0 && info.dli_fname &&
          info.dli_fname[0] == '/') {
        const std::string own = platform::dynlib::folderOf(info.dli_fname);
        if (!own.empty() && ::stat((own + "/" + name).c_str(), &s) == 0) folder = own;
      }
    }
  }
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool VeyFcDll::LoadFromServerFolder(const std::string& name) {
  FreeModule();
  const std::string path = LibraryPath(name);
  if (!path.empty()) module = platform::dynlib::Library::tryLoad(path);
  modulePath = path;
  ulvo::DebugOutput("  Load %s %s library\n", module.isLoaded() ? "Success" : "Failed",
                         path.empty() ? name.c_str() : path.c_str());
  return module.isLoaded();
}

bool VeyFcDll::FreeModule() {
  module = platform::dynlib::Library();
  return true;
}

void* VeyFcDll::Symbol(const char* name) const { return module.symbol(name); }

void VeyFcDll::SetTraceEnabled(bool on) { g_trace = on ? 1 : 0; }

bool VeyFcDll::IsTraceEnabled() {
  int v = g_trace;
  if (v < 0) {
    const char* env = std::getenv("TORMAVEX_SDC_TRACE");
    v = (env && *env && std::strcmp(env, "0") != 0) ? 1 : 0;
    g_trace = v;
  }
  return v == 1;
}

std::string VeyFcDll::LogPath() {
  std::string base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return base + "/tormavex/log/SDC-IF.log";
}

void VeyFcDll::OpenLog() {
  CloseLog();
  if (!IsTraceEnabled()) return;
  const std::string path = LogPath();
  if (path.empty() || !MakeFolders(path.substr(0, path.rfind('/')))) return;
  log = std::fopen(path.c_str(), "w");
}

void VeyFcDll::CloseLog() {
  if (log) {
    std::fclose(log);
    log = nullptr;
  }
}

void VeyFcDll::WriteTrace(const std::string& line) {
  if (!log) return;
  std::fwrite(line.data(), 1, line.size(), log);
  std::fflush(log);
}

void VeyFcDll::Trace(const char* format, ...) {
  if (!log) return;
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (n < 0) return;
  text.assign(buffer, static_cast<size_t>(std::min<int>(n, sizeof(buffer) - 1)));
  WriteTrace(text);
}

}  // namespace jd_pkvd_fc
