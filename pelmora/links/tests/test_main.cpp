// The link tests run with an offscreen Qt application, a temporary root with a private runtime
// folder of their own, and the English string table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <thread>

#include "pelmora/links/tests/LinksTestEnv.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora::links_test {

namespace fs = std::filesystem;

const std::string& TestRoot() {
  static const std::string root = [] {
    std::string pattern = (fs::temp_directory_path() / "tvx-links-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return root;
}

std::string FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(TestRoot()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string() + "/";
}

std::string OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = out && *out ? std::string(out) : TestRoot() + "/output";
  fs::create_directories(folder);
  return folder + "/";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace pelmora::links_test

int main(int argc, char** argv) {
  namespace t = pelmora::links_test;
  const std::string root = t::TestRoot();
  ::setenv("TORMAVEX_REGISTRY_DIR", (root + "/registry").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  const std::string run = root + "/run";
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return result;
}
