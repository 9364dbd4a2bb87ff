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
  std::filesystem::create_directories(root_ + "/registry");
  setenv("TORMAVEX_REGISTRY_DIR", (root_ + "/registry").c_str(), 1);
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

void TelgarTestEnv::MapSerialPort(int port, const std::string& path) {
  SetText(kSerialPortsKey, "COM" + std::to_string(port), path);
}

}  // namespace telgar::testing
