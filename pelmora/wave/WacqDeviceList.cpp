#include "pelmora/wave/WacqDeviceList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "pelmora/wave/AddinFiles.h"
#include "platform/profile/profile.h"

namespace pelmora {

namespace {

constexpr const char* kListSection = "WACQ_DEVICE";
constexpr const char* kCountKey = "Devices";
// A "Devices" count beyond this is not followed (each entry is one section of a small file).
constexpr int kMaxDevices = 256;
constexpr std::size_t kSectionListBuffer = 65536;
constexpr std::size_t kNameBuffer = 4096;

bool CanWriteThere(const std::string& folder, const std::string& file) {
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && ::access(file.c_str(), W_OK) == 0;
}

std::string UserAddinFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tormavex/addins/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tormavex/addins/";
  return {};
}

std::string WacqLowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string AddinSettingsFilePath(const std::string& addinFolder, const std::string& fileName, bool forWriting) {
  std::string folder = addinFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string own = folder + fileName;
  if (CanWriteThere(folder, own)) return own;
  const std::string user = UserAddinFolder();
  if (user.empty()) return forWriting ? std::string() : own;
  const std::string fallback = user + fileName;
  if (forWriting) {
    // The per-user copy starts as the installed file, so that what is not rewritten stays.
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    if (!std::filesystem::exists(fallback, ec) && std::filesystem::is_regular_file(own, ec)) {
      std::filesystem::copy_file(own, fallback, ec);
    }
    return fallback;
  }
  std::error_code ec;
  return std::filesystem::exists(fallback, ec) ? fallback : own;
}

int ReadWacqDeviceList(WacqDeviceMap& devices) {
  std::string folder;
  return GetAddinFolder(folder) ? ReadWacqDeviceList(folder, devices) : 0;
}

int ReadWacqDeviceList(const std::string& addinFolder, WacqDeviceMap& devices) {
  if (addinFolder.empty()) return 0;
  const std::string path = AddinSettingsFilePath(addinFolder, kWacqListFileName, false);
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return 1;
  const int count = platform::profile::getInt(path, kListSection, kCountKey, 0);
  // The count is read only as far as the file has its sections: a damaged count stops at the
  // first section missing.
  std::set<std::string> sections;
  for (const std::string& name : platform::profile::getSectionNames(path, kSectionListBuffer)) {
    sections.insert(WacqLowerAscii(name));
  }
  for (int i = 0; i < count && i < kMaxDevices; ++i) {
    const std::string section = "DEVICE_" + std::to_string(i);
    if (sections.count(WacqLowerAscii(section)) == 0) break;
    const std::string name = platform::profile::getString(path, section.c_str(), "Name", "", kNameBuffer);
    if (name.empty()) continue;
    devices[name] = platform::profile::getInt(path, section.c_str(), "Use", 0);
  }
  return 1;
}

int WriteWacqDeviceList(const WacqDeviceMap& devices) {
  std::string folder;
  return GetAddinFolder(folder) ? WriteWacqDeviceList(folder, devices) : 0;
}

int WriteWacqDeviceList(const std::string& addinFolder, const WacqDeviceMap& devices) {
  if (addinFolder.empty()) return 0;
  const std::string path = AddinSettingsFilePath(addinFolder, kWacqListFileName, true);
  if (path.empty()) return 0;
  bool ok = platform::profile::writeString(path, kListSection, kCountKey, std::to_string(devices.size()).c_str());
  int i = 0;
  for (const auto& [name, use] : devices) {
    const std::string section = "DEVICE_" + std::to_string(i++);
    ok = platform::profile::writeString(path, section.c_str(), "Name", name.c_str()) && ok;
    ok = platform::profile::writeString(path, section.c_str(), "Use", std::to_string(use).c_str()) && ok;
  }
  return ok ? 1 : 0;
}

bool GetDeviceSettingsPath(const std::string& programFolder, const std::string& deviceName, std::string& path) {
  if (!IsPlainFileName(deviceName)) return false;
  std::string folder = programFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  path = AddinSettingsFilePath(folder + "addins/", deviceName + ".ini", true);
  return !path.empty();
}

}  // namespace pelmora
