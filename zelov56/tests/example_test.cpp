// The example client program against the camera stand-in: it finds the camera, connects, sets
// the frame rate, records and downloads the recording the camera serves; without its command
// table in the registry it stops with an error that names the missing value.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/tests/ZeloTestEnv.h"

extern char** environ;

namespace zelov56 {
namespace {

using testing::ZeloTestEnv;

struct Outcome {
  int status = -1;  // the exit status, -1 when it did not end in time
  std::string output;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the example with `args` and the registry store in `registry`; its standard output and
// error together.
Outcome RunExample(const std::vector<std::string>& args, const std::string& registry,
                   const std::string& logFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TORMAVEX_REGISTRY_DIR=", 0) != 0) env.emplace_back(*e);
  env.push_back("TORMAVEX_REGISTRY_DIR=" + registry);
  std::vector<char*> envp, argv{const_cast<char*>(TVX_ZELOV6_EXAMPLE)};
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, TVX_ZELOV6_EXAMPLE, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (spawned != 0) return outcome;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      outcome.output = ReadText(logFile);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = ReadText(logFile);
  return outcome;
}

TEST(ZeloExample, SearchesConnectsSetsRecordsAndDownloads) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  v6cam::Options options;
  options.ttdbFolder = ZeloTestEnv::TtdbFolder();
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera.SearchPort());
  env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
  const std::string folder = env.Folder("example");
  const std::string recording = folder + "/recording.pkv";
  const Outcome run = RunExample({"--ttdb", ZeloTestEnv::TtdbFolder(), recording},
                                 env.Root() + "/registry", folder + "/output.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* step : {"Connected(0)", "CommandEnd(2502,0,", "RecEnded()", "CommandEnd(5004,0,",
                           "SaveEnd()", "Disconnected(0)", "done"})
    EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
  ASSERT_TRUE(camera.tt.Recording());
  const std::string served(camera.tt.Recording()->begin(), camera.tt.Recording()->end());
  EXPECT_TRUE(ReadText(recording) == served);
}

// A save the camera refuses: the server answers the command with an error and ends the save;
// the example takes both as they come and stops at once with its failure, not after its
// download's time.
TEST(ZeloExample, ARefusedSaveEndsTheRunAtOnce) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  v6cam::Options options;
  options.ttdbFolder = ZeloTestEnv::TtdbFolder();
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  camera.data.refuseOpen = true;
  env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera.SearchPort());
  env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
  const std::string folder = env.Folder("example-refused");
  const auto began = std::chrono::steady_clock::now();
  const Outcome run = RunExample({"--ttdb", ZeloTestEnv::TtdbFolder(), folder + "/refused.pkv"},
                                 env.Root() + "/registry", folder + "/output.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60)) << run.output;
  for (const char* step : {"downloading into", "SaveEnd()", "Disconnected(0)", "failed"})
    EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
}

// A UDP port of the test's own that nobody answers on: the search of a registry without a port of
// its own would go to the default port, where another program's camera may be listening.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() {
    if (fd_ >= 0) close(fd_);
  }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// Runs `write` on the registry store in `registry` in place of the test environment's own.
template <typename Write>
void InRegistry(const std::string& registry, Write write) {
  const std::string own = std::getenv("TORMAVEX_REGISTRY_DIR");
  setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  write();
  setenv("TORMAVEX_REGISTRY_DIR", own.c_str(), 1);
}

// On a registry that holds nothing but the search port the example registers the server, which
// writes its settings: the run gets as far as the camera search. A store whose command table
// value went missing since is told by the value's name.
TEST(ZeloExample, AnEmptyRegistryGetsTheSettingsAndAMissingValueIsNamed) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  const std::string folder = env.Folder("example-empty");
  const std::string registry = env.Folder("empty-registry");
  const SilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  InRegistry(registry, [&] {
    ZeloTestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", silent.Port());
    ZeloTestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
  });
  Outcome run = RunExample({folder + "/never.pkv"}, registry, folder + "/output.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Connected(10060)"), std::string::npos) << run.output;

  InRegistry(registry, [] { ZeloTestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V6", "TtCmdDb"); });
  run = RunExample({folder + "/never.pkv"}, registry, folder + "/output.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("no value TtCmdDb under HKEY_LOCAL_MACHINE\\SOFTWARE\\VEY\\ZELO_V6"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace zelov56
