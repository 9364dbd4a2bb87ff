#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/StringTableText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using List = std::vector<std::string>;

namespace {

class PathUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pathutil-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  void touch(const std::string& name) const { std::ofstream(at(name)) << "x"; }

  fs::path dir_;
};

TEST(PathUtil, TrailingSeparator) {
  struct Case {
    const char* path;
    bool ends;
    const char* added;
  } cases[] = {{"C:", false, "C:/"},   {"C:/", true, "C:/"},     {"/", false, "//"},
               {"", false, "/"},       {"a/", false, "a//"},     {"/data", false, "/data/"},
               {"/data/", true, "/data/"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ulvo::EndsWithBackslash(c.path), c.ends) << c.path;
    EXPECT_EQ(ulvo::AddTrailingBackslash(c.path), c.added) << c.path;
  }
}

TEST(PathUtil, ValidBaseNames) {
  struct Case {
    const char* name;
    int valid;
  } cases[] = {{"scene01", 1}, {"data.1", 0}, {"con", 0},    {"", 0},       {"Lpt9", 0},
               {"clock$", 0},  {"COM10", 1},  {"a\\b", 0},   {"a/b", 0},    {"a b", 1},
               {"x?", 0},      {"x,y", 0},    {"x;y", 0},    {"x:y", 0},    {"x|y", 0},
               {"x\"", 0},     {"<x>", 0},    {"x*", 0},     {"nul", 0},    {"\xE6\x97\xA5", 1}};
  for (const Case& c : cases) EXPECT_EQ(ulvo::IsValidBaseName(c.name), c.valid) << c.name;
}

TEST_F(PathUtilTest, FolderPaths) {
  fs::create_directory(dir_ / "sub");
  touch("file");
  fs::create_directory(dir_ / "odd|name");
  EXPECT_EQ(ulvo::IsFolderPath(dir_.string()), 1);
  EXPECT_EQ(ulvo::IsFolderPath(at("sub") + "/"), 1);
  EXPECT_EQ(ulvo::IsFolderPath(at("file")), 0);
  EXPECT_EQ(ulvo::IsFolderPath(at("missing")), 0);
  EXPECT_EQ(ulvo::IsFolderPath(at("odd|name")), 0);  // refused character, though it exists
  EXPECT_EQ(ulvo::IsFolderPath(""), 0);
}

TEST(PathUtil, MatchesWildcard) {
  const struct {
    const char* pattern;
    const char* name;
    bool exact, anyCase;
  } cases[] = {
      {"a*c", "abbbc", true, true},
      {"a*c", "abcd", false, false},
      {"?.pkv", "\xC3\xA4.pkv", true, true},  // '?' takes one UTF-8 character
      {"*.PKV", "take.pkv", false, true},       // letters without case only when asked
      {"TAKE_*", "take_01.pkv", false, true},
      {"*.*", "noext", true, true},             // every name
      {"*b*", "ABC", false, true},
      {"", "", true, true},
      {"x", "", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ulvo::MatchesWildcard(c.pattern, c.name), c.exact) << c.pattern << " " << c.name;
    EXPECT_EQ(ulvo::MatchesWildcard(c.pattern, c.name, true), c.anyCase) << c.pattern << " " << c.name;
  }
}

TEST_F(PathUtilTest, FindByPattern) {
  for (const char* name : {"b.pkv", "a.pkv", "c.PKV", ".hidden.pkv", "note.txt"}) touch(name);
  fs::create_directory(dir_ / "d1.pkv");
  fs::create_directory(dir_ / ".hid");
  fs::create_symlink(at("a.pkv"), at("link.pkv"));
  fs::create_symlink(at("gone"), at("dangling.pkv"));

  List list{"kept"};
  EXPECT_EQ(ulvo::FindFilesByPattern(at("*.pkv"), list), 3);
  EXPECT_EQ(list, (List{"kept", "a.pkv", "b.pkv", "link.pkv"}));

  struct Case {
    const char* pattern;
    int files;
    int folders;
  } cases[] = {
      {"?.pkv", 2, 0},      // '?' is one character; no folder among the matches
      {"d1.*", 0, 1},       // matched, but only a folder
      {"*.*", 5, 4},        // everything, including ".", ".." and ".hid" for folders
      {"*.doc", -1, -1},    // nothing matches at all
      {"note.txt", 1, 0},   // a plain name
      {"*", 5, 4},
  };
  for (const Case& c : cases) {
    List files, folders;
    EXPECT_EQ(ulvo::FindFilesByPattern(at(c.pattern), files), c.files) << c.pattern;
    EXPECT_EQ(ulvo::FindFoldersByPattern(at(c.pattern), folders), c.folders) << c.pattern;
    EXPECT_EQ(ulvo::FileExistsByPattern(at(c.pattern)), c.files > 0) << c.pattern;
  }
  List folders;
  ulvo::FindFoldersByPattern(at("*"), folders);
  EXPECT_EQ(folders, (List{".", "..", ".hid", "d1.pkv"}));
  EXPECT_EQ(ulvo::FindFilesByPattern(at("nofolder/*.pkv"), list), -1);
  EXPECT_EQ(ulvo::FindFilesByPattern(dir_.string() + "/", list), -1);
}

TEST_F(PathUtilTest, ModulePathAndLinks) {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  const fs::path self(std::string(exe, static_cast<std::size_t>(n)));
  EXPECT_EQ(ulvo::GetModuleFolder(), self.parent_path().string() + "/");
  std::string folder, name;
  ASSERT_TRUE(ulvo::GetModulePathParts(folder, name));
  EXPECT_EQ(folder + name, self.string());

  touch("target");
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("../target", dir_ / "sub" / "rel");
  fs::create_symlink(at("target"), at("abs"));
  EXPECT_EQ(ulvo::ResolveShellLink(at("sub/rel")), at("target"));
  EXPECT_EQ(ulvo::ResolveShellLink(at("abs")), at("target"));
  EXPECT_EQ(ulvo::ResolveShellLink(at("target")), "");  // no link
  EXPECT_EQ(ulvo::ResolveShellLink(at("missing")), "");
}

TEST_F(PathUtilTest, VolumeName) {
  std::string name = "unchanged";
  EXPECT_FALSE(ulvo::GetVolumeName(at("missing"), name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(ulvo::GetVolumeName(dir_.string(), name));  // label or empty
}

TEST_F(PathUtilTest, FileInUse) {
  touch("free");
  touch("locked");
  EXPECT_FALSE(ulvo::IsFileInUse(at("missing")));
  EXPECT_FALSE(ulvo::IsFileInUse(at("free")));
  const int fd = ::open(at("locked").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(ulvo::IsFileInUse(at("locked")));
  ::close(fd);
  EXPECT_FALSE(ulvo::IsFileInUse(at("locked")));
  fs::create_directory(dir_ / "folder");
  EXPECT_TRUE(ulvo::IsFileInUse(at("folder")));  // cannot be opened for writing
  std::ifstream in(at("free"));
  std::string content;
  in >> content;
  EXPECT_EQ(content, "x");  // the trial open changed nothing
}

// The text of a file that cannot be opened, in the program's language, with the system's reason
// where it has one.
TEST(PathUtil, FileErrorText) {
  const struct {
    int language;
    const char* head;
  } cases[] = {{ulvo::kStringTableEnglish, "Can't open\n"}, {ulvo::kStringTableJapanese, "ファイルを開けません。\n"}};
  for (const auto& c : cases) {
    ulvo::SetThreadLanguage(c.language);
    std::string text;
    ulvo::GetFileErrorText(ENOENT, text);
    EXPECT_EQ(text, std::string(c.head) + std::strerror(ENOENT) + "\n");
    ulvo::GetFileErrorText(987654, text);
    EXPECT_EQ(text, c.head);
  }
  ulvo::SetThreadLanguage(0);
}

}  // namespace
