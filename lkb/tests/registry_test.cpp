// The program-wide registry settings: read and written under the machine key, which reading
// never creates and the first write makes; a missing key or value is reported and keeps what was
// read before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "lkb/core/PPRegistry.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("lkb_registry_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    ::setenv("TORMAVEX_REGISTRY_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
    fs::remove_all(folder);
  }
  RegistryMessage record() {
    return [this](const std::string& t) { messages.push_back(t); };
  }
  fs::path folder;
  std::vector<std::string> messages;
};

// A missing key is told when read and made by the first write, so that the next read is silent.
TEST_F(RegistryTest, MissingKeyIsReportedAndMadeByTheFirstWrite) {
  TPPRegistry s;
  s.GSpeed = 7;
  EXPECT_FALSE(readRegistry(s, record()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Cannot read keySoftware\\Trevane\\LKB\\");
  EXPECT_EQ(s.GSpeed, 7);
  reg::Key key;
  EXPECT_EQ(reg::openKey(reg::Root::LocalMachine, "Software\\Trevane\\LKB", reg::Access::Read, key),
            reg::kFileNotFound);
  s.Defdir = "/data/shots";
  EXPECT_TRUE(writeRegistry(s, record()));
  EXPECT_EQ(messages.size(), 1u);
  TPPRegistry read;
  EXPECT_TRUE(readRegistry(read, record()));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(read.GSpeed, 7);
  EXPECT_EQ(read.Defdir, "/data/shots");
}

TEST_F(RegistryTest, WrittenValuesReadBackAndAMissingValueKeepsTheEarlierOnes) {
  reg::Key key;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "Software\\Trevane\\LKB", key), reg::kSuccess);
  TPPRegistry written{"/data/shots", 3, 250, 2, 5};
  ASSERT_TRUE(writeRegistry(written, record()));
  TPPRegistry read;
  ASSERT_TRUE(readRegistry(read, record()));
  EXPECT_EQ(read.Defdir, "/data/shots");
  EXPECT_EQ(read.LastLoad, 3);
  EXPECT_EQ(read.GSpeed, 250);
  EXPECT_EQ(read.LineClrIdx, 2);
  EXPECT_EQ(read.PointClrIdx, 5);
  EXPECT_TRUE(messages.empty());

  // A store written before the skip setting was kept reads as off, without a word.
  ASSERT_EQ(key.deleteValue("SkipFrames"), reg::kSuccess);
  TPPRegistry older;
  EXPECT_TRUE(readRegistry(older, record()));
  EXPECT_EQ(older.SkipFrames, 0);
  EXPECT_TRUE(messages.empty());

  ASSERT_EQ(key.deleteValue("GSpeed"), reg::kSuccess);
  TPPRegistry partial;
  EXPECT_FALSE(readRegistry(partial, record()));
  EXPECT_EQ(partial.Defdir, "/data/shots");
  EXPECT_EQ(partial.LastLoad, 3);
  EXPECT_EQ(partial.GSpeed, 0);
  EXPECT_EQ(partial.PointClrIdx, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Unable to read to registry.\r", 0), 0u);
}

TEST_F(RegistryTest, ConversionServerLimitDefaultsTo16) {
  EXPECT_EQ(pkvdMaxOpenCount(), 16);
  reg::Key key;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", key),
            reg::kSuccess);
  ASSERT_EQ(key.setDword("MaxOpenCount", 3), reg::kSuccess);
  EXPECT_EQ(pkvdMaxOpenCount(), 3);
  ASSERT_EQ(key.setDword("MaxOpenCount", 0), reg::kSuccess);
  EXPECT_EQ(pkvdMaxOpenCount(), 16);
}

}  // namespace
}  // namespace lkb
