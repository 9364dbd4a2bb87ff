#include "difalo/tests/DifaloTestEnv.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/registry/registry.h"
#include "platform/window/QtWindow.h"

namespace difalo::testing {

namespace reg = platform::registry;

DifaloTestEnv& DifaloTestEnv::Get() {
  static DifaloTestEnv env;
  return env;
}

DifaloTestEnv::DifaloTestEnv() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tvx-difalo-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", Folder("config").c_str(), 1);
  setenv("XDG_DATA_HOME", Folder("data").c_str(), 1);
  const std::string run = Folder("run");
  chmod(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  setenv("TZ", "UTC", 1);
  tzset();
  static int argc = 1;
  static char name[] = "difalo-tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the program: Qt's own data goes away at exit before a static one would.
  if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
  platform::window::installQtSupport();
}

// The temporary folder goes with the test program (each test runs as a program of its own).
DifaloTestEnv::~DifaloTestEnv() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string DifaloTestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  std::filesystem::create_directories(path);
  return path;
}

std::string DifaloTestEnv::OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = out != nullptr && out[0] != '\0' ? std::string(out) : Get().Folder("output");
  std::filesystem::create_directories(folder);
  return folder;
}

void DifaloTestEnv::SetText(const std::string& key, const std::string& name, const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

void DifaloTestEnv::SetDword(const std::string& key, const std::string& name, unsigned value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void DifaloTestEnv::DeleteValue(const std::string& key, const std::string& name) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.deleteValue(name);
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace difalo::testing
