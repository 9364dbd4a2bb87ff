#include "zelov56/tests/ZeloTestEnv.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/registry/registry.h"

namespace zelov56::testing {

namespace reg = platform::registry;

ZeloTestEnv& ZeloTestEnv::Get() {
  static ZeloTestEnv env;
  return env;
}

ZeloTestEnv::ZeloTestEnv() {
  char pattern[] = "/tmp/tvx-zelo-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  const std::string run = Folder("run");
  chmod(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  const std::pair<const char*, std::string> servers[] = {{"SOFTWARE\\VEY\\ZELO_V6", TtdbFolder()},
                                                         {"SOFTWARE\\VEY\\ZELO_V5", V5TtdbFolder()}};
  for (const auto& [key, folder] : servers) {
    SetText(key, "TtCmdDb", folder + "/ttcmd.csv");
    SetText(key, "TtPrmDb", folder + "/ttprm.csv");
    SetText(key, "ActLogPath", Folder("logs"));
  }
}

ZeloTestEnv::~ZeloTestEnv() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ZeloTestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

void ZeloTestEnv::SetDword(const std::string& key, const std::string& name, uint32_t value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void ZeloTestEnv::SetText(const std::string& key, const std::string& name,
                          const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

void ZeloTestEnv::DeleteValue(const std::string& key, const std::string& name) {
  reg::Key k;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::ReadWrite, k) == reg::kSuccess)
    k.deleteValue(name);
}

}  // namespace zelov56::testing
