// The program's road tests start the whole program once, as main() does, in a folder of their
// own (its options file beside it), with the conversion and AVI filter servers registered into
// a registry store of the run; every test drives the same running program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pelmora/appcmds/PeripheryModule.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/OpenCamera.h"
#include "pelmora/docview/DocViewModule.h"
#include "pelmora/docview/Sliveron.h"
#include "pelmora/options/RegisterOptions.h"
#include "pelmora/pkvddoc/doc/FileDocuments.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {

fs::path& ProgramRoot() {
  static fs::path root;
  return root;
}

namespace {

std::string BuiltLibrary(const std::string& name) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return fs::canonical(std::string(bin ? bin : ".") + "/" + name).string();
}

// Starts the program before the first test and ends it after the last.
class ProgramEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(platform::com::registerServerLibrary(BuiltLibrary("JD_PKVD_FC.so")), platform::com::S_OK);
    ASSERT_EQ(platform::com::registerServerLibrary(BuiltLibrary("Reelscope.so")), platform::com::S_OK);
    // Messages the start shows (no graphics card here) are answered, not waited for.
    platform::window::MessageBoxScript quiet;
    ASSERT_TRUE(App().InitInstance());
    SetCurrentLanguage(kLangEnglish);
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  void TearDown() override { App().ExitInstance(); }
};

}  // namespace

}  // namespace pelmora::road

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using pelmora::road::ProgramRoot;
  // A private runtime folder (short socket paths), a registry and settings of the run's own.
  ProgramRoot() = fs::temp_directory_path() / ("tvx-road-" + std::to_string(::getpid()));
  fs::remove_all(ProgramRoot());
  fs::create_directories(ProgramRoot() / "prog");
  fs::create_directories(ProgramRoot() / "run");
  fs::permissions(ProgramRoot() / "run", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("XDG_RUNTIME_DIR", (ProgramRoot() / "run").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (ProgramRoot() / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (ProgramRoot() / "state").c_str(), 1);
  ::setenv("TORMAVEX_REGISTRY_DIR", (ProgramRoot() / "registry").c_str(), 1);

  pelmora::RegisterFileDocuments(pelmora::RegisterDocView());
  pelmora::RegisterPeriphery();
  pelmora::RegisterCameraSelection();
  pelmora::RegisterOptionSheets();
  // The frame slider control lies beside the program's libraries, not beside this test.
  if (const char* bin = std::getenv("TORMAVEX_BIN_DIR")) pelmora::UseSliveronControl(std::string(bin) + "/");
  pelmora::StartupConfig config;
  config.programFolder = (ProgramRoot() / "prog").string() + "/";
  config.programName = "Pelmora";
  config.optionsPath = (ProgramRoot() / "prog" / "Pelmora.ini").string();
  pelmora::CQuorvelApp app(argc, argv, config);
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new pelmora::road::ProgramEnvironment);
  const int result = RUN_ALL_TESTS();
  fs::remove_all(ProgramRoot());
  return result;
}
