#include "zelov56/tests/ZeloTestEnv.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/registry/registry.h"

namespace zelov56::testing {

namespace reg = platform::registry;

namespace {

// Removes a folder with everything in it. A thread that is still ending may write a last log
// line into it meanwhile, so a removal that fails is tried again a few times; what is then still
// left stays (a test never fails for it).
void RemoveFolder(const std::string& path) {
  constexpr int kAttempts = 5;
  constexpr auto kPause = std::chrono::milliseconds(50);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (!error && !std::filesystem::exists(path, error)) return;
    std::this_thread::sleep_for(kPause);
  }
}

// Removes the environment's folder once every test has run: the servers and camera stand-ins of
// the tests are gone by then, while the process's static objects (and the threads they may
// still hold) are not yet.
class FolderRemoval : public ::testing::Environment {
 public:
  explicit FolderRemoval(std::string root) : root_(std::move(root)) {}
  void TearDown() override { RemoveFolder(root_); }

 private:
  std::string root_;
};

}  // namespace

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
  // Owned and deleted by the test framework.
  ::testing::AddGlobalTestEnvironment(new FolderRemoval(root_));
}

// A process that ends without finishing its test run (or never starts one) still removes it.
ZeloTestEnv::~ZeloTestEnv() { RemoveFolder(root_); }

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
