// The built program run as a user runs it, in a folder of its own, against a camera stand-in of
// this test: with the automatic record loop switched on it connects the WK camera at start,
// records and downloads it; the camera holds the download half-way (and, in the second case,
// then goes away), and the program still ends when it is told to terminate.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/registry/registry.h"
#include "testpeers/shared/testing/RunningProgram.h"
#include "testpeers/v6cam/V6Camera.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using Clock = std::chrono::steady_clock;

// An instrumented build starts the program in about half a minute on a loaded machine; the loop
// then searches, connects, records and starts the download.
constexpr auto kStuckLimit = std::chrono::seconds(240);
// The program is told to end: it ends within this.
constexpr auto kEndLimit = std::chrono::seconds(30);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void SetSearch(const char* key, uint16_t port) {
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, key, k), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindUDPPort", port), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindWait", 300), reg::kSuccess);
}

class ProgramEnd : public ::testing::TestWithParam<bool> {};

TEST_P(ProgramEnd, EndsOnTerminateWhileADownloadIsStuck) {
  const bool cameraGoes = GetParam();
  const char* binDir = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(binDir, nullptr);
  const fs::path root = fs::path("/tmp") / ("tvx-end-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* folder : {"bin", "run", "data", "registry", "config", "state", "share"}) fs::create_directories(root / folder);
  fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  // The program's folder: the program and everything the build put beside it, but the files the
  // program writes there.
  const fs::path program = root / "bin" / "Pelmora";
  fs::copy_file(fs::path(binDir) / "Pelmora", program);
  for (const fs::directory_entry& entry : fs::directory_iterator(binDir)) {
    const fs::path name = entry.path().filename();
    const fs::path ext = name.extension();
    if (name != "Pelmora" && ext != ".ini" && ext != ".tbl" && ext != ".log" && !fs::exists(root / "bin" / name))
      fs::create_symlink(entry.path(), root / "bin" / name);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  ::setenv("TORMAVEX_REGISTRY_DIR", (root / "registry").c_str(), 1);

  // The WK camera: it records when the loop tells it, and holds its download half-way.
  v6cam::Options options;
  options.deviceType = "wk3 ";
  options.cameraId = 7;
  options.address = 0x7F3E0000u | static_cast<uint32_t>(2 + ::getpid() % 0xFFF0);
  options.ttdbFolder = (fs::path(binDir) / "ttdb").string();
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  camera.data.chunkBytes = 4096;
  camera.data.holdAfter = 8192;
  v6cam::V6Camera nobody;  // the QV search's port, where no QV camera answers
  nobody.faults.silentSearch = true;
  ASSERT_TRUE(nobody.Start()) << nobody.Error();
  ASSERT_NO_FATAL_FAILURE(SetSearch("SOFTWARE\\VEY\\ZELO_V6", camera.SearchPort()));
  ASSERT_NO_FATAL_FAILURE(SetSearch("SOFTWARE\\VEY\\ZELO_V5", nobody.SearchPort()));

  // The options and the automatic sequence's camera list as Options > Auto Sequence leaves them:
  // one cycle, recording at once (no trigger signal here), downloads into the data folder.
  in_addr shown{};
  shown.s_addr = htonl(options.address);
  std::ofstream(root / "bin" / "Pelmora.ini") << "[ZELO]\nAUTOSEQ=1\nAUTOSEQCOUNT=1\n[DEBUG]\nAUTOSEQ_AUTO_TRIG=1\n[OPTION]\nROOT_FOLDER="
                                             << (root / "data").string() << "\n";
  std::ofstream(root / "bin" / "AutoSeq.ini") << "[CONNECT_PARAM]\nCOUNT=1\n[CAMERA0]\nNICKNAME=wk3 0007\nIPADDRESS="
                                             << inet_ntoa(shown) << "\nCID=7\nDEV_TYPE=\"wk3 \"\nPORTNO=\nBEGTIME=\nENDTIME=\nCAM_TYPE=wk3\n";

  const fs::path log = root / "program.log";
  standin::testing::RunningProgram pelmora(program.string(), {}, log.string());
  ASSERT_TRUE(pelmora.Started());
  const auto deadline = Clock::now() + kStuckLimit;
  while (camera.data.heldReplies.load() == 0 && pelmora.Running() && Clock::now() < deadline) ::usleep(50000);
  ASSERT_TRUE(pelmora.Running()) << "the program ended by itself:\n" << ReadFile(log);
  ASSERT_GT(camera.data.heldReplies.load(), 0) << "the loop's download never started: camera mode " << camera.tt.Value("L_MODE")
                                               << ", searches " << camera.searchRequests.load() << "\nerror log:\n"
                                               << ReadFile(root / "bin" / "PelmoraError.log") << "\noutput:\n"
                                               << ReadFile(log);

  if (cameraGoes) {
    // The camera goes (every connection closed) and the program has a few seconds to notice.
    camera.Stop();
    ::sleep(5);
    ASSERT_TRUE(pelmora.Running()) << "the program ended by itself:\n" << ReadFile(log);
  }
  const auto told = Clock::now();
  const bool ended = pelmora.End(SIGTERM, kEndLimit);
  const double took = std::chrono::duration<double>(Clock::now() - told).count();
  if (!ended) pelmora.End(SIGKILL);
  EXPECT_TRUE(ended) << "the program did not end in " << kEndLimit.count() << " s after SIGTERM while its download was stuck";
  if (ended) {
    EXPECT_TRUE(WIFEXITED(pelmora.ExitStatus())) << "status " << pelmora.ExitStatus();
    EXPECT_LT(took, static_cast<double>(kEndLimit.count()));
  }
  camera.data.holdAfter = -1;
  camera.Stop();
  nobody.Stop();
  if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

auto CaseName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "CameraGone" : "CameraHolds"; }
INSTANTIATE_TEST_SUITE_P(Download, ProgramEnd, ::testing::Values(true, false), CaseName);

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
