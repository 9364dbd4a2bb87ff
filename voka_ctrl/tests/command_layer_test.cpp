// The controller's command layer against the camera stand-in: three attempts with two log lines
// each, the settle delay after the last, names from "v4cmd.csv" (or the id in decimal), the
// first answer bytes in the log; and a controller folder without the name table.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "telgar/TelgarSettings.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "voka_ctrl/V4Remote2.h"

namespace voka_ctrl {
namespace {

using telgar::testing::TelgarTestEnv;
namespace fs = std::filesystem;
constexpr uint32_t kSettleMs = 150;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class VokaCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    TelgarTestEnv& env = TelgarTestEnv::Get();
    ASSERT_TRUE(cam.Start());
    TelgarTestEnv::RegisterController(std::string(TVX_TELGAR_DIR) + "/voka_ctrl.so");
    TelgarTestEnv::SetText(telgar::kSettingsKey, "DstIpAddr", cam.Address());
    TelgarTestEnv::SetDword(telgar::kSettingsKey, "ResponseTimeout", 300);
    TelgarTestEnv::SetDword(kZeloRegistryKey, "VokaCmdDelay", kSettleMs);
    TelgarTestEnv::SetDword(kZeloRegistryKey, "EnableCmndLog", 1);
    TelgarTestEnv::SetText(kZeloRegistryKey, "ActLogPath", env.Folder("cmdlogs"));
    remote = std::make_unique<CV4Remote2>(dataLock);
    remote->OpenCommandLog("cam", "");
    ASSERT_NE(remote->CommandLog(), nullptr);
    ASSERT_TRUE(remote->CommandLog()->IsOpen());
    logPath = remote->CommandLog()->Path();
  }

  vokacam::VokaCamera cam;
  CCamDataLock dataLock;
  std::unique_ptr<CV4Remote2> remote;
  std::string logPath;
};

TEST_F(VokaCommands, AFailingWriteIsTriedThreeTimesThenSettles) {
  EXPECT_EQ(remote->CommandTablePath(), std::string(TVX_TELGAR_DIR) + "/v4cmd.csv");
  cam.faults().nakCommand = vokacam::Codes::kCameraMode;
  cam.faults().nakCode = -1005;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(remote->SetCameraMode(1), -1000);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSettleMs));
  EXPECT_EQ(cam.Requests().size(), 3u);
  const auto lines = Lines(logPath);
  ASSERT_EQ(lines.size(), 6u);
  const std::regex send("-?\\d+ : >> send \\(CAM_MODE, W, 1, NULL, (4|0)\\)");
  const std::regex result("-?\\d+ : << result\\[-1000\\] : tick = \\d+ : rcvlen = 0 ");
  for (size_t i = 0; i < 6; i += 2) {
    EXPECT_TRUE(std::regex_match(lines[i], send)) << lines[i];
    EXPECT_TRUE(std::regex_match(lines[i + 1], result)) << lines[i + 1];
  }
  EXPECT_NE(lines[0].find("NULL, 4)"), std::string::npos);  // the write's length at the first try
}

TEST_F(VokaCommands, LogNamesCommandsAndShowsTheFirstAnswerBytes) {
  cam.SetRegister(vokacam::Codes::kTransferMode, 0x80);
  uint32_t value = 0;
  ASSERT_EQ(remote->ReadValue(51, &value), 0);
  EXPECT_EQ(value, 0x80u);
  ASSERT_EQ(remote->ReadValue(300, &value), 0);  // no row in the table: named by its id
  std::vector<uint8_t> set(telgar::client::CV4Remote::kSetBytes);
  ASSERT_EQ(remote->ReadSetData(set.data()), 0);
  const auto lines = Lines(logPath);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("-?\\d+ : >> send \\(TRS_MODE, R, 0, NULL, 0\\)"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("-?\\d+ : << result\\[0\\] : tick = \\d+ : rcvlen = 4  80 00 00 00")))
      << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("-?\\d+ : >> send \\(300, R, 0, NULL, 0\\)"))) << lines[2];
  EXPECT_TRUE(std::regex_match(lines[5], std::regex("-?\\d+ : << result\\[0\\] : tick = \\d+ : rcvlen = 868  [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2}")))
      << lines[5];
  EXPECT_EQ(remote->CommandRow(51), 51);
  EXPECT_EQ(remote->CommandRow(1001), 72);
  EXPECT_EQ(remote->CommandRow(300), -1);

  // One sample of the command log, for a person to look at.
  remote->SetCameraMode(1);
  remote->SelectTransferMode(2);
  remote->close_cmd_log();
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(logPath, fs::path(out) / "command.log", fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(remote->CommandLog(), nullptr);
}

TEST(VokaCommandTable, AControllerFolderWithoutTheTableFailsTheLayer) {
  TelgarTestEnv::Get();
  TelgarTestEnv::SetDword(kZeloRegistryKey, "VokaCmdDelay", 1);
  // The stub's folder holds a Telgar.so but no v4cmd.csv.
  TelgarTestEnv::RegisterController(std::string(TVX_TELGAR_STUB_DIR) + "/voka_ctrl.so");
  try {
    CCamDataLock dataLock;
    CV4Remote2 remote(dataLock);
    FAIL() << "made without a name table";
  } catch (const ulvo::C2DVector::FileException& e) {
    EXPECT_EQ(e.message, "FileException:" + std::string(TVX_TELGAR_STUB_DIR) + "/v4cmd.csv Realize Error");
  }
}

}  // namespace
}  // namespace voka_ctrl
