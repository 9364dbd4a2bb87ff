#include "telgar/tests/TelgarTestEnv.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "platform/registry/registry.h"
#include "telgar/TelgarSettings.h"

namespace telgar::testing {

namespace reg = platform::registry;

TelgarTestEnv& TelgarTestEnv::Get() {
  static TelgarTestEnv env;
  return env;
}

TelgarTestEnv::TelgarTestEnv() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tvx-telgar-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", Folder("run").c_str(), 1);
}

std::string TelgarTestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  std::filesystem::create_directories(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TelgarTestEnv::~TelgarTestEnv() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TelgarTestEnv::SetText(const std::string& key, const std::string& name, const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

void TelgarTestEnv::SetDword(const std::string& key, const std::string& name, uint32_t value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void TelgarTestEnv::DeleteValue(const std::string& key, const std::string& name) {
  reg::Key k;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::ReadWrite, k) == reg::kSuccess)
    k.deleteValue(name);
}

void TelgarTestEnv::RegisterController(const std::string& modulePath) {
  const std::string key = "CLSID\\{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}\\InprocServer32";
  if (modulePath.empty()) {
    reg::deleteKeyTree(reg::Root::ClassesRoot, key);
    return;
  }
  reg::Key k;
  if (reg::createKey(reg::Root::ClassesRoot, key, k) == reg::kSuccess) k.setString("", modulePath);
}

void TelgarTestEnv::MapSerialPort(int port, const std::string& path) {
  SetText(kSerialPortsKey, "COM" + std::to_string(port), path);
}

}  // namespace telgar::testing
