#include "setup/install/InstallRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/setupapi/InfFile.h"

namespace install {
namespace sa = platform::setupapi;
namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] = "usage: install <INF_File full path>\n";
constexpr char kHelp[] =
    "Installs the SCSI camera driver package of the INF file: removes the devices of the camera\n"
    "setup class and an earlier version's driver files, installs the class and the driver for the\n"
    "camera's SCSI hardware id. On this system it works on the setup stand-in (the registry store\n"
    "and the driver store under $TORMAVEX_SYSTEM_DIR); no kernel driver is installed.\n"
    "Exit codes: 0 done, 1 restart required, 2 error.\n";
const char* const kOldFiles[] = {"system32/KelvCls.dll", "system32/KelvCo1.dll", "system32/Drivers/Tormavex.sys"};
const char* const kPackageFiles[] = {"KelvCo.inf", "KelvCo.pnf", "KelvCo1.dll", "Tormavex.sys"};

std::string Format(const char* format, const std::string& text) {
  std::string out = format;
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, text);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The hardware-id list of a device; false with the last error set when it cannot be read.
bool ReadHardwareIds(const sa::DeviceInfoSet* set, const sa::DeviceInfoData& d, std::vector<uint8_t>& ids) {
  uint32_t required = 0;
  ids.clear();
  while (!sa::GetHardwareIdProperty(set, d, ids.empty() ? nullptr : ids.data(),
                                    static_cast<uint32_t>(ids.size()), &required)) {
    if (sa::GetLastError() != sa::kErrorInsufficientBuffer || required <= ids.size()) return false;
    ids.assign(required, 0);
  }
  return true;
}

}  // namespace

bool ReportFailure(std::ostream& out, const std::string& step) {
  out << sa::FailureLine(step);
  return false;
}

void RemoveClassDevices(std::ostream& out, const sa::Guid& classGuid) {
  auto set = sa::GetClassDevs(nullptr, sa::DIGCF_ALLCLASSES);
  if (!set) {
    out << "failed SetupDiGetClassDevs(). error = " << static_cast<int>(sa::GetLastError()) << "\n";
    return;
  }
  sa::DeviceInfoData d;
  for (uint32_t i = 0; sa::EnumDeviceInfo(set.get(), i, d); ++i)
    if (d.classGuid == classGuid) sa::RemoveDevice(set.get(), d);
  if (sa::GetLastError() == sa::kErrorNoMoreItems)
    out << "end of SetupDiEnumDeviceInfo().\n";
  else
    out << "failed SetupDiEnumDeviceInfo(). error = " << static_cast<int>(sa::GetLastError()) << "\n";
}

void DeleteOldDriverFiles() {
  const std::string system = sa::SystemFolder();
  for (const char* f : kOldFiles) ::unlink((system + "/" + f).c_str());
}

bool InfHasClassInstall(const std::string& infPath) {
  sa::InfFile inf;
  if (!inf.Load(infPath)) return false;
  if (!inf.IsVersion4() || !SameText(inf.ClassName(), kInfClassName)) return false;
  return inf.HasLines(kClassInstallSection);
}

bool FindDeviceByHardwareId(std::ostream& out, const std::string& hardwareId) {
  out << Format("Search for Device ID: [%s]\n", hardwareId);
  auto set = sa::GetClassDevs(nullptr, sa::DIGCF_ALLCLASSES | sa::DIGCF_PRESENT);
  if (!set) return ReportFailure(out, "GetClassDevs(All Present Devices)");
  sa::DeviceInfoData d;
  std::vector<uint8_t> ids;
  bool found = false;
  for (uint32_t i = 0; !found && sa::EnumDeviceInfo(set.get(), i, d); ++i) {
    if (!ReadHardwareIds(set.get(), d, ids)) {
      if (sa::GetLastError() == sa::kErrorInvalidData) continue;
      return ReportFailure(out, "GetDeviceRegistryProperty");
    }
    for (size_t at = 0; at < ids.size() && ids[at] != 0;) {
      const char* id = reinterpret_cast<const char*>(ids.data() + at);
      const size_t length = strnlen(id, ids.size() - at);
      const std::string text(id, length);
      out << Format("Compare device ID: [%s]\n", text);
      if (text == hardwareId) {
        out << Format("Found! [%s]\n", text);
        found = true;
        sa::SetLastError(sa::kErrorSuccess);
        break;
      }
      at += length + 1;
    }
  }
  const uint32_t pending = sa::GetLastError();
  if (pending != 0) ReportFailure(out, "EnumDeviceInfo");
  sa::SetLastError(pending);
  return pending == 0;
}

bool CreateAndInstallDevice(std::ostream& out, const std::string& hardwareId, const std::string& infPath,
                            bool* reboot) {
  sa::Guid guid;
  char className[kMaxClassName];
  if (!sa::GetINFClass(infPath, guid, className, sizeof className, nullptr))
    return ReportFailure(out, "GetINFClass");
  auto set = sa::CreateDeviceInfoList(&guid);
  if (!set) return ReportFailure(out, "CreateDeviceInfoList");
  sa::DeviceInfoData element;
  if (!sa::CreateDeviceInfo(set.get(), className, guid, sa::DICD_GENERATE_ID, element)) {
    ReportFailure(out, "CreateDeviceInfo");
  } else {
    std::vector<uint8_t> list(hardwareId.begin(), hardwareId.end());
    list.push_back(0);
    list.push_back(0);
    if (!sa::SetHardwareIdProperty(set.get(), element, list.data(), static_cast<uint32_t>(list.size()))) {
      ReportFailure(out, "SetDeviceRegistryProperty");
    } else if (!sa::UpdateDriverForPlugAndPlayDevices(hardwareId, infPath, sa::INSTALLFLAG_FORCE, reboot)) {
      // The new element has no device behind it yet: its failed update is no error.
      if (!sa::CallClassInstallerRemove(set.get(), element)) ReportFailure(out, "CallClassInstaller(REMOVE)");
      sa::SetLastError(sa::kErrorSuccess);
    } else {
      sa::SetLastError(sa::kErrorSuccess);
    }
  }
  return sa::GetLastError() == 0;
}

std::string FindInstalledInfCopy(const std::string& infPath) {
  struct stat inf {};
  if (::stat(infPath.c_str(), &inf) != 0) return {};
  std::vector<fs::path> copies;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(sa::SystemFolder()) / "inf", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 7 && name.rfind("oem", 0) == 0 && SameText(name.substr(name.size() - 4), ".inf"))
      copies.push_back(e.path());
  }
  std::sort(copies.begin(), copies.end());
  for (const fs::path& c : copies) {
    struct stat st {};
    if (::stat(c.c_str(), &st) != 0 || st.st_size != inf.st_size ||
        st.st_mtim.tv_sec != inf.st_mtim.tv_sec || st.st_mtim.tv_nsec != inf.st_mtim.tv_nsec)
      continue;
    std::string pnf = c.string();
    pnf[pnf.size() - 3] = 'p';
    return pnf;
  }
  return {};
}

void MoveOldBackupFiles(const std::string& backupFolder) {
  const fs::path keep = fs::path(backupFolder) / "Bckup";
  std::error_code ec;
  fs::create_directory(keep, ec);
  for (const char* f : kPackageFiles) {
    // A move onto an existing name fails, as the system's move does.
    if (fs::exists(keep / f, ec)) continue;
    fs::rename(fs::path(backupFolder) / f, keep / f, ec);
  }
}

void RefreshReinstallBackups(const std::string& infArgument) {
  std::string inf = infArgument;
  if (!inf.empty() && inf.front() == '"') inf.erase(0, 1);
  const size_t slash = inf.find_last_of('/');
  const fs::path infFolder = slash == std::string::npos ? fs::path() : fs::path(inf.substr(0, slash));
  const std::string pnf = FindInstalledInfCopy(inf);
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(fs::path(sa::SystemFolder()) / "system32/ReinstallBackups", ec))
    if (e.is_directory(ec) && fs::exists(e.path() / "KelvCo1.dll", ec)) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  const auto overwrite = fs::copy_options::overwrite_existing;
  for (const fs::path& folder : folders) {
    MoveOldBackupFiles(folder.string());
    fs::copy_file(infFolder / "KelvCo.inf", folder / "KelvCo.inf", overwrite, ec);
    if (!pnf.empty()) fs::copy_file(pnf, folder / "KelvCo.pnf", overwrite, ec);
    fs::copy_file(infFolder / "KelvCo1.dll", folder / "KelvCo1.dll", overwrite, ec);
    fs::copy_file(infFolder / "Tormavex.sys", folder / "Tormavex.sys", overwrite, ec);
  }
}

int Run(const std::vector<std::string>& arguments, std::ostream& out) {
  // Asked for its usage, the installer explains itself and installs nothing.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kUsage << kHelp;
    return kExitInstalled;
  }
  if (arguments.size() != 1) {
    out << kUsage;
    return kExitError;
  }
  const std::string& inf = arguments[0];
  struct stat st {};
  if (inf.empty() || ::stat(inf.c_str(), &st) != 0) {
    out << "  File not found.\n" << kUsage;
    return kExitError;
  }
  RemoveClassDevices(out, *sa::Guid::Parse(kCameraClassGuid));
  DeleteOldDriverFiles();
  if (InfHasClassInstall(inf) && !sa::InstallClass(inf, sa::DI_FORCECOPY | sa::DI_QUIETINSTALL)) {
    ReportFailure(out, "Failed class install.\n");
    return kExitError;
  }
  bool reboot = false;
  if (FindDeviceByHardwareId(out, kCameraHardwareId)) {
    if (!sa::UpdateDriverForPlugAndPlayDevices(kCameraHardwareId, inf, sa::INSTALLFLAG_FORCE, &reboot)) {
      ReportFailure(out, "UpdateDriverForPlugAndPlayDevices");
      return kExitError;
    }
  } else {
    if (sa::GetLastError() != sa::kErrorNoMoreItems) return kExitError;
    if (!CreateAndInstallDevice(out, kCameraHardwareId, inf, &reboot)) return kExitError;
  }
  RefreshReinstallBackups(inf);
  out << "Driver Installed successfully.\n";
  if (reboot) {
    out << "(Reboot Required)\n";
    return kExitRestart;
  }
  return kExitInstalled;
}

}  // namespace install
