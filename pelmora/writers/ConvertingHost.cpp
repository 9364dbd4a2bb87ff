#include "pelmora/writers/ConvertingHost.h"

#include <sys/statfs.h>

#include <string>

#include "pelmora/writers/WriterTexts.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

constexpr long kFatMagic = 0x4d44;  // FAT volumes
constexpr uint64_t kFatFileLimit = 0xFFFFFFFFull;

// The nearest existing folder of a path that may not exist yet.
std::string ExistingFolder(std::string path) {
  struct statfs info;
  while (!path.empty()) {
    if (::statfs(path.c_str(), &info) == 0) return path;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    path = slash == 0 ? "/" : path.substr(0, slash);
    if (path == "/") return path;
  }
  return ".";
}

}  // namespace

void ConvertingHost::ReportAbort(const std::string& detail, int titleId) {
  platform::window::messageBox(WriterText(titleId) + "\n" + detail, {},
                               platform::window::MB_OK | platform::window::MB_ICONWARNING);
}

bool ConvertingHost::CheckFileSystemLimits(const std::map<std::string, uint64_t>& files) {
  for (const auto& [path, size] : files) {
    struct statfs info;
    if (::statfs(ExistingFolder(path).c_str(), &info) != 0) continue;
    if (static_cast<long>(info.f_type) == kFatMagic && size > kFatFileLimit) return false;
  }
  return true;
}

}  // namespace pelmora
