// The program's road tests start the whole program once, built by the same function as main()
// builds it, in a folder of their own (its options file beside it), with the conversion and AVI
// filter servers registered into a registry store of the run; every test drives the same
// running program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "common/ui/testing/DesktopScreen.h"
#include "pelmora/app/PelmoraProgram.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {

fs::path& ProgramRoot() {
  static fs::path root;
  return root;
}

bool ConnectionComplete() {
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  return bar != nullptr && bar->IsConnectionComplete();
}

LangId RoadLanguage() {
  const char* chosen = std::getenv("TORMAVEX_ROAD_LANGUAGE");
  return chosen && std::string(chosen) == "1041" ? kLangJapanese : kLangEnglish;
}

namespace {

// The pause after a JD camera's live display went off, in the runs' options file.
constexpr int kRoadLiveOffDelayMs = 300;

// The suite's libraries the program registers from its folder on a fresh machine; the run's
// registry store gets them as an installed machine has them.
constexpr const char* kServers[] = {"JD_PKVD_FC.so", "Reelscope.so", "Sliveron.so", "ZeloAx3.so", "ZeloV6.so",
                                    "ZeloV5.so",     "voka_ctrl.so", "FindKelv.so", "CifToJdPkvd.so"};

bool IsServer(const fs::path& name) {
  for (const char* server : kServers)
    if (name == server) return true;
  return false;
}

}  // namespace

// The program's folder of the run: every file the build put beside the program, linked; the
// servers among them registered from there. A server is registered by its file's real path, and
// what it keeps beside itself (the VOKA Eye controller's camera files, named by the camera's MAC)
// goes there: so a server is a file of the run's own folder (a hard link, or a copy where the
// build lies on another file system), never a symbolic link into the build's folder, which every
// run shares. False (with the reason on the error output) when it cannot be made.
bool InstallProgramFolder(const fs::path& folder) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  if (bin == nullptr) {
    std::fprintf(stderr, "TORMAVEX_BIN_DIR names no build folder\n");
    return false;
  }
  const fs::path built = fs::canonical(bin);
  for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
    const fs::path name = entry.path().filename();
    // What the program writes beside itself (options, camera table, error log) stays the test's
    // own: a link would let the test write into the build's program folder.
    const fs::path ext = name.extension();
    if (name == "Pelmora" || ext == ".ini" || ext == ".tbl" || ext == ".log") continue;
    if (entry.is_directory()) {
      // A folder the program writes into (the add-ins keep their settings there) is the test's
      // own, its files linked.
      fs::create_directory(folder / name);
      for (const fs::directory_entry& inner : fs::directory_iterator(entry.path())) {
        const fs::path innerExt = inner.path().extension();
        if (innerExt != ".ini" && innerExt != ".log") fs::create_symlink(inner.path(), folder / name / inner.path().filename());
      }
    } else if (IsServer(name)) {
      std::error_code failed;
      fs::create_hard_link(entry.path(), folder / name, failed);
      if (failed) fs::copy_file(entry.path(), folder / name, failed);
      if (failed) {
        std::fprintf(stderr, "%s could not be placed in the program folder: %s\n", name.c_str(),
                     failed.message().c_str());
        return false;
      }
    } else {
      fs::create_symlink(entry.path(), folder / name);
    }
  }
  for (const char* server : kServers) {
    if (!fs::exists(folder / server)) continue;
    if (platform::com::registerServerLibrary((folder / server).string()) != platform::com::S_OK) {
      std::fprintf(stderr, "%s could not be registered\n", server);
      return false;
    }
  }
  return true;
}

namespace {

// Starts the program before the first test and ends it after the last.
class ProgramEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Messages the start shows (no graphics card here) are answered, not waited for.
    platform::window::MessageBoxScript quiet;
    if (!App().InitInstance()) {
      // Every test would only be skipped: the run fails as a whole, with what start-up said.
      std::fprintf(stderr, "the program did not start\n");
      for (const auto& box : quiet.calls()) std::fprintf(stderr, "  box: %s\n", box.text.c_str());
      std::exit(EXIT_FAILURE);
    }
    SetCurrentLanguage(RoadLanguage());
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
  ::setenv("XDG_DATA_HOME", (ProgramRoot() / "share").c_str(), 1);
  ::setenv("TORMAVEX_REGISTRY_DIR", (ProgramRoot() / "registry").c_str(), 1);

  if (!pelmora::road::InstallProgramFolder(ProgramRoot() / "prog")) return EXIT_FAILURE;
  // The language of the run and, with TORMAVEX_ROAD_JD_LAYOUT=1, the JD-compatible user
  // interface, as a user chooses them in the options file. The pause after a JD camera's live
  // display went off (LIVEOFFDELAY, 4 s unless set) lets a camera's stream settle; the stand-in's
  // stream stops at once, so the runs set a short one, as a user may.
  const char* jdLayout = std::getenv("TORMAVEX_ROAD_JD_LAYOUT");
  const bool japanese = pelmora::road::RoadLanguage() == pelmora::kLangJapanese;
  const bool jdCompatible = jdLayout && std::string(jdLayout) == "1";
  {
    std::ofstream options((ProgramRoot() / "prog" / "Pelmora.ini").string());
    options << "[PROGRAM]\n";
    if (japanese) options << "LocalizationUS=2\n";
    if (jdCompatible) options << "JD_GUI_COMPATI=1\n";
    options << "[ZELO]\nLIVEOFFDELAY=" << pelmora::road::kRoadLiveOffDelayMs << "\n";
  }
  // With TORMAVEX_ROAD_DESKTOP_SCREEN=1 (the window checks' run) the program opens on a desktop's
  // screen rather than the offscreen platform's small one.
  std::optional<pelmora::uitest::DesktopScreen> screen;
  if (const char* desktop = std::getenv("TORMAVEX_ROAD_DESKTOP_SCREEN"); desktop && std::string(desktop) == "1") screen.emplace();
  // The program as main() builds it, run from that folder.
  pelmora::ProgramPeers peers;
  peers.startup.programFolder = (ProgramRoot() / "prog").string() + "/";
  peers.startup.programName = "Pelmora";
  peers.startup.optionsPath = (ProgramRoot() / "prog" / "Pelmora.ini").string();
  std::unique_ptr<pelmora::CQuorvelApp> app = pelmora::BuildPelmora(argc, argv, std::move(peers));
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new pelmora::road::ProgramEnvironment);
  const int result = RUN_ALL_TESTS();
  fs::remove_all(ProgramRoot());
  return result;
}
