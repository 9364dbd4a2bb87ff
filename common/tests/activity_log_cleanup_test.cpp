#include "common/ActivityLogCleanup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/tests/logs_test_util.h"
#include "platform/registry/registry.h"
#include "ulvolib/Utility/LocalTime.h"

namespace {

using logs_test::TempDir;
using logs_test::WriteFile;
namespace fs = std::filesystem;

// Name of a dated folder `daysAgo` days before today, at 03:04:05.
std::string DatedName(int daysAgo) {
  ulvo::LocalTime noon = ulvo::currentLocalTime();
  noon.hour = 12;
  noon.minute = noon.second = 0;
  const std::time_t t = ulvo::fromLocalTime(noon) - static_cast<std::time_t>(daysAgo) * 86400;
  const ulvo::LocalTime d = ulvo::toLocalTime(t);
  char name[32];
  std::snprintf(name, sizeof name, "%04d%02d%02d 030405", d.year, d.month, d.day);
  return name;
}

// A dated folder with a file, a sub-folder and a link to `outside` in it.
void MakeLogFolder(const std::string& path, const std::string& outside) {
  fs::create_directories(path + "/sub/deeper");
  WriteFile(path + "/act.log", "x");
  WriteFile(path + "/sub/deeper/act.log", "y");
  fs::create_directory_symlink(outside, path + "/sub/link");
}

class ActivityLogCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_ / "logs";
    outside_ = tmp_ / "outside";
    fs::create_directories(root_);
    fs::create_directories(outside_);
    WriteFile(outside_ + "/keep.txt", "keep");
  }
  void ExpectOutsideIntact() const {
    EXPECT_TRUE(fs::exists(outside_ + "/keep.txt"));
  }
  TempDir tmp_;
  std::string root_, outside_;
};

TEST_F(ActivityLogCleanup, DeletesOnlyDatedFoldersOlderThanTheCutOff) {
  const std::string old = root_ + "/" + DatedName(11);
  const std::string cutOffDay = root_ + "/" + DatedName(10);
  const std::string recent = root_ + "/" + DatedName(0);
  MakeLogFolder(old, outside_);
  MakeLogFolder(cutOffDay, outside_);
  MakeLogFolder(recent, outside_);
  const std::vector<std::string> untouched = {
      root_ + "/" + DatedName(30).substr(0, 14),  // 14 characters
      root_ + "/2024AB05 030405",                 // not six numbers
      root_ + "/20241305 030405",                 // no such month
      root_ + "/19991231 030405",                 // beyond the two-digit years
      root_ + "/x" + DatedName(30).substr(1),     // does not begin with "2"
  };
  for (const auto& p : untouched) fs::create_directories(p);
  // A file and a link that carry an old dated name are no dated folders.
  WriteFile(root_ + "/" + DatedName(40), "file");
  const std::string linkName = DatedName(41);
  fs::create_directory_symlink(outside_, root_ + "/" + linkName);

  pelmora::LogMgr(root_).DeleteOldLogFolders(10);

  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(cutOffDay + "/act.log"));
  EXPECT_TRUE(fs::exists(recent + "/act.log"));
  for (const auto& p : untouched) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(root_ + "/" + DatedName(40)));
  EXPECT_TRUE(fs::is_symlink(root_ + "/" + linkName));
  ExpectOutsideIntact();
}

TEST_F(ActivityLogCleanup, GroupFoldersLeftEmptyAreRemoved) {
  MakeLogFolder(root_ + "/qv1/" + DatedName(20), outside_);
  MakeLogFolder(root_ + "/qv2/" + DatedName(20), outside_);
  WriteFile(root_ + "/qv2/note.txt", "stays");
  MakeLogFolder(root_ + "/qv3/" + DatedName(1), outside_);
  MakeLogFolder(root_ + "/other/" + DatedName(20), outside_);
  // A group that is a link to a folder elsewhere is not entered.
  fs::create_directories(outside_ + "/" + DatedName(20));
  fs::create_directory_symlink(outside_, root_ + "/qvlink");

  pelmora::LogMgr(root_ + "/").DeleteOldGroupLogFolders(10);

  EXPECT_FALSE(fs::exists(root_ + "/qv1"));
  EXPECT_TRUE(fs::exists(root_ + "/qv2/note.txt"));
  EXPECT_FALSE(fs::exists(root_ + "/qv2/" + DatedName(20)));
  EXPECT_TRUE(fs::exists(root_ + "/qv3/" + DatedName(1)));
  EXPECT_TRUE(fs::exists(root_ + "/other/" + DatedName(20)));
  EXPECT_TRUE(fs::exists(outside_ + "/" + DatedName(20)));
  ExpectOutsideIntact();
}

TEST_F(ActivityLogCleanup, DeleteFolderTreeStaysInsideItsFolder) {
  const std::string tree = root_ + "/tree";
  MakeLogFolder(tree, outside_);
  fs::create_symlink(outside_ + "/keep.txt", tree + "/file-link");
  EXPECT_TRUE(pelmora::DeleteFolderTree(tree + "/"));
  EXPECT_FALSE(fs::exists(tree));
  ExpectOutsideIntact();

  // A link given as the tree itself is neither followed nor removed.
  fs::create_directory_symlink(outside_, root_ + "/link");
  EXPECT_FALSE(pelmora::DeleteFolderTree(root_ + "/link"));
  EXPECT_TRUE(fs::is_symlink(root_ + "/link"));
  ExpectOutsideIntact();

  for (const char* refused : {"", "/", "//", "/tmp/..", "/tmp/.", "."}) {
    EXPECT_FALSE(pelmora::DeleteFolderTree(refused)) << refused;
  }
  EXPECT_FALSE(pelmora::DeleteFolderTree(root_ + "/missing"));
  EXPECT_TRUE(fs::exists("/tmp"));

  // A manager on the file-system root or on nothing deletes nothing.
  EXPECT_EQ(pelmora::LogMgr("/").Root(), "");
  EXPECT_EQ(pelmora::LogMgr("").Root(), "");
  EXPECT_EQ(pelmora::LogMgr("/tmp/..").Root(), "");
}

TEST_F(ActivityLogCleanup, StartUpCleanUpFollowsTheRegistry) {
  ::setenv("TORMAVEX_REGISTRY_DIR", (tmp_ / "registry").c_str(), 1);
  const std::string v3 = tmp_ / "v3";
  const std::string v5 = tmp_ / "v5";
  MakeLogFolder(v3 + "/" + DatedName(20), outside_);
  MakeLogFolder(v5 + "/" + DatedName(20), outside_);
  MakeLogFolder(v5 + "/qv8/" + DatedName(20), outside_);

  pelmora::CleanUpActivityLogs(10);  // no keys yet: nothing happens
  EXPECT_TRUE(fs::exists(v3 + "/" + DatedName(20)));

  namespace reg = platform::registry;
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\ZELO_V3", k), reg::kSuccess);
  ASSERT_EQ(k.setString("ActLogPath", v3), reg::kSuccess);
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\ZELO_V5", k), reg::kSuccess);
  ASSERT_EQ(k.setString("ActLogPath", v5), reg::kSuccess);

  pelmora::CleanUpActivityLogs(0);  // no clean-up at all
  EXPECT_TRUE(fs::exists(v3 + "/" + DatedName(20)));

  pelmora::CleanUpActivityLogs(10);
  EXPECT_FALSE(fs::exists(v3 + "/" + DatedName(20)));
  EXPECT_FALSE(fs::exists(v5 + "/" + DatedName(20)));
  EXPECT_FALSE(fs::exists(v5 + "/qv8"));
  EXPECT_TRUE(fs::exists(v5));
  ExpectOutsideIntact();
}

}  // namespace
