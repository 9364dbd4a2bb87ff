// Splitting value texts and creating log folders level by level.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "telgar/tests/TelgarTestEnv.h"
#include "voka_ctrl/TextUtil.h"

namespace voka_ctrl {
namespace {

TEST(VokaText, SplitTextDropsEmptyRunsAndTrimsOnRequest) {
  struct Case {
    const char* text;
    char separator;
    bool trim;
    std::vector<std::string> pieces;
  } cases[] = {{",,a, b ,,c,", ',', true, {"a", "b", "c"}},
               {",,a, b ,,c,", ',', false, {"a", " b ", "c"}},
               {"a,  ,b", ',', true, {"a", "", "b"}},
               {"one", ',', true, {"one"}},
               {"x y\tz", ' ', false, {"x", "y\tz"}},
               {" \xE3\x81\x82 ,\xE3\x81\x84", ',', true, {"\xE3\x81\x82", "\xE3\x81\x84"}},
               {",,,", ',', true, {}},
               {"", ',', true, {}}};
  for (const Case& c : cases) {
    std::vector<std::string> pieces = {"stale"};
    EXPECT_EQ(SplitText(c.text, c.separator, pieces, c.trim), !c.pieces.empty()) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(VokaText, MakeFolderPathCreatesEveryMissingLevel) {
  const std::string root = telgar::testing::TelgarTestEnv::Get().Folder("folders");
  std::filesystem::remove_all(root);  // the levels below are created by this run, also when repeated
  const std::string deep = root + "/a/b c/d";
  EXPECT_TRUE(MakeFolderPath(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_FALSE(MakeFolderPath(deep + "/"));  // all there: nothing created now
  EXPECT_TRUE(MakeFolderPath(root + "/a/e"));
  EXPECT_FALSE(MakeFolderPath(""));
  // A level that is a file stops the work.
  ASSERT_TRUE(std::filesystem::create_directories(root + "/f"));
  { std::FILE* f = std::fopen((root + "/f/file").c_str(), "w"); std::fclose(f); }
  EXPECT_FALSE(MakeFolderPath(root + "/f/file/g"));
}

}  // namespace
}  // namespace voka_ctrl
