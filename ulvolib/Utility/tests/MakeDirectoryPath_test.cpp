// Folder paths created level by level, and the paths refused.
#include "ulvolib/Utility/MakeDirectoryPath.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace ulvo {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class DirectoryPath : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvx-dirpath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
  std::string root;
};

TEST_F(DirectoryPath, CreatesEveryMissingLevelOrFindsThemThere) {
  const std::string path = root + "/first/second";
  EXPECT_TRUE(MakeDirectoryPath(path));
  EXPECT_TRUE(IsFolder(root + "/first"));
  EXPECT_TRUE(IsFolder(path));
  EXPECT_TRUE(MakeDirectoryPath(path + "/"));  // existing: true, nothing else made
  EXPECT_TRUE(MakeDirectoryPath("/"));
}

TEST_F(DirectoryPath, RefusesWhatCannotBeAFolder) {
  std::FILE* file = std::fopen((root + "/plain").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_FALSE(MakeDirectoryPath(root + "/plain"));        // the last level is a file
  EXPECT_FALSE(MakeDirectoryPath(root + "/plain/below"));  // a file in the way
  EXPECT_FALSE(MakeDirectoryPath(""));
}

}  // namespace
}  // namespace ulvo
