// A file written under a temporary name and renamed on commit: the committed file has the mode
// of an ordinary new file, an abandoned one leaves nothing and never touches the file already
// there, and files made on many threads at once get names of their own and leave the
// process's file-mode mask as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ulvolib/image/ReplacingFile.h"

namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("replacing-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir_;
};

TEST_F(ReplacingFileTest, CommittedWithTheModeOfANewFileAbandonedWithoutATrace) {
  const mode_t old = ::umask(027);
  {
    ulvo::ReplacingFile file(Path("out.bin"));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.TempPath().find(Path(".out.bin.")), 0u);
    ASSERT_TRUE(file.Write("abc", 3));
    ASSERT_TRUE(file.Commit());
  }
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(Path("out.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});

  // Written and dropped: the file already there keeps its bytes, no temporary file stays.
  {
    ulvo::ReplacingFile file(Path("out.bin"));
    ASSERT_TRUE(file.Write("xyz!", 4));
  }
  std::ifstream in(Path("out.bin"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abc");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});

  // A folder that does not exist: no file, and the system's error.
  ulvo::ReplacingFile none(Path("missing/out.bin"));
  EXPECT_FALSE(none.IsOpen());
  EXPECT_EQ(none.Error(), ENOENT);
  EXPECT_FALSE(none.Commit());
}

// A file that came whole but damaged is kept beside its name, never under it: a file already
// there keeps its bytes.
TEST_F(ReplacingFileTest, ADamagedFileIsKeptBesideItsName) {
  const std::pair<const char*, const char*> names[] = {
      {"a/scene.pkv", "a/scene-damaged.pkv"}, {"a/rec-V2.pkv", "a/rec-V2-damaged.pkv"},
      {"a.b/scene", "a.b/scene-damaged"},     {"a/.hidden", "a/.hidden-damaged"},
      {"scene.pkv", "scene-damaged.pkv"},
  };
  for (const auto& [path, damaged] : names) EXPECT_EQ(ulvo::DamagedPathOf(path), damaged) << path;

  { std::ofstream(Path("scene.pkv")) << "old"; }
  {
    ulvo::ReplacingFile file(Path("scene.pkv"));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.CommitDamaged());
  }
  std::ifstream old(Path("scene.pkv")), kept(Path("scene-damaged.pkv"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "new");
  std::vector<std::string> files = Names();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"scene-damaged.pkv", "scene.pkv"}));
}

TEST_F(ReplacingFileTest, FilesOfManyThreadsAtOnceKeepTheProcessMask) {
  const mode_t old = ::umask(022);
  constexpr int kThreads = 8, kFiles = 100;
  std::vector<std::vector<std::string>> temps(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kFiles; ++i) {
        ulvo::ReplacingFile file(Path("f" + std::to_string(t) + "_" + std::to_string(i)));
        if (!file.IsOpen()) continue;
        temps[static_cast<size_t>(t)].push_back(file.TempPath());
        if (file.Write("x", 1)) file.Commit();
      }
    });
  for (std::thread& t : threads) t.join();
  const mode_t now = ::umask(old);
  EXPECT_EQ(now, 022u);
  std::set<std::string> distinct;
  for (const auto& list : temps) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), size_t{kThreads * kFiles});
  EXPECT_EQ(Names().size(), size_t{kThreads * kFiles});
  for (const std::string& name : Names()) {
    struct stat st {};
    ASSERT_EQ(::stat(Path(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << name;
  }
}

// Many files of one final path at once, none committed: each has a temporary name of its own.
TEST_F(ReplacingFileTest, ManyFilesOfOnePathAtOnceHaveTemporaryNamesOfTheirOwn) {
  constexpr int kThreads = 8, kFiles = 50;
  std::vector<std::vector<std::unique_ptr<ulvo::ReplacingFile>>> files(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kFiles; ++i) files[static_cast<size_t>(t)].push_back(std::make_unique<ulvo::ReplacingFile>(Path("same.bin")));
    });
  for (std::thread& t : threads) t.join();
  std::set<std::string> names;
  for (const auto& list : files)
    for (const auto& f : list) {
      EXPECT_TRUE(f->IsOpen());
      names.insert(f->TempPath());
    }
  EXPECT_EQ(names.size(), size_t{kThreads * kFiles});
  files.clear();
  EXPECT_TRUE(Names().empty());
}

}  // namespace
