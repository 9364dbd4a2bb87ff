#include "setup/setupktrb/SetupKtrb.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/board/ktrb.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "platform/setupapi/setupapi.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace setupktrb {
namespace sa = platform::setupapi;
namespace reg = platform::registry;

namespace {

std::mutex gDebugMutex;
std::function<void(const std::string&)> gDebugSink;

bool SamePrefix(std::string_view id, std::string_view prefix) {
  if (id.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(id[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

void ReportFailure(const std::string& step) { OutputDebugString(sa::FailureLine(step)); }

std::string HardwareIdPrefix() {
  reg::Key key;
  std::string prefix;
  if (reg::openKey(reg::Root::LocalMachine, kSettingsKey, reg::Access::Read, key) != reg::kSuccess ||
      key.getString(kPrefixValue, prefix) != reg::kSuccess)
    return {};
  return prefix;
}

}  // namespace

void SetDebugOutput(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(gDebugMutex);
  gDebugSink = std::move(sink);
}

void OutputDebugString(const std::string& text) {
  std::lock_guard lock(gDebugMutex);
  if (gDebugSink) {
    gDebugSink(text);
  } else {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  }
}

std::string LibraryFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&CheckKtrbDriver), &info) == 0 || !info.dli_fname ||
      info.dli_fname[0] != '/')
    return platform::dynlib::programFolder();
  return platform::dynlib::folderOf(info.dli_fname);
}

void AppendLog(const std::string& logPath, const std::string& line) {
  const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;  // a log that cannot be written never changes the result
  }
  ::close(fd);
}

int32_t CheckKtrbDriverIn(const std::string& folder) {
  std::string error;
  auto library = platform::dynlib::Library::tryLoad(folder + "/" + kBoardLibrary, &error);
  if (!library.isLoaded()) return -1;
  auto open = reinterpret_cast<ktrbOpen_fn>(library.symbol("ktrbOpen"));
  auto close = reinterpret_cast<ktrbClose_fn>(library.symbol("ktrbClose"));
  const bool hasRevision = library.symbol("ktrbGetRevision") != nullptr;
  int32_t result = -1;
  if (open && close) {
    const ktrb_handle board = open(0);
    if (board == 0) {
      result = -3;
    } else {
      result = hasRevision ? 0 : -2;
      close(board);
    }
  }
  library.unload();
  return result;
}

std::string FindBoardHardwareId(const std::string& prefix, const std::string& logPath) {
  auto set = sa::GetClassDevs(nullptr, sa::DIGCF_ALLCLASSES | sa::DIGCF_PRESENT);
  if (!set) {
    ReportFailure("GetClassDevs(All Present Devices)");
    return {};
  }
  AppendLog(logPath, "Search for Device ID: [" + prefix + "]\r\n");
  std::string found;
  sa::DeviceInfoData d;
  std::vector<uint8_t> ids;
  for (uint32_t i = 0; found.empty() && sa::EnumDeviceInfo(set.get(), i, d); ++i) {
    uint32_t required = 0;
    ids.clear();
    bool read = true;
    while (!sa::GetHardwareIdProperty(set.get(), d, ids.empty() ? nullptr : ids.data(),
                                      static_cast<uint32_t>(ids.size()), &required)) {
      if (sa::GetLastError() != sa::kErrorInsufficientBuffer || required <= ids.size()) {
        read = false;
        break;
      }
      ids.assign(required, 0);
    }
    if (!read) {
      if (sa::GetLastError() == sa::kErrorInvalidData) continue;
      const uint32_t code = sa::GetLastError();
      ReportFailure("GetDeviceRegistryProperty");
      sa::SetLastError(code);
      return {};
    }
    for (size_t at = 0; at < ids.size() && ids[at] != 0;) {
      const char* id = reinterpret_cast<const char*>(ids.data() + at);
      const size_t length = strnlen(id, ids.size() - at);
      const std::string text(id, length);
      AppendLog(logPath, "Compare device ID: [" + text + "]\r\n");
      if (found.empty() && SamePrefix(text, prefix)) found = text;
      at += length + 1;
    }
  }
  if (!found.empty()) {
    AppendLog(logPath, "Found! [" + found + "]\r\n");
    sa::SetLastError(sa::kErrorSuccess);
  }
  const uint32_t pending = sa::GetLastError();
  if (pending != 0) ReportFailure("EnumDeviceInfo");
  sa::SetLastError(pending);
  return found;
}

}  // namespace setupktrb

extern "C" {

int32_t CheckKtrbDriver(void) { return setupktrb::CheckKtrbDriverIn(setupktrb::LibraryFolder()); }

int32_t UpdateKtrbDriver(const char* infPath, const char* logPath) {
  namespace sa = platform::setupapi;
  const std::string inf = infPath ? infPath : "";
  const std::string log = logPath ? logPath : "";
  setupktrb::OutputDebugString(inf);
  setupktrb::OutputDebugString(log);
  struct stat st {};
  if (inf.empty() || ::stat(inf.c_str(), &st) != 0) return 2;
  const std::string prefix = setupktrb::HardwareIdPrefix();
  if (prefix.empty()) {
    sa::SetLastError(sa::kErrorFileNotFound);
    setupktrb::ReportFailure(std::string(setupktrb::kPrefixValue));
    return 2;
  }
  const std::string id = setupktrb::FindBoardHardwareId(prefix, log);
  bool reboot = false;
  if (!id.empty()) {
    if (!sa::UpdateDriverForPlugAndPlayDevices(id, inf, sa::INSTALLFLAG_FORCE, &reboot)) {
      setupktrb::ReportFailure("UpdateDriverForPlugAndPlayDevices");
      return 2;
    }
  } else if (sa::GetLastError() != sa::kErrorNoMoreItems) {
    return 2;
  }
  return reboot ? 1 : 0;
}

}  // extern "C"
