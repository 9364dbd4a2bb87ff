#include "platform/profile/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <algorithm>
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

  // Mixed line ends and stray carriage returns: every line not written keeps its bytes, a
  // replaced line its line end, new lines take the first line's.
  put("[Main]\nk=1\r\nv=100\r\r\r\n[Next]\r\nz=9");
  EXPECT_TRUE(writeString(file_, "Main", "k", "2"));
  EXPECT_TRUE(writeString(file_, "Next", "y", "8"));
  EXPECT_EQ(contents(), "[Main]\nk=2\r\nv=100\r\r\r\n[Next]\r\nz=9\ny=8\n");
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

// Two processes writing different keys of one file at the same time: every write holds the
// file's lock from reading to replacing, so none is lost.
TEST_F(ProfileTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 400;
  auto writeKeys = [this](const char* prefix) {
    int failed = 0;
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = prefix + std::to_string(i);
      failed += writeString(file_, "s", key.c_str(), "v") ? 0 : 1;
    }
    return failed;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(writeKeys("c") == 0 ? 0 : 1);
  EXPECT_EQ(writeKeys("p"), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::vector<std::string> lines = getSection(file_, "s", 1 << 20);
  EXPECT_EQ(lines.size(), 2u * kKeys);
  for (const char* prefix : {"c", "p"})
    for (int i = 0; i < kKeys; ++i)
      ASSERT_EQ(get("s", (prefix + std::to_string(i)).c_str()), "v") << prefix << i;
  // Neither a lock file nor a temporary file is left beside the ini file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"a.ini"}));
}

TEST_F(ProfileTest, BatchSavesManyWritesOnceAndSeesItsOwnChanges) {
  put("; kept\n[A]\nold=1\n[B]\nx=2\n");
  {
    Batch batch(file_);
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(writeString(file_, "A", ("k" + std::to_string(i)).c_str(), "v"));
    EXPECT_TRUE(writeString(file_, "B", nullptr, nullptr));
    EXPECT_TRUE(writeString(file_, "A", "old", nullptr));
    // Reads in the batch see its changes; the file does not have them yet.
    EXPECT_EQ(get("A", "k299"), "v");
    EXPECT_EQ(getInt(file_, "B", "x", -1), -1);
    EXPECT_EQ(contents(), "; kept\n[A]\nold=1\n[B]\nx=2\n");
    // A refused write is reported at once and changes nothing.
    EXPECT_FALSE(writeString(file_, "A", "bad=key", "v"));
    // Another spelling of the same path belongs to the batch too.
    const std::string other = (dir_ / "." / "a.ini").string();
    EXPECT_TRUE(writeString(other, "A", "other", "w"));
    EXPECT_TRUE(batch.commit());
  }
  EXPECT_EQ(getSection(file_, "A", 1 << 20).size(), 301u);
  EXPECT_EQ(get("A", "other"), "w");
  EXPECT_EQ(get("A", "old"), "DEF");
  EXPECT_EQ(getSectionNames(file_, 4096), std::vector<std::string>{"A"});
  EXPECT_EQ(contents().rfind("; kept\n[A]\n", 0), 0u);
}

TEST_F(ProfileTest, BatchWithoutCommitDropsItsChanges) {
  put("[A]\nk=1\n");
  {
    Batch batch(file_);
    EXPECT_TRUE(writeString(file_, "A", "k", "2"));
    Batch nested(file_);  // one batch per thread: the second one fails
    EXPECT_FALSE(nested.commit());
    EXPECT_EQ(errno, EBUSY);
  }
  EXPECT_EQ(contents(), "[A]\nk=1\n");
  // Outside a batch writes go to the file at once again.
  EXPECT_TRUE(writeString(file_, "A", "k", "3"));
  EXPECT_EQ(get("A", "k"), "3");
}

TEST_F(ProfileTest, BatchOnAnUnreadableFileFailsAndWritesNothing) {
  fs::create_directory(file_);  // a folder where the file should be
  Batch batch(file_);
  EXPECT_FALSE(writeString(file_, "A", "k", "v"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(batch.commit());
  EXPECT_TRUE(fs::is_directory(file_));
  Batch missingFolder((dir_ / "no-such-folder" / "x.ini").string());
  EXPECT_FALSE(missingFolder.commit());
  EXPECT_EQ(errno, ENOENT);
}

// A batch holds the file's lock until it ends: a write of another process waits for it and
// then sees the batch's keys, so neither change is lost.
TEST_F(ProfileTest, BatchHoldsTheLockAgainstOtherProcesses) {
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(go[1]);
    char c = 0;
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    ::_exit(writeString(file_, "A", "child", "1") ? 0 : 1);
  }
  ::close(go[0]);
  Batch batch(file_);
  EXPECT_TRUE(writeString(file_, "A", "batch", "1"));
  const char c = 'x';
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  ::close(go[1]);
  ::usleep(100 * 1000);  // the child's write is waiting for the lock (or about to)
  EXPECT_EQ(get("A", "child"), "DEF");
  EXPECT_TRUE(batch.commit());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(get("A", "batch"), "1");
  EXPECT_EQ(get("A", "child"), "1");
}

}  // namespace
