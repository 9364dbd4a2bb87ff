#include "qvutility/tests/QvTestEnv.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <stdexcept>

#include "platform/com/activation.h"
#include "platform/registry/registry.h"
#include "platform/window/QtWindow.h"

namespace qvutility::testing {

namespace reg = platform::registry;

QvTestEnv& QvTestEnv::Get() {
  static QvTestEnv env;
  return env;
}

QvTestEnv::QvTestEnv() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tvx-qvutility-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  const std::string run = Folder("run");
  chmod(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  SetText(kV5Key, "TtCmdDb", std::string(TVX_TTDB_DIR) + "/v5/ttcmd.csv");
  SetText(kV5Key, "TtPrmDb", std::string(TVX_TTDB_DIR) + "/v5/ttprm.csv");
  SetText(kV5Key, "ActLogPath", Folder("logs") + "/");
  SetDword(kV5Key, "FindWait", 300);
  platform::com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOV5_SERVER).string());
  static int argc = 1;
  static char name[] = "qvutility-tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the program: Qt's own data goes away at exit before a static one would.
  if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
  platform::window::installQtSupport();
}

QvTestEnv::~QvTestEnv() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string QvTestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

void QvTestEnv::SetDword(const std::string& key, const std::string& name, uint32_t value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void QvTestEnv::SetText(const std::string& key, const std::string& name, const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

}  // namespace qvutility::testing
