#include "platform/profile/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace platform::profile;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/profile-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "a.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string get(const char* section, const char* key, const char* def = "DEF",
                  std::size_t size = 4096) {
    return getString(file_, section, key, def, size);
  }

  fs::path dir_;
  std::string file_;
};

TEST_F(ProfileTest, ReadsWithOddSpacingCaseQuotesAndDuplicates) {
  put("; comment=1\n"
      "orphan=before any section\n"
      "  [ Main ]  \n"
      "  Name  =  some value  \n"
      "name=second copy\n"
      "quoted=\"  in quotes  \"\n"
      "half=\"open\n"
      "empty=\n"
      "junk line\n"
      "[main]\n"
      "late=from a repeated section\n"
      "[Other]\r\n"
      "x=1\r\n");
  EXPECT_EQ(get("MAIN", "NAME"), "some value");
  EXPECT_EQ(get("main", "quoted"), "  in quotes  ");
  EXPECT_EQ(get("main", "half"), "\"open");
  EXPECT_EQ(get("main", "empty"), "");
  EXPECT_EQ(get("main", "late"), "DEF");  // only the first copy of a section is read
  EXPECT_EQ(get("main", "orphan"), "DEF");
  EXPECT_EQ(get("main", "; comment"), "DEF");
  EXPECT_EQ(get("other", "x"), "1");      // CR of a CRLF line end is not part of the value
  EXPECT_EQ(get("missing", "x"), "DEF");
  EXPECT_EQ(get("main", "x", nullptr), "");
  EXPECT_EQ(getSectionNames(file_, 4096), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(getSection(file_, "MAIN", 4096),
            (std::vector<std::string>{"Name=some value", "name=second copy",
                                      "quoted=\"  in quotes  \"", "half=\"open", "empty="}));
}

TEST_F(ProfileTest, MissingOrUnreadableFileGivesDefaults) {
  EXPECT_EQ(get("s", "k"), "DEF");
  EXPECT_EQ(getInt(file_, "s", "k", 7), 7);
  EXPECT_TRUE(getSectionNames(file_, 4096).empty());
  EXPECT_TRUE(getSection(file_, "s", 4096).empty());
  EXPECT_EQ(getString(dir_.string(), "s", "k", "D", 10), "D");  // a folder, not a file
}

TEST_F(ProfileTest, IntegersTakeTheLeadingNumber) {
  put("[s]\na=42abc\nb=abc\nc=-5\nd= +12 \ne=\"17\"\nf=99999999999\ng=-99999999999\nh=\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"a", 42},       {"b", 0},       {"c", -5},      {"d", 12}, {"e", 17},
               {"f", INT_MAX},  {"g", INT_MIN}, {"h", 0},       {"zz", 3}};
  for (const Case& c : cases) EXPECT_EQ(getInt(file_, "s", c.key, 3), c.expected) << c.key;
}

TEST_F(ProfileTest, BufferSizeLimitsValuesAndLists) {
  std::string longValue(5000, 'v');
  put("[s]\nk=" + longValue + "\nu=ab\xC3\xA9" "cd\n[t1]\n[t2]\n[t3]\n");
  EXPECT_EQ(get("s", "k"), longValue.substr(0, 4095));
  EXPECT_EQ(get("s", "u", "", 4), "ab");     // the two-byte letter does not fit in 3 bytes
  EXPECT_EQ(get("s", "u", "", 5), "ab\xC3\xA9");
  EXPECT_EQ(get("s", "nokey", "default", 4), "def");
  EXPECT_EQ(get("s", "k", "", 0), "");
  // "s\0t1\0t2\0" and the closing zero need 9 bytes; t3 needs 3 more.
  EXPECT_EQ(getSectionNames(file_, 9), (std::vector<std::string>{"s", "t1", "t2"}));
  EXPECT_EQ(getSectionNames(file_, 11).size(), 3u);
  EXPECT_EQ(getSectionNames(file_, 12).size(), 4u);
  EXPECT_TRUE(getSectionNames(file_, 1).empty());
}

TEST_F(ProfileTest, WritesCreateFileAndSectionAndKeepOtherLines) {
  EXPECT_TRUE(writeString(file_, "Main", "a", "1"));
  EXPECT_EQ(contents(), "[Main]\na=1\n");

  put("; head\n[Main]\n; note\na = 1\n\n[Next]\nz=9\n");
  EXPECT_TRUE(writeString(file_, "main", "A", "2"));      // replaces, caller's spelling
  EXPECT_TRUE(writeString(file_, "MAIN", "b", "3"));      // appended before the blank line
  EXPECT_TRUE(writeString(file_, "New", "c", "\"q\""));   // new section at the end
  EXPECT_EQ(contents(), "; head\n[Main]\n; note\nA=2\nb=3\n\n[Next]\nz=9\n[New]\nc=\"q\"\n");
  EXPECT_EQ(get("new", "c"), "q");
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  put("[S]\r\nk=1\r\nK=2\r\nj=3\r\n[T]\r\nk=4\r\n[s]\r\nk=5\r\n");
  EXPECT_TRUE(writeString(file_, "s", "k", nullptr));
  EXPECT_EQ(get("s", "k"), "DEF");  // the duplicate does not surface
  EXPECT_EQ(contents(), "[S]\r\nj=3\r\n[T]\r\nk=4\r\n[s]\r\nk=5\r\n");
  EXPECT_TRUE(writeString(file_, "s", nullptr, nullptr));
  EXPECT_EQ(contents(), "[T]\r\nk=4\r\n");
  // Deleting what is not there succeeds and leaves the file alone.
  EXPECT_TRUE(writeString(file_, "nosuch", "k", nullptr));
  EXPECT_TRUE(writeString(file_, "nosuch", nullptr, nullptr));
  EXPECT_EQ(contents(), "[T]\r\nk=4\r\n");
}

TEST_F(ProfileTest, WritesThatWouldNotReadBackAreRefused) {
  put("[s]\nk=1\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"s", "k", "1\n[evil]\nx=1"}, {"s", "k\nx", "1"},  {"s]x", "k", "1"},
               {"s", "a=b", "1"},            {"s", "[k", "1"},    {"s", ";k", "1"},
               {"", "k", "1"},               {nullptr, "k", "1"}, {"s", " ", "1"}};
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_FALSE(writeString(file_, c.section, c.key, c.value));
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_EQ(contents(), "[s]\nk=1\n");
}

TEST_F(ProfileTest, WriteFailuresAreReported) {
  errno = 0;
  EXPECT_FALSE(writeString((dir_ / "no" / "a.ini").string(), "s", "k", "1"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(writeString("", "s", "k", "1"));
  EXPECT_FALSE(writeString(dir_.string(), "s", "k", "1"));  // a folder
  put("[s]\nk=1\n");
  if (::geteuid() != 0) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeString(file_, "s", "k", "2"));
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(contents(), "[s]\nk=1\n");
  }
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, RewriteKeepsModeAndFollowsSymlink) {
  put("[s]\nk=1\n");
  ::chmod(file_.c_str(), 0640);
  const std::string link = (dir_ / "link.ini").string();
  fs::create_symlink(file_, link);
  EXPECT_TRUE(writeString(link, "s", "k", "2"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(get("s", "k"), "2");
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  if (::geteuid() == 0) {  // a privileged writer keeps the owner too
    ASSERT_EQ(::chown(file_.c_str(), 1234, 4321), 0);
    EXPECT_TRUE(writeString(file_, "s", "k", "3"));
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
}

TEST_F(ProfileTest, OversizedFileIsNotRead) {
  {
    std::ofstream out(file_, std::ios::binary);
    out << "[s]\nk=1\n";
    out << std::string(kMaxFileSize, ';');
  }
  EXPECT_EQ(get("s", "k"), "DEF");
  EXPECT_FALSE(writeString(file_, "s", "k", "2"));
  EXPECT_EQ(errno, EFBIG);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) {
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        EXPECT_TRUE(writeString(file_, "s", key.c_str(), "v"));
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(getSection(file_, "s", 1 << 20).size(), 100u);
}

}  // namespace
