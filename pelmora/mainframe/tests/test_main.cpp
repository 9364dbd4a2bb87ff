// The main frame's download tests run on an offscreen Qt application with the English string
// table and a registry store of their own in a temporary folder (servers the tests register
// never reach the user's).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>

#include <filesystem>
#include <string>

#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

int main(int argc, char** argv) {
  std::string registry = (std::filesystem::temp_directory_path() / "mainframe-registry-XXXXXX").string();
  if (::mkdtemp(registry.data()) == nullptr) return 2;
  ::setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  std::error_code ec;
  std::filesystem::remove_all(registry, ec);
  return result;
}
