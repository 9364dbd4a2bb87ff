// The example client program of the V3 control against a JD camera stand-in on a loopback
// address of its own: a whole download under its name, and one that comes damaged on the way,
// told and kept under the damaged name; the control's camera address file value is put back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "testpeers/shared/testing/RunningProgram.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using testing::TestEnv;
using namespace std::chrono_literals;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string NodeFileValue() {
  namespace reg = platform::registry;
  reg::Key key;
  std::string value;
  if (reg::openKey(reg::Root::LocalMachine, TcpAdrsFStream::kKey, reg::Access::Read, key) == reg::kSuccess)
    key.getString(TcpAdrsFStream::kValue, value);
  return value;
}

struct Outcome {
  int status = -1;  // the exit status, -1 when it did not end in time
  std::string output;
};

Outcome RunExample(const std::vector<std::string>& args, const std::string& log) {
  standin::testing::RunningProgram program(TVX_ZELOAX3_EXAMPLE, args, log);
  Outcome run;
  if (program.Started() && program.End(0, 120s) && WIFEXITED(program.ExitStatus()))
    run.status = WEXITSTATUS(program.ExitStatus());
  run.output = ReadText(log);
  return run;
}

TEST(ZeloAx3Example, DownloadsTheRecordingAndTellsADamagedOne) {
  TestEnv& env = TestEnv::Get();
  testing::LoopbackCamera camera = testing::StartLoopbackCamera(62, [](v3cam::Options& o) { o.jdBlocks = 2; });
  ASSERT_TRUE(camera.camera);
  TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, "a file of the user's own");
  const std::string folder = env.Folder("example");
  const std::vector<std::string> args = {"--address", camera.address, "--device", "jdt4",
                                         "--ttdb", TestEnv::TtdbFolder()};
  std::vector<std::string> whole = args;
  whole.push_back(folder + "/recording.pkv");
  const Outcome good = RunExample(whole, folder + "/whole.txt");
  EXPECT_EQ(good.status, 0) << good.output;
  for (const char* step : {"Connected(0)", "InqAllEnd", "SaveStart(", "SaveEnd, 0 error(s)", "Disconnected", "done"})
    EXPECT_NE(good.output.find(step), std::string::npos) << step << "\n" << good.output;
  const std::vector<uint8_t>& served = camera.camera->Recording();
  EXPECT_TRUE(ReadText(folder + "/recording.pkv") == std::string(served.begin(), served.end()));
  EXPECT_EQ(NodeFileValue(), "a file of the user's own");

  camera.camera->faults.damageHeadBytes = 1;
  std::vector<std::string> damaged = args;
  damaged.push_back(folder + "/damaged.pkv");
  const Outcome bad = RunExample(damaged, folder + "/damaged.txt");
  camera.camera->faults.damageHeadBytes = 0;
  EXPECT_EQ(bad.status, 1) << bad.output;
  EXPECT_NE(bad.output.find("PKVD Headder TAG error. The download is kept as " + folder + "/damaged-damaged.pkv"),
            std::string::npos)
      << bad.output;
  EXPECT_NE(bad.output.find("SaveEnd, 1 error(s)"), std::string::npos) << bad.output;
  EXPECT_FALSE(std::filesystem::exists(folder + "/damaged.pkv"));
  EXPECT_EQ(std::filesystem::file_size(folder + "/damaged-damaged.pkv"), served.size());
  EXPECT_EQ(NodeFileValue(), "a file of the user's own");
}

}  // namespace
}  // namespace zeloax3
