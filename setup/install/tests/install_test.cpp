#include "setup/install/InstallRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/registry.h"
#include "platform/setupapi/tests/SetupTestSupport.h"

namespace install {
namespace {

namespace fs = std::filesystem;
namespace sa = platform::setupapi;
using setup_test::ReadFile;
using setup_test::WriteFile;

const std::string kUsage = "usage: install <INF_File full path>\n";
const std::string kEnd = "end of SetupDiEnumDeviceInfo().\n";
const std::string kSearch = "Search for Device ID: [SCSI\\Othervey_____]\n";

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    inf = env.folder / "driver/KelvCo.inf";
    WriteFile(inf, setup_test::CameraInf());
    WriteFile(env.folder / "driver/KelvCo1.dll", "new dll");
    WriteFile(env.folder / "driver/Tormavex.sys", "new sys");
    disk = {"PCI\\VEN_8086\\1", {"PCI\\VEN_8086&DEV_2922"}, std::nullopt, true, 0};
  }
  int Run(std::vector<std::string> args) {
    std::ostringstream out;
    const int code = install::Run(args, out);
    printed = out.str();
    return code;
  }
  size_t CameraClassDevices() {
    const auto g = *sa::Guid::Parse(kCameraClassGuid);
    return sa::GetClassDevs(&g, 0)->devices.size();
  }

  setup_test::SetupEnvironment env;
  std::string inf;
  std::string printed;
  sa::PresentDevice disk;
};

TEST_F(Install, UsageAndMissingFile) {
  EXPECT_EQ(Run({}), kExitError);
  EXPECT_EQ(printed, kUsage);
  EXPECT_EQ(Run({inf, inf}), kExitError);
  EXPECT_EQ(printed, kUsage);
  EXPECT_EQ(Run({inf + ".missing"}), kExitError);
  EXPECT_EQ(printed, "  File not found.\n" + kUsage);
  // Asked for help: the usage and what it does, nothing installed.
  EXPECT_EQ(Run({"--help"}), kExitInstalled);
  EXPECT_EQ(printed.rfind(kUsage, 0), 0u);
  EXPECT_NE(printed.find("Exit codes: 0 done, 1 restart required, 2 error."), std::string::npos);
  EXPECT_EQ(CameraClassDevices(), 0u);
}

TEST_F(Install, PresentDeviceUpdatedOldFilesAndDevicesRemoved) {
  for (const char* f : {"system32/KelvCls.dll", "system32/KelvCo1.dll", "system32/Drivers/Tormavex.sys"})
    WriteFile(env.System(f), "old");
  // A device of the camera class left by an earlier installation.
  const auto g = *sa::Guid::Parse(kCameraClassGuid);
  auto set = sa::CreateDeviceInfoList(&g);
  sa::DeviceInfoData d;
  ASSERT_TRUE(sa::CreateDeviceInfo(set.get(), "TORMAVEX", g, sa::DICD_GENERATE_ID, d));
  env.devices->devices = {disk, {"SCSI\\OTHERVEY\\2", {"SCSI\\Othervey_____CAM", "SCSI\\Othervey_____"},
                                 std::nullopt, false, 0}};

  EXPECT_EQ(Run({inf}), kExitInstalled);
  EXPECT_EQ(printed, kEnd + kSearch +
                         "Compare device ID: [PCI\\VEN_8086&DEV_2922]\n"
                         "Compare device ID: [SCSI\\Othervey_____CAM]\n"
                         "Compare device ID: [SCSI\\Othervey_____]\n"
                         "Found! [SCSI\\Othervey_____]\n"
                         "Driver Installed successfully.\n");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    std::ofstream(fs::path(out) / "install-present-device.txt") << printed;
  }
  EXPECT_EQ(CameraClassDevices(), 0u);
  EXPECT_FALSE(fs::exists(env.System("system32/KelvCo1.dll")));
  EXPECT_FALSE(fs::exists(env.System("system32/Drivers/Tormavex.sys")));
  EXPECT_EQ(ReadFile(env.System("inf/oem0.inf")), setup_test::CameraInf());
  EXPECT_TRUE(fs::exists(env.System("inf/oem0.pnf")));
}

TEST_F(Install, RestartNoDeviceAndCaseSensitiveSearch) {
  // An update whose device's driver is in use asks for a restart.
  env.devices->devices = {{"SCSI\\OTHERVEY\\2", {"SCSI\\Othervey_____"}, std::nullopt, true, 0}};
  EXPECT_EQ(Run({inf}), kExitRestart);
  EXPECT_EQ(printed.substr(printed.size() - 49), "Driver Installed successfully.\n(Reboot Required)\n");

  // No camera (an id in another letter case is none to the search): the end of the list is
  // reported and an element is created. Without any such device its update fails quietly and it
  // is removed again; the device in another case takes the update (the driver update matches ids
  // without regard to case) and the element stays.
  for (const bool other : {false, true}) {
    env.devices->devices = {disk};
    if (other) env.devices->devices.push_back({"SCSI\\X\\3", {"SCSI\\OTHERVEY_____"}, std::nullopt, false, 0});
    EXPECT_EQ(Run({inf}), kExitInstalled);
    EXPECT_EQ(printed, kEnd + kSearch + "Compare device ID: [PCI\\VEN_8086&DEV_2922]\n" +
                           (other ? "Compare device ID: [SCSI\\OTHERVEY_____]\n" : "") +
                           "EnumDeviceInfo FAILURE: No more data is available.\n"
                           "Driver Installed successfully.\n");
    EXPECT_EQ(CameraClassDevices(), other ? 1u : 0u);
  }
}

TEST_F(Install, ClassOnlyFromACameraInfAndFailingSteps) {
  // An INF of another class installs no class and goes on.
  WriteFile(inf, setup_test::CameraInf("Ports"));
  env.devices->devices = {disk};
  EXPECT_EQ(Run({inf}), kExitInstalled);
  sa::SetLastError(0);
  platform::registry::Key k;
  EXPECT_NE(platform::registry::openKey(platform::registry::Root::LocalMachine,
                                        std::string(sa::kClassRecordsKey) + "\\" + kCameraClassGuid,
                                        platform::registry::Access::Read, k),
            platform::registry::kSuccess);
  WriteFile(inf, setup_test::CameraInf());
  EXPECT_EQ(Run({inf}), kExitInstalled);
  EXPECT_EQ(platform::registry::openKey(platform::registry::Root::LocalMachine,
                                        std::string(sa::kClassRecordsKey) + "\\" + kCameraClassGuid,
                                        platform::registry::Access::Read, k),
            platform::registry::kSuccess);

  // A device whose hardware ids cannot be read stops the run with the step's failure line.
  env.devices->devices = {disk, {"SCSI\\Y\\4", {"SCSI\\Othervey_____"}, std::nullopt, false, 31}};
  EXPECT_EQ(Run({inf}), kExitError);
  EXPECT_EQ(printed, kEnd + kSearch + "Compare device ID: [PCI\\VEN_8086&DEV_2922]\n" +
                         "GetDeviceRegistryProperty FAILURE: (0x0000001f)\n");

  // An INF without class: creating the element fails at the class.
  WriteFile(inf, "[Version]\nSignature=$Windows NT$\n");
  env.devices->devices = {};
  EXPECT_EQ(Run({inf}), kExitError);
  EXPECT_EQ(printed, kEnd + kSearch + "EnumDeviceInfo FAILURE: No more data is available.\n" +
                         "GetINFClass FAILURE: The class is invalid.\n");
}

TEST_F(Install, ReinstallBackupsRefreshedTwice) {
  const std::string backups = env.System("system32/ReinstallBackups");
  for (const char* f : {"KelvCo.inf", "KelvCo.pnf", "KelvCo1.dll", "Tormavex.sys"})
    WriteFile(backups + "/0001/" + f, std::string("old ") + f);
  WriteFile(backups + "/0002/other.dll", "unrelated");
  env.devices->devices = {{"SCSI\\OTHERVEY\\2", {"SCSI\\Othervey_____"}, std::nullopt, false, 0}};
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Run({inf}), kExitInstalled);
    EXPECT_EQ(ReadFile(backups + "/0001/KelvCo1.dll"), "new dll");
    EXPECT_EQ(ReadFile(backups + "/0001/Tormavex.sys"), "new sys");
    EXPECT_EQ(ReadFile(backups + "/0001/KelvCo.inf"), setup_test::CameraInf());
    EXPECT_EQ(ReadFile(backups + "/0001/KelvCo.pnf"), setup_test::CameraInf());  // the store's copy
    // The first run's moves keep the old files; the second run's moves fail silently.
    EXPECT_EQ(ReadFile(backups + "/0001/Bckup/KelvCo1.dll"), "old KelvCo1.dll");
    EXPECT_EQ(ReadFile(backups + "/0001/Bckup/KelvCo.pnf"), "old KelvCo.pnf");
    EXPECT_FALSE(fs::exists(backups + "/0002/Bckup"));
  }
}

}  // namespace
}  // namespace install
