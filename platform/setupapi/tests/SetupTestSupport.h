#pragma once
// Test support for the setup stand-ins: a temporary folder that also serves as registry store and
// system folder, and a device provider whose devices a test sets.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/setupapi/setupapi.h"

namespace setup_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-setup-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FakeDevices : public platform::setupapi::DeviceProvider {
 public:
  std::vector<platform::setupapi::PresentDevice> devices;
  std::vector<platform::setupapi::PresentDevice> PresentDevices() override { return devices; }
};

// A private registry store and system folder, and a device provider the test fills; all undone at
// the end.
class SetupEnvironment {
 public:
  SetupEnvironment() : devices(std::make_shared<FakeDevices>()) {
    ::setenv("TORMAVEX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    ::setenv("TORMAVEX_SYSTEM_DIR", (folder / "windows").c_str(), 1);
    std::filesystem::create_directories(folder / "windows");
    previous_ = platform::setupapi::SetDeviceProvider(devices);
  }
  ~SetupEnvironment() {
    platform::setupapi::SetDeviceProvider(previous_);
    ::unsetenv("TORMAVEX_SYSTEM_DIR");
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
  }
  std::string System(const std::string& relative) const { return folder / ("windows/" + relative); }

  TempFolder folder;
  std::shared_ptr<FakeDevices> devices;

 private:
  std::shared_ptr<platform::setupapi::DeviceProvider> previous_;
};

inline constexpr char kCameraClassGuid[] = "{FDDE2327-11D5-49D1-8056-43179DF861B7}";

// An INF of the camera class with a class installer section.
inline std::string CameraInf(const std::string& className = "TORMAVEX", bool classInstall = true) {
  std::string text =
      "; camera driver\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=%ClassName%\r\n"
      "ClassGUID={FDDE2327-11D5-49D1-8056-43179DF861B7}\r\nProvider=vey\r\n\r\n";
  if (classInstall) text += "[ClassInstall32]\r\nAddReg=ClassReg\r\n\r\n";
  text += "[Strings]\r\nClassName=\"" + className + "\"\r\n";
  return text;
}

}  // namespace setup_test
