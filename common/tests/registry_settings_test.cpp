#include "common/registry_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"

namespace reg = platform::registry;

namespace {

class RegistrySettings : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvx-regset-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static void setDword(const char* subKey, const char* name, uint32_t v) {
    reg::Key k;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, subKey, k), reg::kSuccess);
    ASSERT_EQ(k.setDword(name, v), reg::kSuccess);
  }
  std::string dir_;
};

TEST_F(RegistrySettings, MissingKeysGiveTheDefaults) {
  EXPECT_FALSE(pelmora::ReadHumanErrorSetting());
  EXPECT_FALSE(pelmora::ReadJdGuiCompatFromRegistry());
  EXPECT_FALSE(pelmora::ReadPkvSaveMode());
  EXPECT_EQ(pelmora::GetMaxOpenCount(), 0);
  EXPECT_EQ(pelmora::MaxOpenCountOrDefault(), 16);
  EXPECT_EQ(pelmora::GetConversionServerPath(), "");
  EXPECT_EQ(pelmora::ReadActivityLogPath("ZELO_V3"), "");

  // Keys present, values missing.
  setDword("SOFTWARE\\vey\\Quorvel", "Other", 1);
  setDword("SOFTWARE\\vey\\JD_PKVD_FC", "Other", 1);
  EXPECT_FALSE(pelmora::ReadHumanErrorSetting());
  EXPECT_EQ(pelmora::MaxOpenCountOrDefault(), 16);
}

TEST_F(RegistrySettings, SwitchesAreNormalised) {
  struct Case {
    uint32_t stored;
    bool humanError, jdCompat, pkvSave;
  };
  for (const Case& c : {Case{0, false, false, false}, Case{1, true, true, true},
                        Case{2, true, false, false}, Case{0xffffffff, true, false, false}}) {
    setDword("SOFTWARE\\vey\\Quorvel", "HumanErrorEnable", c.stored);
    setDword("SOFTWARE\\vey\\Pelmora", "jdGUICompati", c.stored);
    setDword("SOFTWARE\\vey\\AVI_DOWNLOAD", "PkvSaveMode", c.stored);
    EXPECT_EQ(pelmora::ReadHumanErrorSetting(), c.humanError) << c.stored;
    EXPECT_EQ(pelmora::ReadJdGuiCompatFromRegistry(), c.jdCompat) << c.stored;
    EXPECT_EQ(pelmora::ReadPkvSaveMode(), c.pkvSave) << c.stored;
  }
}

TEST_F(RegistrySettings, MaxOpenCount) {
  setDword("SOFTWARE\\vey\\JD_PKVD_FC", "MaxOpenCount", 4);
  EXPECT_EQ(pelmora::GetMaxOpenCount(), 4);
  EXPECT_EQ(pelmora::MaxOpenCountOrDefault(), 4);
  setDword("SOFTWARE\\vey\\JD_PKVD_FC", "MaxOpenCount", 0);
  EXPECT_EQ(pelmora::MaxOpenCountOrDefault(), 16);

  // A value longer than a 4-byte number is not read at all.
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", k),
            reg::kSuccess);
  ASSERT_EQ(k.setQword("MaxOpenCount", 8), reg::kSuccess);
  EXPECT_EQ(pelmora::GetMaxOpenCount(), 0);
  EXPECT_EQ(pelmora::MaxOpenCountOrDefault(), 16);
}

TEST_F(RegistrySettings, TextValues) {
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot,
                           "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}\\InprocServer32", k),
            reg::kSuccess);
  ASSERT_EQ(k.setString("", "/opt/tormavex/JD_PKVD_FC.so"), reg::kSuccess);
  EXPECT_EQ(pelmora::GetConversionServerPath(), "/opt/tormavex/JD_PKVD_FC.so");

  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\ZELO_V5", k), reg::kSuccess);
  ASSERT_EQ(k.setString("ActLogPath", "/var/log/zelo"), reg::kSuccess);
  EXPECT_EQ(pelmora::ReadActivityLogPath("ZELO_V5"), "/var/log/zelo");
  EXPECT_EQ(pelmora::ReadActivityLogPath("ZELO_V3"), "");
}

}  // namespace
