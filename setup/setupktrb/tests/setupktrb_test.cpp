#include "setup/setupktrb/SetupKtrb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"
#include "platform/setupapi/tests/SetupTestSupport.h"

namespace setupktrb {
namespace {

namespace fs = std::filesystem;
namespace sa = platform::setupapi;
using setup_test::ReadFile;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

TEST(SetupKtrbCheck, ResultsWithTheSoftwareBoardAndItsVariants) {
  setup_test::TempFolder empty;
  EXPECT_EQ(CheckKtrbDriverIn(Env("TORMAVEX_KTRB_DIR")), 0);
  EXPECT_EQ(CheckKtrbDriverIn(Env("TORMAVEX_NOREVISION_BOARD_DIR")), -2);
  EXPECT_EQ(CheckKtrbDriverIn(empty.path().string()), -1);
  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbOpen", 1);
  EXPECT_EQ(CheckKtrbDriverIn(Env("TORMAVEX_KTRB_DIR")), -3);
  ::unsetenv("TORMAVEX_KTRB_FAIL");
}

class SetupKtrbUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::Key k;
    platform::registry::createKey(platform::registry::Root::LocalMachine, kSettingsKey, k);
    k.setString(kPrefixValue, "PCI\\VEN_10EE&DEV_0004");
    inf = env.folder / "ktrb.inf";
    setup_test::WriteFile(inf, "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Multimedia\r\n");
    log = env.folder / "setup.log";
    SetDebugOutput([this](const std::string& t) { debug += t; });
  }
  void TearDown() override { SetDebugOutput({}); }
  setup_test::SetupEnvironment env;
  std::string inf, log, debug;
};

TEST_F(SetupKtrbUpdate, NoBoardMatchingBoardAndMissingInf) {
  const sa::PresentDevice disk{"PCI\\VEN_8086\\1", {"PCI\\VEN_8086&DEV_2922&REV_02", "PCI\\VEN_8086&DEV_2922"},
                               std::nullopt, false, 0};
  env.devices->devices = {disk, {"SCSI\\X\\2", {}, std::nullopt, false, 0}};
  EXPECT_EQ(UpdateKtrbDriver(inf.c_str(), log.c_str()), 0);
  EXPECT_EQ(ReadFile(log),
            "Search for Device ID: [PCI\\VEN_10EE&DEV_0004]\r\n"
            "Compare device ID: [PCI\\VEN_8086&DEV_2922&REV_02]\r\n"
            "Compare device ID: [PCI\\VEN_8086&DEV_2922]\r\n");
  EXPECT_NE(debug.find("EnumDeviceInfo FAILURE: No more data is available.\n"), std::string::npos);
  EXPECT_EQ(debug.find(inf), 0u);  // the paths first

  // The board, its id in another letter case and with more text: the whole id is updated.
  fs::remove(log);
  const std::string id = "pci\\ven_10ee&dev_0004&SUBSYS_00011234&REV_01";
  env.devices->devices = {disk, {"PCI\\BOARD\\3", {id, "pci\\ven_10ee&dev_0004"}, std::nullopt, false, 0}};
  EXPECT_EQ(UpdateKtrbDriver(inf.c_str(), log.c_str()), 0);
  EXPECT_EQ(ReadFile(log),
            "Search for Device ID: [PCI\\VEN_10EE&DEV_0004]\r\n"
            "Compare device ID: [PCI\\VEN_8086&DEV_2922&REV_02]\r\n"
            "Compare device ID: [PCI\\VEN_8086&DEV_2922]\r\n"
            "Compare device ID: [" + id + "]\r\n"
            "Compare device ID: [pci\\ven_10ee&dev_0004]\r\n"
            "Found! [" + id + "]\r\n");
  platform::registry::Key k;
  EXPECT_EQ(platform::registry::openKey(platform::registry::Root::LocalMachine,
                                        std::string(sa::kDriverRecordsKey) + "\\pci#ven_10ee&dev_0004&SUBSYS_00011234&REV_01",
                                        platform::registry::Access::Read, k),
            platform::registry::kSuccess);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(log, fs::path(out) / "setupktrb-update.log", fs::copy_options::overwrite_existing);
  }

  // A board whose driver is in use asks for a restart.
  env.devices->devices[1].driverInUse = true;
  EXPECT_EQ(UpdateKtrbDriver(inf.c_str(), log.c_str()), 1);

  // A missing INF: 2, nothing logged.
  fs::remove(log);
  EXPECT_EQ(UpdateKtrbDriver((inf + ".missing").c_str(), log.c_str()), 2);
  EXPECT_FALSE(fs::exists(log));

  // A log that cannot be written changes nothing.
  EXPECT_EQ(UpdateKtrbDriver(inf.c_str(), (env.folder / "no/such/folder/setup.log").c_str()), 1);
}

}  // namespace
}  // namespace setupktrb
